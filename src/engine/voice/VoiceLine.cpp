/*
 * Moves speech between recorders, a network channel and speakers, with one mutex guarding what the
 * frame and the ticking thread share. The frame's calls only swap data in or out under that lock,
 * while a tick holds it for a whole round. In that round captured frames go out, arrived pieces
 * enter the jitter buffer of their sender, and each buffer is then emptied of what is due into
 * that sender's speaker. Media pieces bypass the buffers and wait for the frame to collect them.
 */
#include "engine/voice/VoiceLine.h"

#include <algorithm>

namespace engine {
namespace {

/// Before the compressed frame: two bytes of sequence number and a check byte. The session's link guards against
/// tampering; the check keeps a damaged or stray piece from being played as noise.
constexpr size_t HeaderBytes = 3;

// The 32-bit FNV-1a hash is folded into one byte by xoring its four bytes, so that each part of it
// affects the result.
uint8_t Check(std::span<const uint8_t> bytes) {
    uint32_t hash = 2166136261u;
    for (const uint8_t byte : bytes) hash = (hash ^ byte) * 16777619u;
    return uint8_t(hash ^ hash >> 8 ^ hash >> 16 ^ hash >> 24);
}

template <class T>
void KeepNewest(std::vector<T>& kept) {
    // New entries are appended at the back, so the oldest go first: of 1030, the first 6 are
    // erased.
    if (kept.size() > VoiceLine::MaxKept)
        kept.erase(kept.begin(), kept.begin() + ptrdiff_t(kept.size() - VoiceLine::MaxKept));
}

}  // namespace

VoiceLine::VoiceLine(double delay, double maxDelay) : delay(delay), maxDelay(maxDelay) {}

void VoiceLine::Connect(Shared<StreamChannel> to) {
    const std::scoped_lock lock(mutex);
    // Buffers and decoders follow the sequence of one channel. Passing the same channel again
    // keeps them, so repeated calls do not interrupt a voice.
    if (to != channel) talkers.clear();
    channel = std::move(to);
}

void VoiceLine::Listen(std::set<uint8_t> groups) {
    const std::scoped_lock lock(mutex);
    listened = std::move(groups);
}

void VoiceLine::Read(std::vector<Shared<VoiceCapture>> captures) {
    const std::scoped_lock lock(mutex);
    recorders = std::move(captures);
}

void VoiceLine::Route(const std::map<PlayerId, Shared<SoundStream>>& outputs, const std::vector<PlayerId>& present) {
    const std::scoped_lock lock(mutex);
    speakers = outputs;
    // A talker who is present but has no speaker keeps its buffer and decoder.
    std::erase_if(talkers, [&](const auto& entry) { return std::ranges::find(present, entry.first) == present.end(); });
}

std::vector<wire::StreamPiece> VoiceLine::TakeMedia() {
    const std::scoped_lock lock(mutex);
    return std::exchange(media, {});
}

std::vector<VoiceLine::Played> VoiceLine::TakePlayed() {
    const std::scoped_lock lock(mutex);
    return std::exchange(played, {});
}

std::optional<std::string> VoiceLine::TakeFailure() {
    const std::scoped_lock lock(mutex);
    return std::exchange(failure, std::nullopt);
}

void VoiceLine::Tick(double now) {
    const std::scoped_lock lock(mutex);
    try {
        // Recorders are asked even without a channel. Send uses the channel unchecked, so this
        // relies on Take giving no frames when passed false.
        for (const Shared<VoiceCapture>& recorder : recorders)
            for (const VoiceCapture::Frame& frame : recorder->Take(channel != nullptr)) Send(frame);
        if (!channel) return;
        // Receiving comes before playing, so that a piece can be played in the tick that takes it
        // in.
        for (wire::StreamPiece& piece : channel->TakeStreamPieces()) Receive(std::move(piece), now);
        for (auto& [player, talker] : talkers) Play(player, talker, now);
        KeepNewest(media);
        KeepNewest(played);
    } catch (const std::exception& error) {
        // An exception ends this tick only, and its message replaces an earlier one that was not
        // taken yet.
        failure = error.what();
    }
}

void VoiceLine::Send(const VoiceCapture::Frame& frame) {
    // The sequence goes low byte first: 0x1234 is sent as 0x34, 0x12. The third byte is filled in
    // once the frame is there to be hashed.
    std::vector<uint8_t> payload{uint8_t(frame.sequence), uint8_t(frame.sequence >> 8), 0};
    payload.insert(payload.end(), frame.bytes.begin(), frame.bytes.end());
    payload[2] = Check(std::span(payload).subspan(HeaderBytes));
    channel->SendStream({.group = frame.group, .payload = std::move(payload)});
}

void VoiceLine::Receive(wire::StreamPiece piece, double now) {
    // Media has no speech header, so it must leave before the checks below.
    if (piece.group == MediaGroup) return media.push_back(std::move(piece));
    if (piece.payload.size() <= HeaderBytes || (piece.group != 0 && !listened.contains(piece.group))) return;
    if (piece.payload[2] != Check(std::span(piece.payload).subspan(HeaderBytes))) return;
    const auto sequence = uint16_t(piece.payload[0] | piece.payload[1] << 8);
    piece.payload.erase(piece.payload.begin(), piece.payload.begin() + HeaderBytes);
    // Only a sender's first piece creates a talker; later ones find the existing buffer and
    // decoder.
    Talker& talker = talkers.try_emplace(piece.sender, delay, maxDelay).first->second;
    talker.buffer.Push(sequence, std::move(piece.payload), now);
}

void VoiceLine::Play(PlayerId player, Talker& talker, double now) {
    const auto speaker = speakers.find(player);
    for (const auto& frame : talker.buffer.Pull(now)) {
        std::vector<float> samples = frame ? talker.decoder.Decode(*frame) : std::vector<float>();
        // A damaged frame is treated as lost, so that the voice goes on without a click.
        if (samples.empty()) samples = talker.decoder.Conceal();
        // Decoding comes before this test, so that the decoder keeps up with the stream while the
        // voice has no outlet.
        if (speaker == speakers.end() || !speaker->second) continue;
        const Samples piece{.sampleRate = VoiceSampleRate, .channels = 1, .values = samples};
        if (const std::optional<double> soundsAt = speaker->second->Feed(piece, now))
            played.push_back({player, std::move(samples), *soundsAt});
    }
}

}  // namespace engine
