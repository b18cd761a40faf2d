#include "app/Types.h"
#include "bench/scenarios/electrical/AtTheBench.h"
#include "interaction/snapping/SnapField.h"
#include "scenarios/electrical/circuit/CalmirexMeasuringDevice.h"
#include "scenarios/electrical/circuit/Probe.h"
#include "support/electrical/Workshop.h"
#include "support/xr/PersonAtEngine.h"

namespace ESim {
namespace {

/// An installation of `count` nodes below one feeding point: each node feeds the next two, like the branches of a
/// distribution. Returns its scene text.
std::string Installation(int count) {
    std::string text = R"({ "name": "N0", "ENode": { "phase": "L1", "startDistribution": true }, "children": [)";
    std::vector<std::string> nodes;
    for (int i = 1; i < count; ++i) {
        nodes.push_back(fmt::format(R"({{ "name": "N{}", "ENode": {{}}, "children": [)", i));
    }
    const auto feeds = [&](int i) {
        std::string list;
        for (const int child : {2 * i + 1, 2 * i + 2}) {
            if (child >= count) continue;
            list += fmt::format(R"({}{{ "Conductor": {{ "outNode": "/Net/N{}", "calculateResistance": false,
                "resistance": 0.01 }} }})",
                                list.empty() ? "" : ",", child);
        }
        return list + "] }";
    };
    std::string all = "{ \"name\": \"Net\", \"children\": [" + text + feeds(0);
    for (int i = 1; i < count; ++i) all += "," + nodes[static_cast<std::size_t>(i - 1)] + feeds(i);
    return all + "] }";
}

/// CPU seconds of one measurement on an installation: opening and closing the conductor at its feeding point (which
/// spreads power again through every node), the path resistance from its last node to the feed, and the check that
/// the last node lies below the feed.
double MeasurementSeconds(int count) {
    TestEngine test{support::RegisterWorkshop};
    test.Load(Installation(count));
    test.Step();
    ENode& feed = support::At<ENode>("N0");
    ENode& last = support::At<ENode>(fmt::format("N{}", count - 1));
    Conductor& first = *feed.conductorList().front();
    return bench::CpuSeconds(
        [&] {
            first.SwitchConductor(false);
            first.SwitchConductor(true);
            if (last.GetResistanceToNode(&feed) < 0 || !last.CheckCircuitForConnectionUpwards(&feed)) {
                throw Error("The installation is not connected");
            }
        },
        40000 / count, 15);
}

FIGURE(circuit_measure_scaling) {
    bench::Report("circuit_measure_scaling", MeasurementSeconds(2000) / MeasurementSeconds(200), 12);
}

FIGURE(measuring_bench_frame_steps) {
    support::PersonAtEngine person(Orvane::RegisterAllTypes);
    bench::StandAtBench(person, "measuring-bench", 1.8f, 2);
    // The installation tester on, in its loop measurement; the other two instruments with their leads placed.
    auto& tester = support::At<CalmirexMeasuringDevice>("Installation tester");
    tester.startButton();
    tester.SetMeasurement(10);
    const auto place = [](std::string_view lead, std::string_view point) {
        support::At<Tavorin::SnapField>(point).ExtSnapObject(
            *support::ObjectAt(lead).GetComponent<Tavorin::Snappable>());
    };
    place("Voltage tester L1", "Board/Socket L");
    place("Voltage tester L2", "Board/Socket N");
    place("Exercise lead L", "Board/L1 ahead");
    place("Exercise lead N", "Board/N bar");
    place("Installation tester L1", "Board/L2 out");
    place("Installation tester L2", "Board/PE bar");
    person.Wait(2);
    bench::ReportFrame("measuring_bench_frame_steps", person, 0.5);
}

}  // namespace
}  // namespace ESim
