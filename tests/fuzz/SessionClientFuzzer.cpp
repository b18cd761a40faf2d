#include "engine/net/SessionAccess.h"
#include "engine/net/client/Replica.h"
#include "support/net/Probe.h"

using namespace engine;

namespace {

void Send(Connection& connection, Lane lane, wire::ByteView messages) {
    wire::Bytes packet{uint8_t(wire::Channel::Session)};
    wire::Append(packet, messages);
    connection.Send(lane, packet);
}

}  // namespace

/// The input is a series of packets from the service to a runner that has joined and knows two objects, each after a
/// byte that picks the lane and what the peer does next, and a byte of length. The runner may disconnect, but no
/// exception may escape from it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One engine serves all inputs, and ends with the process.
    static ProbeSession& session = *new ProbeSession;
    static TestPeer& peer = session.AddPeer();
    static const wire::SpawnPart mover = [] {
        const auto specimen = Instantiate(LoadAsset<Template>("mover"));
        specimen->Destroy();
        return Replica::Describe(*specimen->GetComponent<NetworkObject>());
    }();

    std::unique_ptr<Connection> service;
    Service<SessionAccess>().dialer =
        std::make_shared<SimulatedLink>([] { return 0.0; }, [&](auto connection) { service = std::move(connection); });
    peer.Start();
    Send(*service, Lane::Reliable, wire::Encode(wire::Welcome{{1}, 1, 0, {{1}, {2}}}));
    for (const uint32_t id : {1, 2}) {
        wire::Spawn spawn{.templateName = "mover.jsonc", .parts = {mover}};
        spawn.parts[0].id = {id};
        spawn.parts[0].holder = {id};
        Send(*service, Lane::Reliable, wire::Encode(spawn));
    }
    Send(*service, Lane::Reliable, wire::Encode(wire::Synced{}));
    peer.Step();

    for (wire::Reader in({data, size}); in.Remaining() >= 2;) {
        const uint8_t control = in.Byte();
        const size_t length = in.Byte();
        Send(*service, control & 1 ? Lane::Datagram : Lane::Reliable, in.Take(std::min(length, in.Remaining())));
        peer.Step(control >> 1 & 3);
        if (const auto probe = peer.Find<Probe>(); probe && probe->IsSpawned() && control & 8) {
            probe->count = control;
            if (control & 16) probe->NetObject()->ReleaseStateAuthority();
            if (control & 32) peer.Runner().Despawn(probe->NetObject());
        }
    }
    peer.Step();
    peer.Runner().Shutdown();
    peer.Step();

    for (const std::string& error : peer.TakeErrors()) {
        if (Contains(error, "cannot be spawned here") || Contains(error, ":Probe)")) continue;
        std::fputs(error.c_str(), stderr);
        std::abort();
    }
    peer.log.clear();
    return 0;
}
