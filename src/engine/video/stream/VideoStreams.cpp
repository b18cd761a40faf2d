/*
 * Carries video frames as small pieces over the voice connection and rebuilds them on the other
 * side. `Send` cuts a frame into checked pieces and queues them, and `OnFrame` lets them out at a
 * limited rate. Arriving pieces enter at `Take`, are gathered one frame at a time per stream, and
 * go to the stream's decoder only while the chain of frames since a key frame is unbroken. When it
 * breaks, the receiver asks for a key frame, which sets `keyWanted` at the sender until
 * `TakeKeyFrameRequest` reads it.
 */
#include "engine/video/stream/VideoStreams.h"

#include "engine/core/Log.h"
#include "engine/core/time/Time.h"
#include "engine/scene/Search.h"

namespace engine {
namespace {

// These numbers travel as the first byte of a piece, so both ends must agree on them.
enum class PieceKind : uint8_t { Frame = 1, KeyRequest, End };

/// Kind, voice id and a check byte over the rest. The session's link guards against tampering; the check keeps a
/// damaged or stray piece from reaching the decoder.
constexpr size_t HeaderBytes = 3;
/// Codec, flags, sequence (2), index, count, width (2), height (2).
constexpr size_t FrameHeaderBytes = 10;
// What remains for picture data once both headers are in, so that a full piece just fits the
// payload limit.
constexpr size_t PieceData = wire::MaxStreamPayload - HeaderBytes - FrameHeaderBytes;
// Index and count travel as one byte each, which bounds the pieces of a frame.
constexpr size_t MaxPieces = 255;
constexpr uint8_t KeyFlag = 1;
constexpr double KeyRequestInterval = 1;
constexpr int EndRepeats = 3;
/// A peer shares a screen or two; more streams than this from one of them are ignored, so that none can fill memory.
constexpr size_t MaxStreamsPerSender = 4;

// FNV-1a over the bytes, with the four bytes of the 32-bit hash folded into one by exclusive or.
// One byte lets about one in 256 randomly damaged pieces through, so the decoder still has to
// refuse bad data itself.
uint8_t Check(std::span<const uint8_t> bytes) {
    uint32_t hash = 2166136261u;
    for (const uint8_t byte : bytes) hash = (hash ^ byte) * 16777619u;
    return uint8_t(hash ^ hash >> 8 ^ hash >> 16 ^ hash >> 24);
}

// Low byte first: 0x1234 is written as 34 12. Higher bits than the lowest 16 are lost.
void Put16(std::vector<uint8_t>& out, unsigned value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

unsigned Get16(std::span<const uint8_t> in, size_t at) {
    return unsigned(in[at] | in[at + 1] << 8);
}

// The third byte holds the place of the check until `Seal` fills it.
std::vector<uint8_t> Begin(PieceKind kind, uint8_t voiceId) {
    return {uint8_t(kind), voiceId, 0};
}

// Must come last, since the check covers everything after the three header bytes; a byte added
// later would make the receiver drop the piece.
std::vector<uint8_t> Seal(std::vector<uint8_t> piece) {
    piece[2] = Check(std::span(piece).subspan(HeaderBytes));
    return piece;
}

/// Whether `a` comes after `b`, allowing for the sequence to wrap.
bool After(uint16_t a, uint16_t b) {
    // The difference wraps at 65536 and is read as signed: for `a` = 2 and `b` = 65535 it is 3, so
    // `a` is later. Equal numbers give 0 and count as not later.
    return int16_t(uint16_t(a - b)) > 0;
}

}  // namespace

std::string_view ToString(StreamCodec codec) {
    switch (codec) {
    case StreamCodec::AudioOpus: return "AudioOpus";
    case StreamCodec::VideoVP8: return "VideoVP8";
    case StreamCodec::VideoVP9: return "VideoVP9";
    case StreamCodec::VideoH264: return "VideoH264";
    }
    return "Unknown";
}

std::string VoiceInfo::ToString() const {
    return fmt::format("{} {}x{}", engine::ToString(codec), width, height);
}

std::string RemoteVoiceOptions::ToString() const {
    return fmt::format("decoder: {}", decoder ? "set" : "none");
}

void VideoStreams::Describe(Type<VideoStreams>& type) {
    type.Field("connection", &VideoStreams::connection);
    type.Field("bytesPerSecond", &VideoStreams::bytesPerSecond);
    type.Field("burstBytes", &VideoStreams::burstBytes);
    type.Field("streamTimeout", &VideoStreams::streamTimeout);
}

// The field wins, then a connection on the same object, then the first in the scene, inactive ones
// included. The result is not stored, so each call looks again.
Ref<VoiceConnection> VideoStreams::Connection() const {
    if (connection) return connection;
    const Ref<VoiceConnection> beside = GetComponent<VoiceConnection>();
    return beside ? beside : FindFirst<VoiceConnection>(Inactive::Include);
}

void VideoStreams::OnStart() {
    if (const Ref<VoiceConnection> own = Connection()) {
        own->OnMediaPiece.Subscribe(this, &VideoStreams::Take);
    } else {
        Log::Error(this, "No voice connection to carry video streams");
    }
}

// `Remove` erases from the map, so the loop starts from the beginning each time instead of
// stepping an iterator. Each stream's `onRemoved` still runs.
void VideoStreams::OnDestroy() {
    while (!remotes.empty()) Remove(remotes.begin()->first);
}

// Sending

uint8_t VideoStreams::OpenStream(VoiceInfo info) {
    while (outgoing.contains(nextVoiceId) || nextVoiceId == 0) ++nextVoiceId;
    // The id wraps from 255 to 0; the loop above passes over 0 and over ids still open.
    const uint8_t voiceId = nextVoiceId++;
    // `keyWanted` starts out true, so the first `TakeKeyFrameRequest` asks the sender for a key
    // frame.
    outgoing[voiceId] = {.info = info};
    return voiceId;
}

void VideoStreams::Send(uint8_t voiceId, std::span<const uint8_t> frame, bool key) {
    const auto stream = outgoing.find(voiceId);
    const Ref<VoiceConnection> own = Connection();
    if (stream == outgoing.end() || !own || own->ClientState() != VoiceClientState::Joined) return;
    // Rounds up: a frame of `PieceData` + 1 bytes takes two pieces, an empty one none.
    const size_t count = (frame.size() + PieceData - 1) / PieceData;
    if (count == 0 || count > MaxPieces) {
        stream->second.keyWanted = true;
        return;
    }
    // A link slower than the stream: what waits is stale, so it goes, and the next picture starts afresh.
    if (queuedBytes > size_t(bytesPerSecond)) {
        // Only this stream's pieces go; the total is then counted again from what other streams
        // still have waiting. With the default rate this happens once more than 250,000 bytes, a
        // second's worth, are queued.
        std::erase_if(queue, [&](const auto& piece) { return piece.first == voiceId; });
        queuedBytes = 0;
        for (const auto& piece : queue) queuedBytes += piece.second.size();
        stream->second.keyWanted = true;
        // A picture that builds on the dropped ones would be useless to receivers, but a key frame
        // can still go out.
        if (!key) return;
    }
    const Outgoing& info = stream->second;
    const uint16_t sequence = stream->second.sequence++;
    for (size_t index = 0; index < count; ++index) {
        std::vector<uint8_t> piece = Begin(PieceKind::Frame, voiceId);
        piece.push_back(uint8_t(info.info.codec));
        piece.push_back(key ? KeyFlag : 0);
        Put16(piece, sequence);
        piece.push_back(uint8_t(index));
        piece.push_back(uint8_t(count));
        Put16(piece, unsigned(info.info.width));
        Put16(piece, unsigned(info.info.height));
        // The last piece carries what is left and may be shorter.
        const auto data = frame.subspan(index * PieceData, std::min(PieceData, frame.size() - index * PieceData));
        piece.insert(piece.end(), data.begin(), data.end());
        queuedBytes += piece.size();
        queue.emplace_back(voiceId, Seal(std::move(piece)));
    }
}

void VideoStreams::CloseStream(uint8_t voiceId) {
    // An unknown or already closed id ends here, so nothing is announced for it.
    if (!outgoing.erase(voiceId)) return;
    // The end goes out directly, ahead of the queue. A frame piece sent after it would make
    // receivers announce the stream anew, so none may stay queued.
    std::erase_if(queue, [&](const auto& piece) { return piece.first == voiceId; });
    queuedBytes = 0;
    for (const auto& piece : queue) queuedBytes += piece.second.size();
    // Datagrams may be lost; a receiver that misses all of these ends the stream when it falls silent.
    if (const Ref<VoiceConnection> own = Connection())
        for (int repeat = 0; repeat < EndRepeats; ++repeat) own->TransmitMedia(Seal(Begin(PieceKind::End, voiceId)));
}

bool VideoStreams::TakeKeyFrameRequest(uint8_t voiceId) {
    const auto stream = outgoing.find(voiceId);
    // Reading and clearing in one step makes a request count once, however many receivers asked in
    // the meantime.
    return stream != outgoing.end() && std::exchange(stream->second.keyWanted, false);
}

void VideoStreams::OnFrame() {
    const Ref<VoiceConnection> own = Connection();
    const Ref<NetworkRunner> runner = own ? own->Runner() : nullptr;
    if (!own || !runner || own->ClientState() != VoiceClientState::Joined) {
        // Outside a session nothing may linger: remote streams end with their callbacks, and an
        // empty `present` makes all other players count as newly arrived after the next join.
        // Streams opened here stay open.
        queue.clear();
        queuedBytes = 0;
        present.clear();
        while (!remotes.empty()) Remove(remotes.begin()->first);
        return;
    }
    Watch(*runner);
    Pace(*own);
}

void VideoStreams::Pace(VoiceConnection& own) {
    // The allowance grows with real time and is capped, so an idle spell cannot save up a large
    // burst. At 250,000 bytes a second, a frame of 0.016 seconds adds 4,000 bytes, up to 16,000 in
    // all.
    budget = std::min(budget + double(Time::RealDelta()) * bytesPerSecond, double(burstBytes));
    // A piece goes only when the allowance covers it whole, so `burstBytes` must be at least the
    // size of the largest piece, or that piece would hold up the queue.
    while (!queue.empty() && budget >= double(queue.front().second.size())) {
        budget -= double(queue.front().second.size());
        queuedBytes -= queue.front().second.size();
        own.TransmitMedia(queue.front().second);
        queue.pop_front();
    }
    if (queue.empty()) budget = std::max(budget, 0.0);
}

void VideoStreams::Watch(NetworkRunner& runner) {
    const std::vector<PlayerId> now = runner.ActivePlayers();
    // Whoever arrives gets a picture at once rather than at the sender's next key frame.
    const bool arrived = std::ranges::any_of(now, [&](PlayerId player) {
        return player != runner.LocalPlayer() && std::ranges::find(present, player) == present.end();
    });
    if (arrived)
        for (auto& [id, stream] : outgoing) stream.keyWanted = true;
    present = now;
    // Collected first and removed after the loop, because `Remove` erases from the map being
    // walked.
    std::vector<RemoteKey> ended;
    for (auto& [key, remote] : remotes) {
        const bool left = std::ranges::find(present, key.first) == present.end();
        if (left || Time::RealNow() - remote.heardAt > streamTimeout) {
            ended.push_back(key);
        } else if (!remote.synced && Time::RealNow() - remote.askedAt >= KeyRequestInterval) {
            AskForKeyFrame(key, remote);
        }
    }
    for (const RemoteKey& key : ended) Remove(key);
}

// Receiving

void VideoStreams::Take(const wire::StreamPiece& piece) {
    const std::span<const uint8_t> bytes = piece.payload;
    // The length is tested first, as the check and the voice id are read from the header.
    if (bytes.size() < HeaderBytes || bytes[2] != Check(bytes.subspan(HeaderBytes))) return;
    const uint8_t voiceId = bytes[1];
    try {
        switch (PieceKind(bytes[0])) {
        case PieceKind::Frame: return TakeFrame(piece.sender, voiceId, bytes.subspan(HeaderBytes));
        case PieceKind::End: return Remove({piece.sender, voiceId});
        case PieceKind::KeyRequest: {
            const Ref<VoiceConnection> own = Connection();
            const Ref<NetworkRunner> runner = own ? own->Runner() : nullptr;
            // The request carries the id of the player whose stream is meant, low byte first:
            // player 258 comes as 2, 1, 0, 0. Voice ids are only unique per sender, so other
            // players must ignore it.
            if (bytes.size() != HeaderBytes + 4 || !runner) return;
            const uint32_t asked = bytes[3] | bytes[4] << 8 | bytes[5] << 16 | uint32_t(bytes[6]) << 24;
            if (asked != runner->LocalPlayer().value) return;
            if (const auto stream = outgoing.find(voiceId); stream != outgoing.end()) stream->second.keyWanted = true;
            return;
        }
        }
    } catch (const std::exception& error) {
        // Whoever shows the stream failed; speech, which raised this, goes on.
        Log::Exception(error, this);
    }
}

void VideoStreams::TakeFrame(PlayerId sender, uint8_t voiceId, std::span<const uint8_t> body) {
    // Requires at least one byte of data, which lets an empty entry in `parts` mean a piece that
    // has not arrived.
    if (body.size() <= FrameHeaderBytes || body[0] > uint8_t(StreamCodec::VideoH264)) return;
    const uint16_t sequence = uint16_t(Get16(body, 2));
    const size_t index = body[4], count = body[5];
    if (count == 0 || index >= count) return;
    const RemoteKey key{sender, voiceId};
    auto found = remotes.find(key);
    if (found == remotes.end()) {
        const auto fromSender =
            std::ranges::count_if(remotes, [&](const auto& each) { return each.first.first == sender; });
        if (size_t(fromSender) >= MaxStreamsPerSender) return;
        found = remotes.try_emplace(key).first;
        Remote& fresh = found->second;
        fresh.info = {.codec = StreamCodec(body[0]), .width = int(Get16(body, 6)), .height = int(Get16(body, 8))};
        // One before the first sequence seen, so that this frame counts as later. For sequence 0
        // this is 65535.
        fresh.assembling = uint16_t(sequence - 1);
        fresh.heardAt = Time::RealNow();
        OnRemoteVoiceInfo.Raise(0, int(sender.value), voiceId, fresh.info, fresh.options);
        found = remotes.find(key);  // A listener may have ended it already.
        if (found == remotes.end()) return;
    }
    Remote& remote = found->second;
    remote.heardAt = Time::RealNow();
    // Only one frame is gathered at a time: the first piece of a later one discards whatever the
    // earlier still lacked.
    if (After(sequence, remote.assembling) || remote.parts.empty()) {
        if (remote.missing > 0) remote.synced = false;  // The frame before this one never came whole.
        remote.assembling = sequence;
        remote.parts.assign(count, {});
        // Counts the pieces still to come.
        remote.missing = count;
        remote.key = (body[1] & KeyFlag) != 0;
    } else if (sequence != remote.assembling || count != remote.parts.size()) {
        return;  // Late, or doubled with a different shape.
    }
    std::vector<uint8_t>& part = remote.parts[index];
    // A repeated piece changes nothing, and a frame already complete is not delivered a second
    // time.
    if (!part.empty() || remote.missing == 0) return;
    part.assign(body.begin() + FrameHeaderBytes, body.end());
    if (--remote.missing > 0) return;
    std::vector<uint8_t> frame;
    // Joined by index, so pieces may arrive in any order.
    for (const auto& each : remote.parts) frame.insert(frame.end(), each.begin(), each.end());
    Deliver(key, remote, std::move(frame));
}

void VideoStreams::Deliver(const RemoteKey& key, Remote& remote, std::vector<uint8_t> frame) {
    const uint16_t sequence = remote.assembling;
    // The cast lets 0 follow 65535. Before the first delivery nothing follows, so only a key frame
    // can start the stream.
    const bool follows = remote.delivered && uint16_t(*remote.delivered + 1) == sequence;
    remote.delivered = sequence;
    if (remote.key)
        remote.synced = true;
    else if (!follows)
        remote.synced = false;
    if (!remote.synced) return AskForKeyFrame(key, remote);
    // Without a decoder the frame is dropped but the stream stays in step.
    if (remote.options.decoder && !remote.options.decoder->Receive(frame, remote.key)) {
        remote.synced = false;
        AskForKeyFrame(key, remote);
    }
}

void VideoStreams::AskForKeyFrame(const RemoteKey& key, Remote& remote) {
    // Reached for each unusable frame, so this holds requests to one a second per stream.
    // `askedAt` starts far in the past, which lets the first go at once.
    if (Time::RealNow() - remote.askedAt < KeyRequestInterval) return;
    remote.askedAt = Time::RealNow();
    std::vector<uint8_t> piece = Begin(PieceKind::KeyRequest, key.second);
    const uint32_t sender = key.first.value;
    for (int shift = 0; shift < 32; shift += 8) piece.push_back(uint8_t(sender >> shift));
    if (const Ref<VoiceConnection> own = Connection()) own->TransmitMedia(Seal(std::move(piece)));
}

void VideoStreams::Remove(const RemoteKey& key) {
    const auto found = remotes.find(key);
    if (found == remotes.end()) return;
    // Taken out before the entry is destroyed and called after, so the callback finds the stream
    // already gone.
    const std::function<void()> removed = std::move(found->second.options.onRemoved);
    // `key` may refer to this very entry, as when `OnDestroy` passes it, so it must not be read
    // after this.
    remotes.erase(found);
    if (removed) removed();
}

}  // namespace engine
