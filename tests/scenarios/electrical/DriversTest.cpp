/*
 * Checks the tools that turn terminal screws: a screwdriver worked by the stick or by a mouse
 * click, and a drill that turns by itself while held at a screw. The tests place a tool so that
 * its tip, 0.05 ahead of it, is in or out of a screw's reach, and then follow the screw's total
 * rotation. That runs from 0 when tight to 720 at the loose end, and a fresh screw starts loose.
 */
#include "Wiring.h"
#include "interaction/grab/Grabbable.h"
#include "interaction/teleport/Teleporter.h"
#include "scenarios/electrical/tools/Drivers.h"

namespace Electrical {
namespace {

using Tavorin::right;

/// A terminal whose screw sits 1 m ahead at hand height, with an end in it so that tools may turn the screw.
class Drivers : public Bench {
protected:
    ScrewBehaviour& ReadyScrew(Vec3 at = {0, 1, 1}) {
        // The counter goes up first and the terminal below uses the same number, so a test can ask
        // for several screws without names clashing.
        WireController& wire = AddWire(fmt::format("Wire {}", ++wires), at + Vec3{0, -0.3f, 0});
        WireScrewedPoint& point = AddTerminal(fmt::format("T{}", wires), at - Vec3{0, 0.02f, 0});
        Insert(wire.OneEnd(), point);
        return ScrewOf(point);
    }
    // The component comes with its JSON quotes, because it is pasted in as a key. It must name the
    // same component as Tool, since the lookup's result is dereferenced unchecked.
    template <class Tool>
    Tool& AddTool(std::string_view component, Vec3 at) {
        const auto object =
            test.Add(fmt::format(R"({{ "name": "Tool", "layer": "Interactable", "position": [{}, {}, {}],
            "Grabbable": {{ "useDynamicAttachPoint": true }}, "BoxCollider": {{ "size": 0.03 }},
            "RigidBody": {{ "gravity": false }}, {}: {{ "driverPoint": "Tip" }},
            "children": [{{ "name": "Tip", "position": [0, 0, 0.05] }}] }})",
                                 at.x, at.y, at.z, component));
        Step();
        return *object->GetComponent<Tool>();
    }

    int wires = 0;
};

TEST_F(Drivers, TheScrewdriverTurnsTheScrewAtItsTipByTheSweepOfTheStick) {
    ScrewBehaviour& screw = ReadyScrew();
    screw.RotateScrew(-360);  // The middle of its travel.
    // The tip stands at z 0.99, 0.01 from the screw at z 1, which is just the limit of the
    // exclusive reach.
    Screwdriver& driver = AddTool<Screwdriver>(R"("Screwdriver")", {0, 1, 0.94f});
    std::vector<float> turns;
    driver.OnScrewdriverRotation.Subscribe(&driver, [&](float angle) { turns.push_back(angle); });
    TakeByHand(*this, {0, 1, 0.94f});
    const auto teleporter = ObjectAt("Rig/Right/Teleporter").GetComponent<Tavorin::Teleporter>();
    EXPECT_FALSE(teleporter->Enabled()) << "The stick turns the screw instead";
    ASSERT_EQ(driver.CurrentScrew().Get(), nullptr) << "Out of reach until moved";

    // Now the tip is at z 1.0001, practically on the screw.
    MoveHand(right, {0, 1, 0.95f + 0.0001f});
    // This first stick position only gives the angle from which the sweep is measured, so the
    // rotation to compare with is read after it.
    PushStick(right, {1, 0});
    Step();
    EXPECT_EQ(driver.CurrentScrew().Get(), &screw);
    const float before = screw.TotalRotation();
    PushStick(right, {0, 1});
    Step();
    EXPECT_NEAR(screw.TotalRotation() - before, 90, 0.5f) << "A quarter circle counter-clockwise loosens";

    // From about 450, a turn of 720 would overshoot; the screw stops at 720. The reported turns
    // are then cleared to leave only those of the blocked sweep.
    screw.RotateScrew(720);
    turns.clear();
    PushStick(right, {-1, 0});
    Step();
    EXPECT_EQ(screw.TotalRotation(), 720) << "Blocked at the loose end";
    EXPECT_TRUE(std::ranges::all_of(turns, [](float turn) { return turn == 0; })) << "and no turn is reported";
    // Back from left to up is a quarter circle clockwise: 720 - 90 = 630.
    PushStick(right, {0, 1});
    Step();
    EXPECT_NEAR(screw.TotalRotation(), 630, 0.5f) << "The other way tightens";

    OpenHand(*this);
    Step();
    EXPECT_TRUE(teleporter->Enabled()) << "The hand that held it teleports again";
}

