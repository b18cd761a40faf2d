#pragma once

#include "engine/net/link/Connection.h"

namespace engine {

/// Gathers encoded session messages into as few packets as their lane allows.
class PacketBuilder {
public:
    PacketBuilder(Connection& connection, Lane lane) : connection(connection), lane(lane) {}

    void Add(wire::ByteView message);
    void Flush();

private:
    Connection& connection;
    Lane lane;
    wire::Bytes packet;
};

}  // namespace engine
