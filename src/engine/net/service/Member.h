#pragma once

#include <map>

#include "engine/net/link/PacketBuilder.h"
#include "engine/net/wire/Messages.h"
#include "engine/net/wire/Patch.h"

namespace engine {

/// A client as its session sees it.
struct Member {
    /// What was held back from a slow member about one object.
    struct Missed {
        wire::ByteRange state;
        bool pose = false;
    };

    explicit Member(Connection& connection)
        : connection(connection), reliable(connection, Lane::Reliable), datagrams(connection, Lane::Datagram) {}

    void Send(const wire::Message& message) { reliable.Add(wire::Encode(message)); }

    void Flush() {
        reliable.Flush();
        datagrams.Flush();
    }

    bool IsSlow() const { return connection.Backlog() > 64 * 1024; }

    Connection& connection;
    PacketBuilder reliable;
    PacketBuilder datagrams;
    PlayerId id;
    uint32_t idBlock = 0;
    NetworkId playerObject;
    size_t storedBytes = 0;  ///< What the service keeps on its account: its spawns and waiting calls.
    std::map<NetworkId, Missed> missed;
};

}  // namespace engine
