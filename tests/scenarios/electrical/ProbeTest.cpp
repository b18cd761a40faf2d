/*
 * Checks how a probe and a measuring point learn of each other when a snap field takes or gives up
 * an object. The scene holds two sockets with a node and a point, a field without either, a probe
 * and a screwdriver that is no probe. Tests snap and release through the fields by object name,
 * then read the probe, the point and the recorded events.
 */
#include "interaction/snapping/SnapField.h"
#include "scenarios/electrical/circuit/Probe.h"
#include "support/electrical/Workshop.h"

namespace ESim {
namespace {

using support::At;
using support::ObjectAt;
using testing::ElementsAre;
using testing::IsEmpty;

class Probes : public testing::Test {
protected:
    Probe& Build() {
        test.Load(R"(
            { "name": "Socket L", "position": [0, 1, 0], "ENode": { "phase": "L1" },
              "BoxCollider": { "size": 0.05, "trigger": true }, "SnapField": { "layerMask": ["*"] },
              "ProbePoint": { "hint": "Hint" }, "children": [{ "name": "Hint", "active": false }] },
            { "name": "Socket N", "position": [1, 1, 0], "ENode": { "phase": "N" },
              "BoxCollider": { "size": 0.05, "trigger": true }, "SnapField": { "layerMask": ["*"] },
              "ProbePoint": { "hint": "Hint" }, "children": [{ "name": "Hint", "active": false }] },
            { "name": "Bare field", "position": [2, 1, 0], "BoxCollider": { "size": 0.05, "trigger": true },
              "SnapField": { "layerMask": ["*"] } },
            { "name": "Tip", "position": [0, 3, 0], "Probe": {}, "Grabbable": {}, "Snappable": {},
              "BoxCollider": { "size": 0.01 }, "RigidBody": { "gravity": false } },
            { "name": "Screwdriver", "position": [0, 3, 3], "Grabbable": {}, "Snappable": {},
              "BoxCollider": { "size": 0.01 }, "RigidBody": { "gravity": false } })");
        test.Step(2);
        return At<Probe>("Tip");
    }
    // Snapping is forced from code rather than by moving the item into the field. The 30 frames
    // let it settle before a test looks at the result.
    void Snap(std::string_view field, std::string_view item) {
        At<Tavorin::SnapField>(field).ExtSnapObject(*ObjectAt(item).GetComponent<Tavorin::Snappable>());
        test.Step(30);
    }
    void Release(std::string_view field) {
        At<Tavorin::SnapField>(field).ExtReleaseObject();
        test.Step();
    }

    // Members are built in the order they are declared, and Build() loads its scene through the
    // engine, so the engine must stay above the probe.
    TestEngine test{support::RegisterWorkshop};
    Probe& probe = Build();
    std::vector<std::string> heard;
};

TEST_F(Probes, ASnappedProbeReportsItsPointsNodeOnceAndAgainOnLeaving) {
    probe.OnProbePlaced.Subscribe(&probe, [&](ENode* node) { heard.push_back("on " + node->Owner().Name()); });
    probe.OnProbeRemoved.Subscribe(&probe, [&](ENode* node) { heard.push_back("off " + node->Owner().Name()); });
    Snap("Socket L", "Tip");
    EXPECT_THAT(heard, ElementsAre("on Socket L"));
    EXPECT_TRUE(probe.IsPlaced());
    EXPECT_TRUE(At<ProbePoint>("Socket L").IsProbePlaced());
    Release("Socket L");
    // The removal event still carries the node, since the handler reads its owner's name, although
    // the probe's own eNode is empty by the time the release returns.
    EXPECT_THAT(heard, ElementsAre("on Socket L", "off Socket L"));
    EXPECT_FALSE(probe.eNode);
    EXPECT_FALSE(probe.IsPlaced());
}

TEST_F(Probes, SomethingThatIsNoProbeChangesNothingOnThePoint) {
    Snap("Socket N", "Screwdriver");
    EXPECT_FALSE(At<ProbePoint>("Socket N").IsProbePlaced());
    EXPECT_FALSE(At<ProbePoint>("Socket N").placedProbe);
}

}  // namespace
}  // namespace ESim
