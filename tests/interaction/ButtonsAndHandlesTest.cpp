/*
 * Drives buttons, drawers, valves and knobs with a simulated fingertip or hand, and checks their
 * positions, angles and events. Both fixture names stand for the same class and merely group the
 * tests in the report. Many expectations depend on the path and not just on the last position, so
 * the order of the moves within a test matters.
 */
#include "BareHands.h"
#include "interaction/buttons/Pressable.h"
#include "interaction/buttons/VRButton.h"
#include "interaction/handles/KinematicPullable.h"
#include "interaction/handles/RotarySwitch.h"

namespace Tavorin {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Buttons = BareHands;
using Handles = BareHands;

TEST_F(Buttons, APushButtonHasHysteresisAndIgnoresFingersFromBehind) {
    const auto button = test.Add(R"({ "position": [0, 1, 1], "layer": "Interactable", "BoxCollider": { "size": 0.04 },
        "Pressable": { "pressDepth": 0.1, "layerMask": ["*"], "onlyUseIndexFinger": true } })")
                            ->GetComponent<Pressable>();
    // The box reaches 2 cm from its centre and the fingertip has a radius of 1 cm, so they meet at
    // 3 cm; 2.9 cm makes them overlap by a millimetre.
    const Vec3 touching = here - Vec3::forward * 0.029f;
    MoveFingertip(*this, touching - Vec3::forward * 0.01f, 0);
    MoveFingertip(*this, touching, 0);
    // With a press depth of 0.1 the button goes down between 0.094 and 0.096 and comes up between
    // 0.09 and 0.084. The depth 0.09 counts as pressed only because 0.096 came before it, so the
    // pairs cannot be reordered.
    for (const auto [depth, pressed] : {std::pair{0.094f, false}, {0.096f, true}, {0.09f, true}, {0.084f, false}}) {
        MoveFingertip(*this, touching + Vec3::forward * depth, 0.5);
        EXPECT_EQ(button->IsButtonPressed(), pressed) << depth;
    }
    MoveFingertip(*this, here + Vec3::up, 0);
    Wait(0.4);
    EXPECT_EQ(button->Owner().Position(), here);

    // The finger now starts 2.5 cm beyond the centre, already touching the far face, and moves
    // further away from the front. The button must not follow it.
    MoveFingertip(*this, here + Vec3::forward * 0.025f, 0);
    MoveFingertip(*this, here + Vec3::forward * 0.13f, 0.5);
    EXPECT_EQ(button->Owner().Position(), here);
}

TEST_F(Buttons, AFlatButtonRearmsAfterATenthOfItsTravelAndKeepsItsDisabledColour) {
    const auto button = test.Add(R"({ "position": [0, 1, 1], "SpriteRenderer": { "size": 0.2 },
        "VRButton": { "indexFingerOnly": true, "disabledColor": "red" } })")
                            ->GetComponent<VRButton>();
    Note(button->OnClick, "click");
    // The extra centimetre is the fingertip's radius, so `gap` runs from its surface to the
    // button's plane, and a negative gap is past the plane.
    const auto holdAt = [&](float gap) { MoveFingertip(*this, here - Vec3::forward * (gap + 0.01f), 0); };
    holdAt(0);
    EXPECT_THAT(Heard(), IsEmpty()) << "It did not come from the front";
    // The gaps are 0.149, -0.001, 0.004 and -0.001. The first crossing clicks; backing off by 4 mm
    // is too little to rearm the button, so the second crossing is silent.
    for (const float gap : {0.15f, 0.f, 0.005f, 0.f}) holdAt(gap - 0.001f);
    EXPECT_THAT(Heard(), ElementsAre("click"));
    for (const float gap : {0.02f, -0.001f}) holdAt(gap);
    EXPECT_THAT(Heard(), ElementsAre("click"));

    button->SetIsInteractable(false);
    holdAt(1);
    Wait(0.3);
    EXPECT_EQ(button->GetComponent<SpriteRenderer>()->color, Color::red);
    EXPECT_EQ(button->CurrentButtonHeight(), 0);
}

TEST_F(Handles, ADrawerReportsAnEndOnlyOnArrivingFromBetween) {
    auto& drawer = AddItem<KinematicPullable>(R"("rotation": [0, 90, 0], "KinematicPullable": {})");
    Note(drawer.OnMinDistanceReached, "shut");
    Note(drawer.OnMaxDistanceReached, "open");
    // The arrival that counts is 1.5, which comes from 0.5. The first 1 has no stop in between
    // before it, and the last finds the drawer already open.
    for (const float distance : {1.f, 0.5f, 1.5f, 1.f}) drawer.SetDistance(distance);
    EXPECT_THAT(Heard(), ElementsAre("open"));
    EXPECT_THAT(drawer.Owner().Position(), IsNear(here + Vec3::left, 1e-4));

    // Nothing moves the drawer after the release, so `shut` can only come from its own motion
    // during the wait.
    drawer.SetDistance(0.2f);
    drawer.OnRelease();
    Wait(1);
    EXPECT_THAT(Heard(), ElementsAre("shut"));
}

