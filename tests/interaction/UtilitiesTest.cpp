/*
 * Checks small scene helpers in a running scene: the delayed return of dropped objects, zones that
 * make a hand point, the gem of a teleport spot and a toggle that swaps two images. Their effects
 * come with time, so the tests wait past a delay or a blend before reading the result.
 */
#include "BareHands.h"
#include "engine/anim/Animator.h"
#include "interaction/controllers/GestureController.h"
#include "interaction/grab/Grabbable.h"
#include "interaction/movement/ToggleSpriteSwapper.h"
#include "interaction/utilities/SceneUtilities.h"

namespace Tavorin {
namespace {

using Utilities = BareHands;

TEST_F(Utilities, PickingADroppedObjectUpCancelsItsReturn) {
    auto& item = AddItem<Grabbable>(R"("Grabbable": {}, "ReturnToStartPosition": {})");
    test.Add(R"({ "tag": "Reset", "BoxCollider": { "trigger": true } })");
    item.Owner().SetPosition(Vec3::zero);
    Wait(1);
    TakeByHand(*this, Vec3::zero);
    MoveHand(right, Vec3::up);
    OpenHand(*this);
    // With the second before the grab this makes more than the 2 seconds after which a dropped
    // object returns, so a countdown still running would show.
    Wait(3);
    EXPECT_THAT(item.Owner().Position(), IsNear(Vec3::up, 1e-3));

    item.Owner().SetPosition(Vec3::zero);
    // The return falls between 1.9 and 2.1 seconds after the drop.
    Wait(1.9);
    EXPECT_EQ(item.Owner().Position(), Vec3::zero);
    Wait(0.2);
    EXPECT_EQ(item.Owner().Position(), here);
}

TEST_F(Utilities, AHandPointsInsideAZoneAndRelaxesOutside) {
    const auto animator = test.Add(R"({ "template": "people/hand" })")->GetComponent<Animator>();
    ObjectAt("Right").AddComponent<GestureController>()->animator = animator;
    test.Add(R"({ "template": "interaction/point-zone", "position": [0, 1, 1] })");
    MoveHand(right, here, 0);
    Wait(0.6);
    EXPECT_EQ(animator->GetFloat("Point"), 1);

    MoveHand(right, Vec3::up, 0);
    Hold(right, DeviceButton::Grip);
    Wait(0.7);
    // The three weights add up to 1: with pointing gone, the held grip and the idle pose have half
    // each.
    EXPECT_EQ(animator->GetFloat("Point"), 0);
    EXPECT_EQ(animator->GetFloat("Grab"), 0.5f);
    EXPECT_EQ(animator->GetFloat("Idle"), 0.5f);
}

TEST_F(Utilities, AZoneNoticesThatWhatStaysInsideBecameAHand) {
    const auto animator = test.Add(R"({ "template": "people/hand" })")->GetComponent<Animator>();
    test.Add(R"({ "template": "interaction/point-zone", "position": [0, 1, 1] })");
    MoveHand(right, here, 0);
    Wait(0.3);
    // The collider is already inside and does not enter again, so the zone has to look anew at
    // what stays in it.
    ObjectAt("Right").AddComponent<GestureController>()->animator = animator;
    Wait(0.6);
    EXPECT_EQ(animator->GetFloat("Point"), 1);
    // A hand that the collider inside is handed to.
    const auto other = test.Add(R"({ "template": "people/hand" })")->GetComponent<Animator>();
    ObjectAt("Right").GetComponent<GestureController>()->Remove();
    const Ref<SceneObject> wrist = test.Add(R"({ "name": "Wrist" })");
    wrist->AddComponent<GestureController>()->animator = other;
    Wait(0.3);
    // Keeping the world pose leaves the collider where it is; only its parent changes, and the
    // zone must find the hand there.
    ObjectAt("Right").SetParent(wrist, Keep::WorldPose);
    Wait(0.6);
    EXPECT_EQ(other->GetFloat("Point"), 1);
}

TEST_F(Utilities, AnAttractorBobsAndHidesFromNearby) {
    test.Add(R"({ "template": "interaction/teleport-spot", "position": [0, 1, 3] })");
    Wait(1);
    const float height = ObjectAt("Gem").Position().y;
    Wait(1);
    EXPECT_GT(std::abs(ObjectAt("Gem").Position().y - height), 0.02f);
    EXPECT_TRUE(At<Renderer>("Gem").Enabled());
    // This puts the head 1.4 from the spot, near enough to hide the gem.
    MoveHead({0, 1, 1.6f});
    EXPECT_FALSE(At<Renderer>("Gem").Enabled());
}

TEST_F(Utilities, AToggleGoesOnFromTheStateThatWasSet) {
    // The object carries two toggles. The qualified name picks the one with the two states, which
    // is also what At<Toggle> means inside this namespace.
    test.Add(
        R"({ "name": "Switch", "Toggle": {}, "ToggleSpriteSwapper": { "enabledSprite": "On", "disabledSprite": "Off" },
                  "Tavorin.Toggle": { "stateA": [{ "call": "ToggleSpriteSwapper.OnValueChanged", "with": true }],
                                      "stateB": [{ "call": "ToggleSpriteSwapper.OnValueChanged", "with": false }] },
                  "children": [{ "name": "On", "Image": {} }, { "name": "Off", "Image": {} }] })");
    EXPECT_FALSE(At<ui::Image>("On").Enabled());
    At<Toggle>("Switch").SetStateA();
    EXPECT_TRUE(At<ui::Image>("On").Enabled());
    EXPECT_FALSE(At<ui::Image>("Off").Enabled());
    // State A was set by a call, not by toggling, and the next toggle must still lead to B.
    At<Toggle>("Switch").DoToggle();
    EXPECT_TRUE(At<ui::Image>("Off").Enabled());
}

}  // namespace
}  // namespace Tavorin
