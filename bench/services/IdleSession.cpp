/*
 * Counts the bytes per second that one client exchanges with a session host once its objects have
 * come to rest. Two peers join the same host and spawn 2,500 boxes each, the first through a wire
 * tap and the second directly, so the tap sees the traffic of the first peer alone.
 */
#include "bench/support/Figures.h"
#include "engine/net/SessionAccess.h"
#include "engine/net/secure/SecureDialer.h"
#include "services/sessions/SessionHost.h"
#include "support/net/TestSession.h"
#include "support/services/TestCertificate.h"
#include "support/services/WireTap.h"

using namespace engine;

/// Both directions on the wire, headers included, for a client that holds half of 5,000 resting objects.
FIGURE(idle_bytes) {
    OpenGate gate;
    const services::Certificate certificate = services::MakeTestCertificate();
    const services::SessionHost host({certificate.pem, certificate.keyPem}, gate);
    services::WireTap tap(host.Port());

    TestSession session;
    session.AddFile("box.jsonc", R"({ "NetworkObject": {}, "NetworkTransform": {} })");
    // Holds each step of the session's clock back until real time reaches it. The start is taken
    // once, when the lambda is made, so all its calls share one time line.
    const auto runInRealTime = [&, start = std::chrono::steady_clock::now()](double seconds) {
        for (const double end = session.clock->Now() + seconds; session.clock->Now() < end; session.Step())
            std::this_thread::sleep_until(start + std::chrono::duration<double>(session.clock->Now()));
    };
    for (const uint16_t port : {tap.Port(), host.Port()}) {
        TestPeer& peer = session.AddPeer();
        Service<SessionAccess>().dialer =
            std::make_shared<SecureDialer>(SecureDialer::Options{"127.0.0.1", port, certificate.pem});
        for (const Task<bool> started = peer.Start(); !started.IsDone();) runInRealTime(0.1);
        for (int i = 0; i < 2500; ++i) peer.Spawn("box");
    }
    runInRealTime(2);

    constexpr double seconds = 6;
    // Drops the count so far, which holds the joining and the spawning.
    tap.Take();
    runInRealTime(seconds);
    const size_t bytes = tap.Take().bytesOnWire;
    session.peers[0].Use();
    // 2 times 2,500: the first peer must also have received what the second one spawned.
    if (FindAll<NetworkObject>().size() != 5000) throw Error("The client does not have all objects");
    bench::Report("idle_bytes_per_second", double(bytes) / seconds, 200);
}
