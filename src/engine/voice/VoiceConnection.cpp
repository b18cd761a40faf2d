#include "engine/voice/VoiceConnection.h"

#include "engine/core/time/Time.h"
#include "engine/scene/Search.h"
#include "engine/voice/Recorder.h"
#include "engine/voice/Speaker.h"

namespace engine {
namespace {

/// Before the compressed frame: two bytes of sequence number and a check byte. The session's link guards against
/// tampering; the check keeps a damaged or stray piece from being played as noise.
constexpr size_t HeaderBytes = 3;

uint8_t Check(std::span<const uint8_t> bytes) {
    uint32_t hash = 2166136261u;
    for (const uint8_t byte : bytes) hash = (hash ^ byte) * 16777619u;
    return uint8_t(hash ^ hash >> 8 ^ hash >> 16 ^ hash >> 24);
}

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

void VoiceConnection::OpChangeGroups(std::optional<std::vector<uint8_t>> groupsToRemove,
                                     std::optional<std::vector<uint8_t>> groupsToAdd) {
    if (groupsToRemove && groupsToRemove->empty()) listened.clear();
    if (groupsToRemove)
        for (const uint8_t group : *groupsToRemove) listened.erase(group);
    if (groupsToAdd) listened.insert(groupsToAdd->begin(), groupsToAdd->end());
    listenedChanged = listenedChanged || groupsToRemove || groupsToAdd;
}

void VoiceConnection::Transmit(uint8_t group, uint16_t sequence, const std::vector<uint8_t>& frame) {
    const Ref<NetworkRunner> own = Runner();
    if (frame.empty() || !own || !own->IsRunning()) return;
    std::vector<uint8_t> payload{uint8_t(sequence), uint8_t(sequence >> 8), 0};
    payload.insert(payload.end(), frame.begin(), frame.end());
    payload[2] = Check(std::span(payload).subspan(HeaderBytes));
    own->SendStream(group, payload);
}

void VoiceConnection::TransmitMedia(std::span<const uint8_t> payload) {
    const Ref<NetworkRunner> own = Runner();
    if (!payload.empty() && own && own->IsRunning()) own->SendStream(MediaGroup, payload);
}

void VoiceConnection::OnFrame() {
    const Ref<NetworkRunner> own = Runner();
    const bool joined = own && own->IsRunning();
    // Each session starts without the groups of the one before, so they are sent again.
    if (joined && (!wasJoined || listenedChanged)) {
        std::vector<uint8_t> groups(listened.begin(), listened.end());
        if (!listened.contains(MediaGroup)) groups.push_back(MediaGroup);
        own->ListenToStreams(std::move(groups));
        listenedChanged = false;
    }
    wasJoined = joined;
    if (!joined) return talkers.clear();

    Receive(*own);
    const std::vector<PlayerId> present = own->ActivePlayers();
    std::erase_if(talkers, [&](const auto& entry) { return std::ranges::find(present, entry.first) == present.end(); });
    for (auto& [player, talker] : talkers) Play(player, talker);
}

void VoiceConnection::Receive(NetworkRunner& own) {
    for (wire::StreamPiece& piece : own.TakeStreamPieces()) {
        if (piece.group == MediaGroup) {
            OnMediaPiece.Raise(piece);
            continue;
        }
        if (piece.payload.size() <= HeaderBytes || (piece.group != 0 && !listened.contains(piece.group))) continue;
        if (piece.payload[2] != Check(std::span(piece.payload).subspan(HeaderBytes))) continue;
        const auto sequence = uint16_t(piece.payload[0] | piece.payload[1] << 8);
        piece.payload.erase(piece.payload.begin(), piece.payload.begin() + HeaderBytes);
        Talker& talker = talkers.try_emplace(piece.sender, playbackDelay, maxPlaybackDelay).first->second;
        talker.buffer.Push(sequence, std::move(piece.payload), Time::RealNow());
    }
}

void VoiceConnection::Play(PlayerId player, Talker& talker) {
    for (const auto& frame : talker.buffer.Pull(Time::RealNow())) {
        std::vector<float> samples = frame ? talker.decoder.Decode(*frame) : std::vector<float>();
        // A damaged frame is treated as lost, so that the voice goes on without a click.
        if (samples.empty()) samples = talker.decoder.Conceal();
        if (!talker.speaker || talker.speaker->Player() != player) talker.speaker = FindSpeaker(player);
        if (talker.speaker) talker.speaker->Play(samples);
    }
}

Ref<Speaker> VoiceConnection::FindSpeaker(PlayerId player) const {
    for (const Ref<Speaker>& speaker : FindAll<Speaker>(Inactive::Include))
        if (speaker->Player() == player) return speaker;
    return nullptr;
}

}  // namespace engine
