/*
 * Packs messages behind a single channel byte and sends the packet when the next message would
 * exceed the lane's limit.
 */
#include "engine/net/link/PacketBuilder.h"

#include "engine/net/wire/Messages.h"

namespace engine {

void PacketBuilder::Add(wire::ByteView message) {
    const size_t limit = lane == Lane::Datagram ? MaxDatagramBytes : MaxReliableBytes / 4;
    if (packet.size() + message.size() > limit) Flush();
    if (packet.empty()) packet.push_back(uint8_t(wire::Channel::Session));
    wire::Append(packet, message);
}

void PacketBuilder::Flush() {
    // Nothing is sent when nothing was added, so flushing twice is harmless.
    if (!packet.empty()) connection.Send(lane, packet);
    packet.clear();
}

}  // namespace engine