TEST_F(Handles, ARotatableSpringsFasterAndFasterAndLocksAtItsUpperLimit) {
    auto& valve = AddItem<Rotatable>(
        R"("Rotatable": { "useLimits": true, "upperLimit": 90, "useSpring": true, "lockOnUpperLimit": true })");
    Note(valve.OnLowerThresholdReached, "past half");
    Note(valve.OnUpperThresholdReached, "below half");
    Note(valve.OnUpperLimitReached, "upper");
    Note(valve.OnLowerLimitReached, "lower");
    // Points 5 cm from the valve's centre, so a hand that moves from `rim(0)` to `rim(30)` turns
    // the valve by 30 degrees.
    const auto rim = [](float angle) { return here + Quat::Euler(0, 0, angle) * Vec3::right * 0.05f; };
    TakeByHand(*this, rim(0));
    MoveHand(right, rim(30));
    OpenHand(*this);
    // The spring takes back 1/6 of a degree at first and 1/3 in the next step, which leaves about
    // 29.83 and then 29.5.
    EXPECT_NEAR(valve.TotalTurnedAngle(), 30 - 1 / 6., 0.02);
    Step();
    EXPECT_NEAR(valve.TotalTurnedAngle(), 30 - 1 / 6. - 1 / 3., 0.02);
    Wait(1);

    TakeByHand(*this, rim(0));
    // The hand overshoots to 120 and returns to 60, but the valve stays at its limit of 90 because
    // arriving there locked it. The `lower` heard first comes from the spring during the wait
    // above.
    for (const float angle : {60, 120, 60}) MoveHand(right, rim(angle));
    EXPECT_EQ(valve.TotalTurnedAngle(), 90);
    EXPECT_THAT(Heard(), ElementsAre("lower", "past half", "upper"));
}

TEST_F(Handles, ARotatableSetToALimitOrBlockedStaysThere) {
    auto& valve = AddItem<Rotatable>(R"("Rotatable": { "useLimits": true, "upperLimit": 90, "useSpring": true })");
    valve.BlockUpperArea(true);
    TakeByHand(*this, here + Vec3::right * 0.05f);
    MoveHand(right, here + Vec3::up * 0.05f);
    // The hand asks for 90 degrees, but the blocked upper area stops the valve at 45, half of its
    // range.
    EXPECT_NEAR(valve.Owner().EulerAngles().z, 45, 0.1);
    MoveHand(right, here + Vec3{0.05f, 0.02f, 0});
    // The hand has gone back to about 22 degrees and not let go, yet the valve goes to 90 and
    // stays there against both hand and spring.
    valve.SetToLimit(true);
    Wait(1);
    EXPECT_EQ(valve.TotalTurnedAngle(), 90);
}

TEST_F(Handles, AKnobIgnoresStepsThatItDoesNotHave) {
    auto& knob = AddItem<RotarySwitch>(R"("RotarySwitch": { "startStepId": 7, "ungrabOnFlip": true })");
    Note(knob.steps[1].onFlip, "off");
    for (const int id : {-1, 2}) {
        knob.SetCurrentStepId(id);
        knob.SetToStep(id);
    }
    EXPECT_EQ(knob.CurrentStepId(), 0);

    TakeByHand(*this, here);
    knob.SetToStep(1);
    EXPECT_THAT(Heard(), IsEmpty());
    // A turn of 20 degrees is nearer to the step at 30 than to the one at 0, so the knob flips and
    // snaps to 30. The flip also ends the grab, as `ungrabOnFlip` asks.
    PlaceHand(right, {here, Quat::Euler(0, 0, 20)});
    EXPECT_THAT(Heard(), ElementsAre("off"));
    EXPECT_FALSE(knob.IsGrabbed());
    EXPECT_EQ(knob.TotalTurnedAngle(), 30);
}

TEST_F(Handles, AClickTurnsAKnobOneStepOnAndFromTheLastBackToTheFirst) {
    auto& knob = AddItem<RotarySwitch>(
        R"("RotarySwitch": { "steps": [{ "name": "A" }, { "name": "B", "angle": 30 }, { "name": "C", "angle": 60 }] })");
    Note(knob.steps[2].onFlip, "C");
    Note(knob.steps[0].onFlip, "A");
    for (int click = 0; click < 3; ++click) {
        Notify::MouseDown(knob.Owner());
        Notify::MouseUp(knob.Owner());
    }
    // The clicks lead from A to B, to C and back to A. B has no listener, so two names are heard
    // for three clicks.
    EXPECT_THAT(Heard(), ElementsAre("C", "A"));
    EXPECT_EQ(knob.CurrentStepId(), 0);
    // The remainder is compared because the way from the last step to the first may add a full
    // turn to the total.
    EXPECT_EQ(std::fmod(knob.TotalTurnedAngle(), 360.f), 0) << "Back at the first step's angle";
    Notify::MouseUp(knob.Owner());
    EXPECT_EQ(knob.CurrentStepId(), 0) << "A release without a press is no click";
}

}  // namespace
}  // namespace Tavorin
