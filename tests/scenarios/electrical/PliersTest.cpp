/*
 * Puts a clipping tool in the right hand beside one end of a wire and checks what each trigger
 * press does to that end, to the jaws and to the clip event. The fixture adds the tool to the
 * shared bench, and the test steps the engine after each action, because the results are read from
 * the frames that follow.
 */
#include "Wiring.h"
#include "scenarios/electrical/tools/Pliers.h"

namespace Electrical {
namespace {

using Tavorin::right;
using End = WireEndController::WireEndState;

class Pliers : public Bench {
protected:
    // The jaws sit 0.1 ahead of the tool at z 1, which puts their trigger sphere at z 1.1, the
    // point where the test adds the wire. Moving one means moving the other.
    ClippingTool& AddStripper() {
        const auto object = test.Add(R"({ "name": "Stripper", "layer": "Interactable", "position": [0, 1, 1],
            "Grabbable": { "useDynamicAttachPoint": true }, "BoxCollider": { "size": 0.03 }, "RigidBody": { "gravity": false },
            "ClippingTool": { "clippingPoint": "Jaws", "leftHandle": "Left", "rightHandle": "Right" },
            "children": [{ "name": "Left" }, { "name": "Right" },
              { "name": "Jaws", "active": false, "position": [0, 0, 0.1], "ChangeWireEnd": { "changeToState": 1 },
                "SphereCollider": { "radius": 0.015, "trigger": true } }] })");
        Step();
        return *object->GetComponent<ClippingTool>();
    }
};

TEST_F(Pliers, ATriggerPressStripsTheEndBetweenTheJawsOnceAndTheJawsCloseWithTheTrigger) {
    WireController& wire = AddWire("Wire", {0, 1, 1.1f});
    ClippingTool& stripper = AddStripper();
    int clips = 0;
    stripper.OnClipWire.Subscribe(&stripper, [&] { ++clips; });
    TakeByHand(*this, {0, 1, 1});
    Step();
    EXPECT_NEAR(Angle(stripper.leftHandle->LocalRotation(), Quat()), 15, 0.1) << "Open at trigger 0";

    Press(right, DeviceButton::Trigger);
    Step(2);
    EXPECT_EQ(wire.OneEnd()->EndState(), End::Clipped);
    EXPECT_EQ(clips, 1);
    EXPECT_FALSE(stripper.clippingPoint->ActiveSelf()) << "The jaws are live for the press and the next frame only";

    Press(right, DeviceButton::Trigger);
    Step(2);
    EXPECT_EQ(wire.OneEnd()->EndState(), End::Clipped) << "A stripped end stays stripped";
    // The event follows the press, not a change of the wire: the end was already clipped, yet the
    // count rises from 1 to 2.
    EXPECT_EQ(clips, 2);

    OpenHand(*this);
    Step();
    Press(right, DeviceButton::Trigger);
    Step(2);
    EXPECT_EQ(clips, 2) << "The hand that let go no longer uses it";
    stripper.FullyCloseTool();
    EXPECT_NEAR(Angle(stripper.leftHandle->LocalRotation(), Quat()), 0, 0.01);
}

}  // namespace
}  // namespace Electrical
