/*
 * Builds and parses the packets of streams, which start with a channel byte and a kind byte.
 * Encoders get these two from Begin, and decoders check them through Open, which returns a reader
 * placed at the body. A decoder throws on bad input, while StreamKindOf answers with nullopt and
 * so suits a packet that is yet to be sorted.
 */
#include "engine/net/wire/Streams.h"

#include "engine/net/wire/Messages.h"

namespace engine::wire {
namespace {

void Require(bool condition, const char* what) {
    if (!condition) throw ProtocolError(what);
}

Reader Open(ByteView packet, StreamKind kind) {
    Reader in(packet);
    Require(IsStreamPacket(packet), "not a stream packet");
    in.Byte();
    Require(StreamKind(in.Byte()) == kind, "unexpected stream packet");
    return in;
}

Bytes Begin(StreamKind kind) {
    return {uint8_t(Channel::Stream), uint8_t(kind)};
}

}  // namespace

Bytes EncodeListen(std::span<const StreamGroup> groups) {
    Bytes out = Begin(StreamKind::Listen);
    AppendUnsigned(out, groups.size());
    Append(out, groups);
    return out;
}

Bytes EncodeStreamPiece(const StreamPiece& piece) {
    Bytes out = Begin(StreamKind::Piece);
    out.reserve(piece.payload.size() + 8);
    AppendUnsigned(out, piece.sender.value);
    out.push_back(piece.group);
    Append(out, piece.payload);
    return out;
}

bool IsStreamPacket(ByteView packet) {
    return !packet.empty() && Channel(packet[0]) == Channel::Stream;
}

std::optional<StreamKind> StreamKindOf(ByteView packet) {
    // Piece is the last kind, so this bound must move if another is added after it.
    if (!IsStreamPacket(packet) || packet.size() < 2 || packet[1] > uint8_t(StreamKind::Piece)) return std::nullopt;
    return StreamKind(packet[1]);
}

std::vector<StreamGroup> DecodeListen(ByteView packet) {
    Reader in = Open(packet, StreamKind::Listen);
    // The limit holds the count to 256 before it is used to take bytes.
    const uint64_t count = in.Unsigned(MaxListenedGroups);
    const ByteView groups = in.Take(count);
    Require(in.AtEnd(), "stream packet is too long");
    return {groups.begin(), groups.end()};
}

StreamPiece DecodeStreamPiece(ByteView packet) {
    Reader in = Open(packet, StreamKind::Piece);
    StreamPiece piece;
    piece.sender.value = uint32_t(in.Unsigned(UINT32_MAX));
    piece.group = in.Byte();
    // The payload has no length of its own: it is the rest of the packet, 1024 bytes at most.
    Require(in.Remaining() <= MaxStreamPayload, "stream piece is too large");
    const ByteView payload = in.Take(in.Remaining());
    piece.payload.assign(payload.begin(), payload.end());
    return piece;
}

}  // namespace engine::wire
