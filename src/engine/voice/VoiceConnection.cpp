/*
 * Joins the scene's recorders and speakers to the network session through a shared VoiceLine,
 * which a Pacer ticks at the voice's pace. OnEnable builds both. Each frame then hands the line
 * its captures, groups, streams and speaker outputs, and afterwards takes back received media,
 * played frames and failures. Scene objects are touched only in the frame, not in the tick
 * callback.
 */
#include "engine/voice/VoiceConnection.h"

#include "engine/core/Log.h"
#include "engine/core/time/Time.h"
#include "engine/scene/Search.h"
#include "engine/voice/Recorder.h"
#include "engine/voice/Speaker.h"

namespace engine {
namespace {

constexpr double SpeakerSearchInterval = 0.25;

}  // namespace

std::string_view ToString(VoiceClientState state) {
    return state == VoiceClientState::Joined ? "Joined" : "Disconnected";
}

void VoiceConnection::Describe(Type<VoiceConnection>& type) {
    type.Field("runner", &VoiceConnection::runner);
    type.Field("primaryRecorder", &VoiceConnection::primaryRecorder);
    type.Field("playbackDelay", &VoiceConnection::playbackDelay);
    type.Field("maxPlaybackDelay", &VoiceConnection::maxPlaybackDelay);
}

// Without a runner set, the scene is searched anew on each call and the result is not stored, so a
// runner that appears later is found.
Ref<NetworkRunner> VoiceConnection::Runner() const {
    return runner ? runner : FindFirst<NetworkRunner>();
}

VoiceClientState VoiceConnection::ClientState() const {
    const Ref<NetworkRunner> own = Runner();
    return own && own->IsRunning() ? VoiceClientState::Joined : VoiceClientState::Disconnected;
}

Ref<Recorder> VoiceConnection::PrimaryRecorder() const {
    return primaryRecorder ? primaryRecorder : GetComponentInChildren<Recorder>(Inactive::Include);
}

// A missing list changes nothing, while an empty list to remove clears every group; an empty list
// to add adds none. Removal comes first, so a group named in both lists ends up listened to.
void VoiceConnection::OpChangeGroups(std::optional<std::vector<uint8_t>> groupsToRemove,
                                     std::optional<std::vector<uint8_t>> groupsToAdd) {
    if (groupsToRemove && groupsToRemove->empty()) listened.clear();
    if (groupsToRemove)
        for (const uint8_t group : *groupsToRemove) listened.erase(group);
    if (groupsToAdd) listened.insert(groupsToAdd->begin(), groupsToAdd->end());
    // An optional counts as true when it holds a list, even an empty one. The mark stays set
    // outside a session until OnFrame has sent the groups.
    listenedChanged = listenedChanged || groupsToRemove || groupsToAdd;
}

void VoiceConnection::TransmitMedia(std::span<const uint8_t> payload) {
    const Ref<NetworkRunner> own = Runner();
    if (!payload.empty() && own && own->IsRunning()) own->SendStream(MediaGroup, payload);
}

// The delays are read only here, so a change takes effect at the next enabling. The callback holds
// its own share of the line, which therefore lives at least as long as the callback.
void VoiceConnection::OnEnable() {
    line = std::make_shared<VoiceLine>(playbackDelay, maxPlaybackDelay);
    pacer =
        std::make_unique<Pacer>(Service<Clock>(), VoiceFrameSeconds, [line = line](double now) { line->Tick(now); });
}

void VoiceConnection::OnDisable() {
    pacer.reset();
    line.reset();
    speakers.clear();
    // Makes the next frame in a session after enabling send the groups again; `listened` itself is
    // kept.
    wasJoined = false;
}

void VoiceConnection::OnFrame() {
    const Ref<NetworkRunner> own = Runner();
    const bool joined = own && own->IsRunning();
    // Each session starts without the groups of the one before, so they are sent again.
    if (joined && (!wasJoined || listenedChanged)) {
        std::vector<uint8_t> groups(listened.begin(), listened.end());
        // Media pieces arrive in a group of their own, which is asked for even when the caller
        // never listed it or removed it. `listened` stays as the caller set it.
        if (!listened.contains(MediaGroup)) groups.push_back(MediaGroup);
        own->ListenToStreams(std::move(groups));
        listenedChanged = false;
    }
    wasJoined = joined;

    std::vector<Shared<VoiceCapture>> captures;
    // The list is rebuilt each frame, so added and removed recorders are followed. A recorder
    // drains its own capture only when no active connection is above it; otherwise the two would
    // split its samples.
    for (const Ref<Recorder>& recorder : GetComponentsInChildren<Recorder>()) captures.push_back(recorder->Capture());
    line->Read(std::move(captures));
    line->Listen(listened);
    line->Connect(joined ? own->Streams() : nullptr);
    if (joined)
        RouteSpeakers(*own);
    else
        speakers.clear();
    TakeBack();
}

void VoiceConnection::RouteSpeakers(NetworkRunner& own) {
    const std::vector<PlayerId> present = own.ActivePlayers();
    std::erase_if(speakers,
                  [&](const auto& entry) { return std::ranges::find(present, entry.first) == present.end(); });
    // A player whose speaker has not appeared yet is looked for now and then, not in every frame.
    const bool search = Time::RealNow() >= nextSearch;
    if (search) nextSearch = Time::RealNow() + SpeakerSearchInterval;
    std::map<PlayerId, Shared<SoundStream>> outputs;
    for (const PlayerId player : present) {
        if (player == own.LocalPlayer()) continue;
        Ref<Speaker>& speaker = speakers[player];
        // A speaker that now belongs to another player is replaced at once; only a missing one
        // waits for the timer. The lookup above leaves a null entry, which marks the player as
        // still without a speaker.
        if ((speaker && speaker->Player() != player) || (!speaker && search)) speaker = FindSpeaker(player);
        if (speaker) outputs[player] = speaker->Output();
    }
    line->Route(outputs, present);
}

// Events are raised here, within the frame, so that handlers do not run in the line's tick.
void VoiceConnection::TakeBack() {
    for (const wire::StreamPiece& piece : line->TakeMedia()) OnMediaPiece.Raise(piece);
    for (VoiceLine::Played& played : line->TakePlayed()) {
        const auto speaker = speakers.find(played.talker);
        // The speaker may have gone since the frame was played; that frame is then dropped without
        // an event.
        if (speaker == speakers.end() || !speaker->second) continue;
        speaker->second->Played({.sampleRate = VoiceSampleRate, .channels = 1, .values = std::move(played.samples)},
                                played.soundsAt);
    }
    if (const std::optional<std::string> failure = line->TakeFailure())
        Log::Warning(this, "The voice went silent for a moment: {}", *failure);
}

// Inactive speakers count too, and the first match wins. Each candidate looks up its network
// object, which is why RouteSpeakers limits how often missing speakers are searched for.
Ref<Speaker> VoiceConnection::FindSpeaker(PlayerId player) const {
    for (const Ref<Speaker>& speaker : FindAll<Speaker>(Inactive::Include))
        if (speaker->Player() == player) return speaker;
    return nullptr;
}

}  // namespace engine
