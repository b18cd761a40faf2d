/*
 * Measures the cabinet check alone and a whole headset frame at a wired bench. CheckSeconds builds
 * a check with loose cable meshes and a known share of wrong and missing connections; its time at
 * two sizes shows how the cost grows. The second figure loads the workshop room through
 * StandAtBench, adds terminals and wires to it, and reports the frame through ReportFrame. Both
 * throw if the scene did not reach the state to be measured, so that a cheap empty run does not
 * pass for a good figure.
 */
#include "app/Types.h"
#include "bench/scenarios/electrical/AtTheBench.h"
#include "engine/scene/content/Template.h"
#include "engine/xr/Xr.h"
#include "scenarios/electrical/tools/ScrewBehaviour.h"
#include "scenarios/electrical/wiring/CableMeshes.h"
#include "scenarios/electrical/wiring/WireTerminals.h"
#include "support/electrical/Workshop.h"
#include "support/xr/PersonAtEngine.h"

namespace Electrical {
namespace {

/// CPU seconds of one cabinet check (the verdict, the wrong and the missing ones) with `count` expected connections,
/// each laid by a wire, every tenth to a wrong terminal.
double CheckSeconds(int count) {
    TestEngine test{support::RegisterWorkshop};
    test.Load(
        R"({ "name": "Check", "CorrectCableingStateManager": {} }, { "template": "rooms/wiring-bench/wire-black", "name": "Wire" },
        { "name": "Meshes" })");
    test.Step();
    auto& check = support::At<CorrectCableingStateManager>("Check");
    auto& wire = support::At<WireController>("Wire");
    std::vector<Ref<CableMeshController>> meshes;
    // Meshes 2i and 2i + 1 are the two ends of connection i.
    for (int i = 0; i < 2 * count; ++i) {
        meshes.push_back(test.Add(R"({ "CableMeshController": {} })")->GetComponent<CableMeshController>());
    }
    // Every tenth wire leads to the terminal of the next connection, which stays unlaid; every tenth from the fifth
    // is missing. Laid meshes are shown, the others hidden.
    for (int i = 0; i < count; ++i) {
        check.correctConnectionsEasy.emplace_back(meshes[2 * i], meshes[2 * i + 1],
                                                  WireController::WIRECOLOR::DarkBlue);
        meshes[2 * i]->Owner().SetActive(false);
        meshes[2 * i + 1]->Owner().SetActive(false);
    }
    // For i = 10 the wire runs from mesh 20 to mesh 23, the far end of connection 11, and 11 and
    // 15 are skipped. A count of 100 thus lays 80 wires, ten of them wrong. The count must not end
    // in 1: with 91, i = 90 would ask for mesh 183 of 182.
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 1 || i % 10 == 5) continue;
        const int other = i % 10 == 0 ? 2 * i + 3 : 2 * i + 1;
        meshes[2 * i]->Owner().SetActive(true);
        meshes[other]->Owner().SetActive(true);
        // One wire object stands for all connections; only the pair of meshes differs.
        check.AddConnection(meshes[2 * i].Get(), meshes[other].Get(), wire);
    }
    int wrong = 0;
    // The number after the lambda shrinks as the cabinet grows, 20 for 100 connections and 2 for
    // 1000, and stays at least 1 for counts above 2000.
    const double seconds = bench::CpuSeconds(
        [&] {
            check.TestCorrectness();
            std::vector<CorrectCableingStateManager::Connection> colored;
            wrong += static_cast<int>(check.GetWrongConnections(colored).size() + check.GetMissingConnections().size());
        },
        std::max(1, 2000 / count), 15);
    if (wrong == 0) throw Error("The check found nothing wrong");
    return seconds;
}

// Ten times the connections would cost 10 times as much if the check were linear and 100 times if
// it were quadratic; the limit of 12 leaves room only for the first.
FIGURE(wiring_check_scaling) {
    bench::Report("wiring_check_scaling", CheckSeconds(1000) / CheckSeconds(100), 12);
}

FIGURE(wiring_bench_frame_steps) {
    support::PersonAtEngine person(Orvane::RegisterAllTypes);
    bench::StandAtBench(person, "wiring-bench", 1.4f, 1);
    // 400 terminals in ten rows on a second plate; 100 wires laid across them, shown as 200 cable meshes.
    const auto plate = SceneObject::Create("Plate");
    plate->SetPosition({0, 1, 3});
    const auto terminal = LoadAsset<Template>("rooms/wiring-bench/terminal");
    std::vector<Ref<SceneObject>> terminals;
    // Forty terminals to a row, 1 cm apart, with 6 cm between rows: number 57 is in column 17 of
    // row 1, at x = 0.17 - 0.2 = -0.03 and y = 1.06.
    for (int i = 0; i < 400; ++i) {
        terminals.push_back(
            Instantiate(terminal, {.parent = plate, .pose = Pose{{(i % 40) * 0.01f - 0.2f, (i / 40) * 0.06f + 1, 3}}}));
    }
    person.Wait(0.5);
    auto& check = support::At<CorrectCableingStateManager>("Bench/Wiring/Check");
    const auto wireTemplate = LoadAsset<Template>("rooms/wiring-bench/wire-black");
    // Wire i joins terminals 2i and 2i + 1, so the wires fill the first 200 terminals, five rows,
    // and the other 200 stay free.
    for (int i = 0; i < 100; ++i) {
        const auto wire = Instantiate(wireTemplate, {.pose = Pose{{0, 0.95f, 1.9f}}})->GetComponent<WireController>();
        const auto a = terminals[2 * i]->GetComponent<CableMeshHandler>();
        const auto b = terminals[2 * i + 1]->GetComponent<CableMeshHandler>();
        a->cableMesh->SetActive(true);
        b->cableMesh->SetActive(true);
        wire->DisableVisuals();
        check.AddConnection(a->cableMesh->GetComponent<CableMeshController>().Get(),
                            b->cableMesh->GetComponent<CableMeshController>().Get(), *wire);
        for (const auto& t : {terminals[2 * i], terminals[2 * i + 1]}) {
            t->GetComponent<WireScrewedPoint>()->screw->SetEnabled(true);
        }
    }
    person.Wait(1);
    // The count must be exactly 100, so this also fails if the room brings connections of its own.
    if (check.CurrentConnections().size() != 100) throw Error("The wires are not laid");
    bench::ReportFrame("wiring_bench_frame_steps", person, 0.5);
}

}  // namespace
}  // namespace Electrical
