#include <array>

#include "engine/net/link/SimulatedLink.h"
#include "engine/net/service/SessionService.h"
#include "engine/net/wire/Messages.h"

using namespace engine;

/// The input is a series of packets from three members of one session, each after a byte that picks the sender, the
/// lane and a pause, and a byte of length. Whatever they send, the service must send only well-formed packets.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    double now = 0;
    OpenGate gate;
    SessionService service(gate);
    SimulatedLink link([&] { return now; }, [&](auto connection) { service.Accept(std::move(connection)); });
    const auto send = [](Connection& connection, Lane lane, wire::ByteView messages) {
        wire::Bytes packet{uint8_t(wire::Channel::Session)};
        wire::Append(packet, messages);
        connection.Send(lane, packet);
    };
    const auto join = [&] {
        auto connection = link.Dial();
        send(*connection, Lane::Reliable, wire::Encode(wire::Join{}));
        return connection;
    };

    std::array members{join(), join(), join()};
    // Scene objects get the ids 1 and 2, which the fuzzer finds easily.
    for (uint8_t key : {1, 2})
        send(*members[key], Lane::Reliable, wire::Encode(wire::Spawn{.key = key, .parts = {{.stateSize = 64}}}));
    service.Update(now);

    for (wire::Reader in({data, size}); in.Remaining() >= 2;) {
        const uint8_t control = in.Byte();
        const size_t length = in.Byte();
        std::unique_ptr<Connection>& member = members[(control & 3) % members.size()];
        if (member->Failure()) member = join();
        send(*member, control & 4 ? Lane::Datagram : Lane::Reliable, in.Take(std::min(length, in.Remaining())));
        now += control & 8 ? 2.5 : 0.01;
        service.Update(now);
        for (const auto& each : members)
            while (const auto packet = each->Receive()) wire::DecodePacket(packet->bytes);
    }
    return 0;
}
