#include "app/Types.h"
#include "bench/scenarios/electrical/AtTheBench.h"
#include "interaction/snapping/SnapField.h"
#include "scenarios/electrical/circuit/CalmirexMeasuringDevice.h"
#include "scenarios/electrical/circuit/Probe.h"
#include "support/electrical/Workshop.h"
#include "support/xr/PersonAtEngine.h"

namespace ESim {
namespace {

/// An installation of `count` nodes: a feeding point whose one conductor (the main switch) leads to a tree in which
/// each node feeds the next two, like the branches of a distribution. Returns its scene text.
std::string Installation(int count) {
    const auto feeds = [&](int i) {
        std::string list;
        for (const int child : i == 0 ? std::vector{1} : std::vector{2 * i, 2 * i + 1}) {
            if (child >= count) continue;
            list += fmt::format(R"({}{{ "Conductor": {{ "outNode": "/Net/N{}", "calculateResistance": false,
                "resistance": 0.01 }} }})",
                                list.empty() ? "" : ",", child);
        }
        return list + "] }";
    };
    std::string all = R"({ "name": "Net", "children": [{ "name": "N0", "ENode": { "phase": "L1",
        "startDistribution": true }, "children": [)" +
                      feeds(0);
    for (int i = 1; i < count; ++i)
        all += fmt::format(R"(,{{ "name": "N{}", "ENode": {{}}, "children": [)", i) + feeds(i);
    return all + "] }";
}

/// One measurement on an installation: opening and closing its main switch (which spreads power again through every
/// node), the path resistance from its last node to the feed, and the check that the last node lies below the feed.
class Measurement {
public:
    explicit Measurement(int count) {
        test.Load(Installation(count));
        test.Step();
        feed = &support::At<ENode>("N0");
        last = &support::At<ENode>(fmt::format("N{}", count - 1));
        mainSwitch = feed->conductorList().front().Get();
    }

    /// CPU seconds of one measurement. A trainee measures now and then, between frames that have filled the caches
    /// with other things, so the call starts with the installation out of the caches. (Repeated warm, the large one
    /// would measure the caches instead: its nodes no longer fit the core's own cache, the small one's do.)
    double Seconds() {
        test.Use();
        Evict();
        const double start = bench::ThreadSeconds();
        mainSwitch->SwitchConductor(false);
        mainSwitch->SwitchConductor(true);
        if (last->GetResistanceToNode(feed) < 0 || !last->CheckCircuitForConnectionUpwards(feed)) {
            throw Error("The installation is not connected");
        }
        return bench::ThreadSeconds() - start;
    }

private:
    /// Reads more memory than the last-level cache holds.
    static void Evict() {
        static std::vector<std::uint64_t> other(64 << 17);  // 64 MiB
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < other.size(); i += 8) sum += other[i]++;
        sink = sum;
    }
    static inline volatile std::uint64_t sink = 0;

    TestEngine test{support::RegisterWorkshop};
    ENode* feed = nullptr;
    ENode* last = nullptr;
    Conductor* mainSwitch = nullptr;
};

/// The middle of the values.
double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::ranges::nth_element(values, middle);
    return *middle;
}

FIGURE(circuit_measure_scaling) {
    // The two installations take turns, so that whatever else the machine does weighs on both alike, and each is
    // represented by its median. (The best of each would favour the small one on a busy machine: a short run more
    // often escapes being disturbed than a run ten times as long.)
    Measurement small(200), large(2000);
    std::vector<double> smallTimes, largeTimes;
    for (int round = 0; round < 301; ++round) {
        smallTimes.push_back(small.Seconds());
        largeTimes.push_back(large.Seconds());
    }
    bench::Report("circuit_measure_scaling", Median(largeTimes) / Median(smallTimes), 12);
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
