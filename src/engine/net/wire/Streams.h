#pragma once

#include <optional>

#include "engine/net/Ids.h"
#include "engine/net/wire/Bytes.h"

/// Streams, such as voice, that share a session's connection. A stream packet is `Channel::Stream`, a kind and its
/// body. The service passes a piece to the members of the sender's session who listen to its group; group 0 reaches
/// every member.
namespace engine::wire {

using StreamGroup = uint8_t;

inline constexpr size_t MaxStreamPayload = 1024;  ///< Bytes.
inline constexpr size_t MaxListenedGroups = 256;

enum class StreamKind : uint8_t {
    Listen,  ///< From a client, reliably: the whole set of groups that it listens to from now on.
    Piece,   ///< A datagram of a stream.
};

struct StreamPiece {
    PlayerId sender;  ///< Filled in by the service; what a client puts there is ignored.
    StreamGroup group = 0;
    Bytes payload;
};

Bytes EncodeListen(std::span<const StreamGroup> groups);
Bytes EncodeStreamPiece(const StreamPiece& piece);

/// Whether the packet belongs to a stream rather than to the session.
bool IsStreamPacket(ByteView packet);
/// Throw ProtocolError for a packet that is malformed or of the other kind.
std::vector<StreamGroup> DecodeListen(ByteView packet);
StreamPiece DecodeStreamPiece(ByteView packet);
std::optional<StreamKind> StreamKindOf(ByteView packet);

}  // namespace engine::wire
