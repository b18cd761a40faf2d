#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/net/wire/Bytes.h"

namespace engine {

enum class Lane : uint8_t {
    Reliable,  ///< Every packet arrives, once and in order, or the connection fails.
    Datagram,  ///< Packets may be lost, doubled or reordered.
};

inline constexpr size_t MaxReliableBytes = 512 * 1024;
inline constexpr size_t MaxDatagramBytes = 1150;

struct Packet {
    Lane lane = Lane::Reliable;
    wire::Bytes bytes;
};

/// One end of a link between a client and the session service. Nothing blocks, and everything happens
/// on the calling thread. Destroying it closes the link after what was sent, as far as that can still leave.
class Connection {
public:
    virtual ~Connection() = default;

    /// Reliable packets wait while the connection is still being made.
    virtual void Send(Lane lane, wire::ByteView packet) = 0;

    virtual std::optional<Packet> Receive() = 0;

    /// Bytes that were sent and have not left yet.
    virtual size_t Backlog() const = 0;

    /// Why the link has ended, in words for a user. Packets that came before may still wait in Receive.
    virtual std::optional<std::string> Failure() const = 0;
};

/// The way to one session service.
class Dialer {
public:
    virtual ~Dialer() = default;

    /// Never null; a connection that cannot be made reports its Failure.
    virtual std::unique_ptr<Connection> Dial() = 0;
};

}  // namespace engine
