/*
 * Follows touch, grab and release through a simulated hand, from which item is hovered to how a
 * body moves once it is let go. Timing is part of what is checked: the waits and step counts lie
 * on either side of a limit, so changing one can move a test across it. Events are compared as one
 * ordered list, which also shows that nothing extra was raised.
 */
#include "BareHands.h"
#include "interaction/controllers/ControllerOffset.h"
#include "interaction/grab/Grabbable.h"
#include "interaction/grab/InteractionEvents.h"
#include "interaction/teleport/Teleporter.h"

namespace Tavorin {
namespace {

using testing::ElementsAre;
using Grabbing = BareHands;

TEST_F(Grabbing, OnlyAHigherPriorityTakesATouchOverAtOnce) {
    auto& first = AddItem<Interactable>(R"("Interactable": {})");
    MoveHand(right, here);
    // This item lies exactly where the first does, so ten steps without a change show that equal
    // priority does not take the touch over.
    auto& equal = AddItem<Interactable>(R"("Interactable": {})");
    Step(10);
    EXPECT_TRUE(first.IsHovered());
    EXPECT_FALSE(equal.IsHovered());

    // The item is hovered even though it is not interactable: priority alone decides who gets the
    // touch.
    auto& higher = AddItem<Interactable>(R"("Interactable": { "grabPriority": 1, "isInteractable": false })");
    Step();
    EXPECT_FALSE(first.IsHovered());
    EXPECT_TRUE(higher.IsHovered());

    MoveHand(right, Vec3::one, 0);
    // Hover outlasts the contact for a moment: it is still there three steps after the hand left
    // and gone after seven.
    Step(3);
    EXPECT_TRUE(higher.IsHovered());
    Step(4);
    EXPECT_FALSE(higher.IsHovered());
}

TEST_F(Grabbing, APressCountsShortlyBeforeAndAfterTheContact) {
    auto& item = AddItem<Grabbable>(R"("Grabbable": { "grabButton": "Trigger" })");
    // The trigger goes down before the hand arrives. Held for 0.6 seconds it is too old to grab,
    // held for 0.4 it still counts. The release at the end of the loop lets the next case begin
    // with an open hand.
    for (const auto [early, grabs] : {std::pair{0.6, false}, {0.4, true}}) {
        MoveHand(right, Vec3::one, 0);
        Wait(0.2);
        Hold(right, DeviceButton::Trigger);
        Wait(early);
        MoveHand(right, here, 0);
        Step(2);
        EXPECT_EQ(item.IsGrabbed(), grabs) << early;
        Release(right, DeviceButton::Trigger);
    }
    Step(2);
    Press(right, DeviceButton::Grip);
    EXPECT_FALSE(item.IsGrabbed());
    // This is the late case: the hand has been away for two steps when the trigger goes down, and
    // the item is still grabbed.
    MoveHand(right, Vec3::one, 0);
    Step(2);
    Hold(right, DeviceButton::Trigger);
    EXPECT_TRUE(item.IsGrabbed());
}

TEST_F(Grabbing, EitherButtonHoldsAndTheOtherHandTakesOverAfterACompleteRelease) {
    auto& item = AddItem<Grabbable>(R"("Grabbable": {}, "InteractionEvents": {})");
    TakeByHand(*this, here);
    Press(right, DeviceButton::Trigger);
    Wait(1);
    EXPECT_TRUE(item.IsGrabbed());
    EXPECT_TRUE(item.GetComponent<Collider>()->IsTrigger());
    // One pulse in the list means that pressing the second button while holding did not count as a
    // new grab.
    EXPECT_THAT(headset->pulses, ElementsAre(SimulatedHeadset::Pulse{right, 0.5f, 0.025f}));

    MoveHand(left, here);
    Note(item.GetComponent<InteractionEvents>()->OnReleasedEvent, "released");
    Note(item.OnReleasedEvent, "released in the scene");
    Note(item.OnHoverEnd, "hover end");
    Note(HandOf(*this).OnRelease, "right lets go");
    Note(item.OnGrabbed, "grabbed");
    Note(HandOf(*this, left).OnGrab, "left holds");
    Hold(left, DeviceButton::Grip);
    // The right hand's release is finished, listeners on the hand included, before the left hand's
    // grab is reported. A listener that clears state on release therefore cannot wipe what the new
    // grab has set.
    EXPECT_THAT(Heard(), ElementsAre("released", "released in the scene", "hover end", "right lets go", "grabbed",
                                     "left holds"));
    OpenHand(*this, left);
    EXPECT_FALSE(item.GetComponent<Collider>()->IsTrigger());
    // By default the body stays kinematic after a release; the throw in the next test has to
    // switch that off.
    EXPECT_TRUE(item.connectedRigidbody->IsKinematic());
}

TEST_F(Grabbing, AThrowLeavesAtOneAndAHalfTimesTheHandsSpeed) {
    auto& item = AddItem<Grabbable>(R"("Grabbable": { "stayKinematicAfterGrab": false })");
    TakeByHand(*this, here);
    // One metre in 30 frames at 60 frames a second is 2 m/s, and one and a half times that gives
    // the 3 m/s expected below.
    for (int frame = 1; frame <= 30; ++frame) MoveHand(right, here + Vec3::right * (frame / 30.f), 0);
    OpenHand(*this);
    EXPECT_THAT(item.connectedRigidbody->Velocity(), IsNear(Vec3{3, 0, 0}, 0.05));
}

TEST_F(Grabbing, AReleaseEndsTheEaseIn) {
    auto& item = AddItem<Grabbable>(R"("Grabbable": { "useDynamicAttachPoint": false })");
    TakeByHand(*this, here + Vec3::right * 0.04f);
    Wait(0.25);
    // The item was taken 4 cm from its centre and is eased towards the hand. After a quarter of a
    // second it has covered half the way, so the release comes in the middle of the motion.
    EXPECT_NEAR(item.Owner().Position().x, 0.02f, 0.003f);
    EXPECT_TRUE(item.IsEasingIn());
    OpenHand(*this);
    EXPECT_FALSE(item.IsEasingIn());
}

TEST_F(Grabbing, APhysicsGrabLetGoDuringATeleportFallsFreeWithoutBeingFlung) {
    for (const std::string_view type : {"FORCE", "NEWTON"}) {
        SCOPED_TRACE(type);
        // The rig is not moved back between the two passes, so the start is taken relative to it:
        // x is 0 in the first pass and 5 in the second.
        const Vec3 start = ObjectAt("Rig").TransformPoint(here);
        auto& item = AddItem<Grabbable>(fmt::format(R"("Grabbable": {{ "grabType": "{}" }})", type), start);
        TakeByHand(*this, start);
        Wait(0.3);
        // `FORCE` works through a helper object that `NEWTON` does without. After the release it
        // must be gone, not just inactive.
        EXPECT_EQ(bool(FindByName("GrabPoint: Force Grab")), type == "FORCE");
        // The event is raised with true and not with false afterwards, so the hand opens while the
        // teleport still counts as under way.
        Teleporter::OnMove().Raise(true);
        ObjectAt("Rig").SetPosition(ObjectAt("Rig").Position() + Vec3::right * 5);
        Step(2);
        OpenHand(*this);
        EXPECT_FALSE(item.Owner().Parent());
        EXPECT_FALSE(item.connectedRigidbody->IsKinematic());
        EXPECT_THAT(item.Owner().Position(), IsNear(start + Vec3::right * 5, 0.02));
        // The rig jumped 5 metres at once. Taken as hand movement, that would throw the item at
        // hundreds of metres a second.
        EXPECT_LT(item.connectedRigidbody->Velocity().Length(), 0.1f);
        EXPECT_FALSE(FindByName("GrabPoint: Force Grab", Inactive::Include));
        item.Owner().Destroy();
    }
}

TEST_F(Grabbing, AnOverloadedJointOrADisabledHandLetsGo) {
    auto& weak = AddItem<Grabbable>(R"("Grabbable": { "grabType": "FORCE", "jointBreakForce": 50 })");
    TakeByHand(*this, here);
    // The hand jumps a metre away, which pulls the joint far beyond its break force of 50.
    MoveHand(right, Vec3::one, 0);
    Step(5);
    EXPECT_EQ(test.Logged("Joint broke"), 1);
    EXPECT_FALSE(weak.IsGrabbed());

    auto& item = AddItem<Grabbable>(R"("Grabbable": {})", Vec3::up);
    TakeByHand(*this, Vec3::up, left);
    // Switching off the rig switches off the hands below it, and the item must not stay grabbed by
    // a hand that is no longer active.
    ObjectAt("Rig").SetActive(false);
    EXPECT_FALSE(item.IsGrabbed());
}

TEST_F(Grabbing, AGrabbableWithoutABodySaysSo) {
    const auto item = test.Add(R"({ "name": "Ghost", "Grabbable": {} })")->GetComponent<Grabbable>();
    Step();
    EXPECT_THAT(test.TakeErrors(), ElementsAre(testing::HasSubstr("There is no Rigidbody on this Grabbable (Ghost)!")));
    EXPECT_FALSE(item->IsInteractable());
}

TEST_F(Grabbing, TheHandAnchorTakesTheOffsetForItsOwnSidesController) {
    test.Add(R"({ "ControllerOffset": { "hand": "Right", "handAnchor": "Anchor", "waveHandOffset": "Offset" },
                  "children": [{ "name": "Anchor" }, { "name": "Offset", "position": [0, 0, 0.1] }] })");
    // The component is set to the right hand, so reconnecting the left controller must leave the
    // anchor at 0, and the right one moves it to the offset's 0.1.
    for (const auto [side, offset] : {std::pair{left, 0.f}, {right, 0.1f}}) {
        headset->Hand(side).connected = false;
        Step();
        headset->Hand(side).connected = true;
        headset->Hand(side).name = "WVR Controller";
        Step();
        EXPECT_EQ(ObjectAt("Anchor").LocalPosition().z, offset);
    }
    EXPECT_EQ(test.Logged("Found right hand device"), 2);
}

}  // namespace
}  // namespace Tavorin
