/*
 * Times how the cost of joining a shared room grows with the number of objects in it. A host
 * enters a room filled with three kinds of networked objects, a second peer joins, and only the
 * CPU time of the joiner's own steps is added up.
 */
#include "bench/support/Figures.h"
#include "support/sync/TestHost.h"

namespace Orvane {
namespace {

/// The joiner's own frames, from connecting until its objects are bound.
double JoinSeconds(int objects) {
    constexpr const char* kinds[] = {R"({"RigidBody": {"kinematic": true}, "OrvaneNetworkTransform": {}})",
                                     R"({"OrvaneNetworkInt": {"value": 1}})", R"({"OrvaneNetworkActiveState": {}})"};
    std::string room = "{}";
    // The list already holds an empty object, so each addition can start with its comma.
    for (int i = 0; i < objects; ++i) room.append(",").append(kinds[i % 3]);
    TestHost host(room);
    host.Enter();
    TestPeer& joiner = host.Arrive();
    joiner.frozen = true;
    const Task<bool> joining = joiner.Start();
    double seconds = 0;
    while (!joining.IsDone()) {
        // The rest of the session advances outside the timed stretch.
        host.Step();
        const double start = bench::ThreadSeconds();
        joiner.Use().Step();
        seconds += bench::ThreadSeconds() - start;
    }
    return seconds;
}

// The least of seven rounds is the one that other load on the machine disturbed least.
double BestJoinSeconds(int objects) {
    double best = infinity;
    for (int round = 0; round < 7; ++round) best = std::min(best, JoinSeconds(objects));
    return best;
}

// Ten times the objects: a cost in proportion gives a ratio near 10, a quadratic one near 100.
FIGURE(shared_join_scaling) {
    bench::Report("shared_join_scaling", BestJoinSeconds(2000) / BestJoinSeconds(200), 12);
}

}  // namespace
}  // namespace Orvane
