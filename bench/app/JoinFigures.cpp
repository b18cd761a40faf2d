#include "app/Types.h"
#include "bench/support/Figures.h"
#include "support/sync/TestHost.h"

namespace Orvane {
namespace {

/// The playground's stations of shared things, which a colleague and the user try together.
constexpr const char* stations[] = {"switchboard",   "dispenser",  "network-sockets",
                                    "traffic-light", "ball-table", "quiz"};

/// The joiner's own frames, from connecting until its objects are bound, in a room with that many copies of the
/// playground's shared stations.
double JoinSeconds(int copies) {
    std::string room = "{}";
    for (int copy = 0; copy < copies; ++copy) {
        for (int i = 0; i < int(std::size(stations)); ++i) {
            room += fmt::format(R"(, {{ "template": "rooms/playground/shared/{}", "position": [{}, 0, {}] }})",
                                stations[i], i * 3, copy * 3);
        }
    }
    TestHost host(room, 1, RegisterAllTypes);
    host.Enter();
    TestPeer& joiner = host.Arrive();
    joiner.frozen = true;
    const Task<bool> joining = joiner.Start();
    double seconds = 0;
    while (!joining.IsDone()) {
        host.Step();
        const double start = bench::ThreadSeconds();
        joiner.Use().Step();
        seconds += bench::ThreadSeconds() - start;
    }
    return seconds;
}

double BestJoinSeconds(int copies) {
    double best = infinity;
    for (int round = 0; round < 5; ++round) best = std::min(best, JoinSeconds(copies));
    return best;
}

/// Ten times the shared things, against once.
FIGURE(shared_join_scaling) {
    bench::Report("shared_join_scaling", BestJoinSeconds(20) / BestJoinSeconds(2), 12);
}

}  // namespace
}  // namespace Orvane
