/*
 * Measures a frame in which 100 state machines keep checking and none leaves its state. The scene
 * is built as one list of JSON objects, the room first and then the machines, whose checks refer
 * to objects of that room by path. After a run to settle, the CPU time of an engine step is
 * reported in reference steps.
 */
#include "app/Types.h"
#include "bench/support/Figures.h"
#include "bench/support/ReferenceStep.h"
#include "engine/fsm/StateMachine.h"
#include "engine/scene/Search.h"
#include "support/scene/TestEngine.h"

namespace Fsm::Actions {
namespace {

using namespace engine;

/// Ten checks over the checks station of the state-machine room. Half of them hold, so that each frame also asks
/// whether all the Required ones do; none fires.
constexpr std::string_view checks = R"(
    {"FlipSwitchCheck": {"flipSwitchObject": "/Room/Stations/Checks/Switch", "condition": "SwitchIsDown"}},
    {"PressableCheck": {"pressableObject": "/Room/Stations/Checks/Button A/Cap", "condition": "IsNotPressed"}},
    {"PressableCheck": {"pressableObject": "/Room/Stations/Checks/Button B/Cap", "condition": "IsNotPressed"}},
    {"SnapFieldCheck": {"snapFieldObject": "/Room/Stations/Checks/Socket/Field", "condition": "NoSnappableInSnapField"}},
    {"GrabbableCheck": {"grabbableObject": "/Room/Stations/Activation/Cube", "condition": "NotGrabbed"}},
    {"SnappableCheck": {"snappableObject": "/Room/Stations/Checks/Plug", "condition": "SnappableSnapped"}},
    {"PositionCheck": {"gameObjectA": "/Room/Stations/Activation/Cube", "gameObjectB": "/Room/Stations/Activation/Marker",
                       "compare": "Vector3", "tolerance": 0.001}},
    {"GrabbableCheck": {"grabbableObject": "/Room/Stations/Triggers/Cube", "condition": "Grabbed"}},
    {"PressableCheck": {"pressableObject": "/Room/Stations/Together/Left button/Cap", "condition": "IsPressed"}},
    {"FlipSwitchCheck": {"flipSwitchObject": "/Room/Stations/Setters/Switch box/Switch", "condition": "SwitchIsDown"}})";

FIGURE(fsm_idle_steps) {
    TestEngine engine(Orvane::RegisterAllTypes);
    // The name must stay "Room", because the paths in `checks` begin with it.
    std::string scene = R"({ "template": "rooms/state-machines/state-machines", "name": "Room" })";
    for (int i = 0; i < 100; ++i) {
        // Doubled braces come out of the formatting as single ones, while the text of `checks`
        // goes in as an argument and keeps its own. With ten checks each, the machines hold 1,000.
        scene += fmt::format(R"(, {{ "name": "Machine {}", "StateMachine": {{ "states": [
            {{ "name": "Watching", "actions": [{}], "transitions": {{ "Finished": "Done" }} }}, {{ "name": "Done" }}] }} }})",
                             i, checks);
    }
    engine.Load(scene);
    engine.Run(2);
    const double withMachines = bench::CpuSeconds([&] { engine.Step(); }, 20, 30);
    // A machine in "Done" has no actions left and would make the frame look cheaper. One machine
    // stands for the rest, as they differ only in name.
    if (FindByName("Machine 0")->GetComponent<fsm::StateMachine>()->ActiveStateName() != "Watching")
        throw Error("a machine of the figure has left its state");
    bench::Report("fsm_idle_steps", withMachines / bench::ReferenceStepSeconds(), 0.2);
}

}  // namespace
}  // namespace Fsm::Actions