TEST_F(Drivers, AtTheDeskAClickWithTheScrewdriverTurnsTheScrewUnderTheMouseToItsOtherEnd) {
    ScrewBehaviour& screw = ReadyScrew({0, 1.6f, 1});  // Before the eyes.
    const Vec3 head = screw.Owner().Position();
    // Gives the mouse something to hit: a small sphere on the screw layer at the screw's own
    // position.
    test.Add(fmt::format(R"({{ "name": "Head", "layer": "Screw", "position": [{}, {}, {}],
        "SphereCollider": {{ "radius": 0.004 }} }})",
                         head.x, head.y, head.z));
    // Off to the side on purpose, because at the desk the pointer chooses the screw and not the
    // tool's tip.
    Screwdriver& driver = AddTool<Screwdriver>(R"("Screwdriver")", {0.3f, 1, 0.9f});
    ASSERT_FALSE(screw.IsTightlyScrewed());

    PointAt(head + Vec3{0.05f, 0, 0});
    driver.UseTool();
    Wait(0.5);
    EXPECT_FALSE(screw.IsTightlyScrewed()) << "Beside the screw";
    PointAt(head);
    driver.UseTool();
    Wait(0.5);
    EXPECT_TRUE(screw.IsTightlyScrewed());
    // 1 means stopped at the tight end, 2 stopped at the loose end.
    EXPECT_EQ(screw.IsRotationBlocked(), 1);
    driver.UseTool();
    Wait(0.5);
    EXPECT_EQ(screw.IsRotationBlocked(), 2) << "The next click loosens it again";
}

TEST_F(Drivers, TheNearestScrewInReachIsChosen) {
    ScrewBehaviour &near = ReadyScrew({0, 1, 1}), &far = ReadyScrew({0.5f, 1, 1});
    const Vec3 at = near.Owner().Position();
    // 0.0099 and 0.0101 lie on either side of the reach of 0.01.
    EXPECT_EQ(NearestScrew(at + Vec3{0, 0, 0.0099f}), &near);
    EXPECT_EQ(NearestScrew(at + Vec3{0, 0, 0.0101f}), nullptr) << "The reach is exclusive";
    EXPECT_EQ(NearestScrew(far.Owner().Position() + Vec3{0.005f, 0, 0}), &far);
}

TEST_F(Drivers, AHeldDrillRunsTheAutomaticTurnThenPausesAndReverses) {
    ScrewBehaviour& screw = ReadyScrew();
    // At z 0.95 the tip is right on the screw, so grabbing the drill is enough to start it and no
    // trigger is pressed.
    ElectricDrillController& drill = AddTool<ElectricDrillController>(R"("ElectricDrillController")", {0, 1, 0.95f});
    TakeByHand(*this, {0, 1, 0.95f});
    Step();
    EXPECT_TRUE(screw.ScrewIsCurrentlyRotating() && drill.IsDrilling());
    Wait(0.35);
    EXPECT_TRUE(screw.IsTightlyScrewed());
    EXPECT_EQ(screw.TotalRotation(), 0);
    // Long enough to cover the pause at the tight end and the beginning of the turn back.
    Wait(0.3);
    EXPECT_FALSE(screw.IsTightlyScrewed()) << "Held on, it loosens it again";
}

}  // namespace
}  // namespace Electrical
