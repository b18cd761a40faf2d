#pragma once

#include <deque>
#include <functional>
#include <map>

#include "engine/voice/VoiceConnection.h"

namespace engine {

enum class StreamCodec : uint8_t { AudioOpus, VideoVP8, VideoVP9, VideoH264 };

std::string_view ToString(StreamCodec codec);

/// What a stream carries.
struct VoiceInfo {
    StreamCodec codec = StreamCodec::VideoVP8;
    int width = 0, height = 0;  ///< Pixels, as the stream began; later key frames may change them.

    std::string ToString() const;
};

/// Takes the frames of one remote stream, in order, starting with a key frame.
class VideoSink {
public:
    virtual ~VideoSink() = default;
    /// False when the frame could not be used: the stream then waits for the next key frame and asks for one.
    virtual bool Receive(std::span<const uint8_t> frame, bool key) = 0;
};

/// What the one who shows a remote stream fills in when it is announced.
struct RemoteVoiceOptions {
    /// Gets the stream's frames; without one they are dropped.
    Shared<VideoSink> decoder;
    /// Called once when the stream ends: its sender stopped, fell silent or left the session.
    std::function<void()> onRemoved;

    std::string ToString() const;
};

/// Video streams of a session, over the `VoiceConnection` beside it (or the first of the scene), in the group that
/// every connection hears. A frame is cut into pieces that are paced out, so that a large picture never holds up
/// speech; a receiver puts the pieces together and drops damaged ones. A receiver that misses a frame, and every
/// player who joins, gets a key frame from the sender soon after.
class VideoStreams : public Component {
public:
    static void Describe(Type<VideoStreams>& type);

    // Sending

    /// A new stream of this peer; its voice id.
    uint8_t OpenStream(VoiceInfo info);
    /// Queues a frame. Nothing is sent outside a session, or for a stream that is not open.
    void Send(uint8_t voiceId, std::span<const uint8_t> frame, bool key);
    /// Tells the receivers that the stream ended and forgets what of it is still queued.
    void CloseStream(uint8_t voiceId);
    /// Whether a receiver wants a key frame of this stream; reading clears it.
    bool TakeKeyFrameRequest(uint8_t voiceId);
    /// Bytes waiting to be sent.
    size_t Queued() const { return queuedBytes; }

    // Receiving

    /// A remote stream began: channel id, player id, voice id, what it carries, and options to fill in.
    Event<int, int, uint8_t, const VoiceInfo&, RemoteVoiceOptions&> OnRemoteVoiceInfo;

    Ref<VoiceConnection> connection;
    /// What this peer sends at most, in bytes a second, and what it may send at once.
    int bytesPerSecond = 250'000;
    int burstBytes = 16'000;
    /// Seconds without a piece after which a remote stream counts as ended.
    float streamTimeout = 5;

private:
    struct Outgoing {
        VoiceInfo info;
        uint16_t sequence = 0;
        bool keyWanted = true;
    };
    struct Remote {
        VoiceInfo info;
        RemoteVoiceOptions options;
        uint16_t assembling = 0;
        std::vector<std::vector<uint8_t>> parts;
        size_t missing = 0;  ///< Bytes.
        bool key = false;
        std::optional<uint16_t> delivered;
        bool synced = false;
        double heardAt = 0, askedAt = -1e9;  ///< Seconds.
    };
    using RemoteKey = std::pair<PlayerId, uint8_t>;

    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    Ref<VoiceConnection> Connection() const;
    void Pace(VoiceConnection& own);
    void Take(const wire::StreamPiece& piece);
    void TakeFrame(PlayerId sender, uint8_t voiceId, std::span<const uint8_t> body);
    void Deliver(const RemoteKey& key, Remote& remote, std::vector<uint8_t> frame);
    void AskForKeyFrame(const RemoteKey& key, Remote& remote);
    void Remove(const RemoteKey& key);
    void Watch(NetworkRunner& runner);

    std::map<uint8_t, Outgoing> outgoing;
    uint8_t nextVoiceId = 1;
    std::deque<std::pair<uint8_t, std::vector<uint8_t>>> queue;  ///< Pieces by voice id.
    size_t queuedBytes = 0;
    double budget = 0;  ///< Bytes that may be sent now.
    std::map<RemoteKey, Remote> remotes;
    std::vector<PlayerId> present;
};

}  // namespace engine
