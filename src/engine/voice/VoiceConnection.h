#pragma once

#include <set>

#include "engine/core/time/Pacer.h"
#include "engine/net/NetworkRunner.h"
#include "engine/voice/VoiceLine.h"

namespace engine {

class Recorder;
class Speaker;

enum class VoiceClientState { Disconnected, Joined };

std::string_view ToString(VoiceClientState state);

/// Carries the voices of a session over its network runner's connection. It listens to a set of interest groups and to
/// group 0, which everybody hears, and plays each talker through the `Speaker` of that talker's player object. Its
/// `Recorder`s belong below it. Speech is sent, received and played every 20 ms on a thread of its own
/// (`VoiceLine`), so a slow frame rate delays none of it; each frame only tells that thread who is where.
class VoiceConnection : public Component {
public:
    static void Describe(Type<VoiceConnection>& type);

    /// Joined while its runner is in a session.
    VoiceClientState ClientState() const;
    /// The first recorder below it unless one is set.
    Ref<Recorder> PrimaryRecorder() const;

    /// Stops listening to `groupsToRemove`, where an empty list means all groups, and then starts listening to
    /// `groupsToAdd`. An absent list changes nothing. Group 0 is heard whatever this says.
    void OpChangeGroups(std::optional<std::vector<uint8_t>> groupsToRemove,
                        std::optional<std::vector<uint8_t>> groupsToAdd);
    const std::set<uint8_t>& ListenedGroups() const { return listened; }

    /// Streams other than speech, such as video, travel in this group, which every connection hears.
    static constexpr uint8_t MediaGroup = VoiceLine::MediaGroup;
    /// Sends a piece of such a stream to everybody else in the session. Nothing is sent outside one.
    void TransmitMedia(std::span<const uint8_t> payload);
    /// A piece of such a stream, as it arrived, with its sender.
    Event<const wire::StreamPiece&> OnMediaPiece;

    /// The runner that it speaks through; unset, the first of the scene.
    Ref<NetworkRunner> Runner() const;

    /// Unset: the first runner of the scene.
    Ref<NetworkRunner> runner;
    Ref<Recorder> primaryRecorder;
    /// Seconds that speech waits on arrival, so that uneven arrivals leave no gaps: at first, and at most when
    /// the link turns out to be uneven.
    float playbackDelay = 0.02f, maxPlaybackDelay = 0.06f;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void RouteSpeakers(NetworkRunner& own);
    void TakeBack();
    Ref<Speaker> FindSpeaker(PlayerId player) const;

    std::set<uint8_t> listened;
    bool listenedChanged = true;
    bool wasJoined = false;
    std::map<PlayerId, Ref<Speaker>> speakers;
    double nextSearch = 0;  ///< Seconds.
    Shared<VoiceLine> line;
    std::unique_ptr<Pacer> pacer;
};

}  // namespace engine
