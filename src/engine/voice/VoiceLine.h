#pragma once

#include <map>
#include <set>

#include "engine/audio/SoundStream.h"
#include "engine/core/Object.h"
#include "engine/net/link/StreamChannel.h"
#include "engine/voice/JitterBuffer.h"
#include "engine/voice/VoiceCapture.h"

namespace engine {

/// The voices of one `VoiceConnection` at their own pace: each `Tick`, every 20 ms on a thread of its own, sends what
/// its recorders heard, takes in what came and tops up each talker's speaker from that talker's jitter buffer,
/// whatever the frame rate. The frame hands it what it needs of the scene and takes back what the scene must hear.
/// Every method may be called from any thread.
class VoiceLine {
public:
    /// A frame of speech as it began to sound from a talker's speaker.
    struct Played {
        PlayerId talker;
        std::vector<float> samples;
        double soundsAt;  ///< Seconds on the engine's clock.
    };

    /// Streams other than speech, such as video, travel in this group, which every connection hears.
    static constexpr uint8_t MediaGroup = 255;
    /// Pieces kept for the frame at most, of media and of played speech each; a frame that comes later finds the
    /// newest.
    static constexpr size_t MaxKept = 1024;

    /// `delay` and `maxDelay`: how long speech waits on arrival at first and at most, in seconds.
    VoiceLine(double delay, double maxDelay);

    /// From the frame. A null channel, outside a session, sends and hears nothing and forgets the talkers.
    void Connect(Shared<StreamChannel> channel);
    void Listen(std::set<uint8_t> groups);
    void Read(std::vector<Shared<VoiceCapture>> recorders);
    /// Where the voice of `talker` comes out; null: nowhere. Talkers who are not `present` are forgotten.
    void Route(const std::map<PlayerId, Shared<SoundStream>>& speakers, const std::vector<PlayerId>& present);
    /// Pieces of the media group, oldest first.
    std::vector<wire::StreamPiece> TakeMedia();
    std::vector<Played> TakePlayed();
    /// The latest failure of a tick, once.
    std::optional<std::string> TakeFailure();

    /// On the pace.
    void Tick(double now);

private:
    struct Talker {
        Talker(double delay, double maxDelay) : buffer(VoiceFrameSeconds, delay, maxDelay) {}

        JitterBuffer buffer;
        VoiceDecoder decoder;
    };

    void Send(const VoiceCapture::Frame& frame);
    void Receive(wire::StreamPiece piece, double now);
    void Play(PlayerId player, Talker& talker, double now);

    mutable std::mutex mutex;
    const double delay, maxDelay;
    Shared<StreamChannel> channel;
    std::set<uint8_t> listened;
    std::vector<Shared<VoiceCapture>> recorders;
    std::map<PlayerId, Shared<SoundStream>> speakers;
    std::map<PlayerId, Talker> talkers;
    std::vector<wire::StreamPiece> media;
    std::vector<Played> played;
    std::optional<std::string> failure;
};

}  // namespace engine
