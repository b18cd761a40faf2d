/*
 * Plays a person in a headset who holds a box by the right hand and keeps a button down to delete
 * it. The fixture builds the scene, lets the hand take the box and counts the OnForwardDelete
 * events, so each test begins with the box held. The tests then press and wait, some let go early,
 * and they read the count and the progress ring.
 */
#include "engine/xr/Xr.h"
#include "interaction/grab/Grabbable.h"
#include "support/interaction/Interacting.h"
#include "support/xr/PersonAtEngine.h"
#include "workspace/editmode/RegisterEditMode.h"
#include "workspace/objects/Deletable.h"

namespace Orvane {
namespace {

using namespace support;
constexpr HandSide right = HandSide::Right;

constexpr std::string_view ringOnTheHand = R"("DeleteHandler": { "Canvas": "Ring", "progressCircle": "Ring:ui.Image" },
    "children": [{ "name": "Ring", "active": false, "Box": {}, "ui.Image": {} }])";
/// Elsewhere in the scene, as a workspace brings it, for whichever hand holds.
constexpr std::string_view ringThatFollows = R"("name": "Ring holder", "children": [
    { "name": "Ring", "position": [0, 0.1, 0], "children": [{ "name": "Canvas", "active": false, "Box": {}, "ui.Image": {} }],
      "DeleteHandler": { "Canvas": "Canvas", "progressCircle": "Canvas:ui.Image", "followsHolder": true } }])";

/// Someone in a headset who holds a box by its right hand, with the progress ring on that hand.
class HoldToDelete : public testing::Test, public PersonAtEngine {
protected:
    static constexpr Vec3 here{0, 1, 1};

    // Takes the box in hand as its last step. The ring text decides the layout of the scene:
    // ringOnTheHand goes inside the hand object as further members, other text becomes an object
    // of its own at the end.
    explicit HoldToDelete(std::string_view ring = ringOnTheHand)
        : PersonAtEngine([](Registry& registry) {
              RegisterUpToInteraction(registry);
              Quendral::Orvane::RegisterEditMode(registry);
          }) {
        Time::SetPhysicsStep(1.f / 60);
        Xr::Start();
        const bool onHand = ring == ringOnTheHand;
        // Doubled braces are literal ones to fmt; the two single pairs are the places for the
        // ring, and one of them is always left empty.
        test.Load(fmt::format(R"(
            {{ "name": "Rig", "tag": "PlayerOrigin", "layer": "Ignore Raycast", "children": [
              {{ "name": "Head", "tag": "MainCamera", "Camera": {{}}, "TrackedPose": {{}} }},
              {{ "name": "Right", "tag": "Hand", "TrackedPose": {{ "source": "RightHand" }},
                "TOV_XR_Controller": {{ "isRightHand": true }},
                "SphereCollider": {{ "radius": 0.02, "trigger": true }}, "RigidBody": {{ "kinematic": true }} {} }} ] }},
            {{ "name": "Box", "layer": "Interactable", "position": [0, 1, 1], "BoxCollider": {{ "size": 0.1 }},
              "RigidBody": {{ "gravity": false }}, "Grabbable": {{}}, "Deletable": {{}} }} {})",
                              onHand ? fmt::format(", {}", ring) : "", onHand ? "" : fmt::format(", {{ {} }}", ring)));
        Step(2);
        box = FindFirst<Deletable>();
        box->OnForwardDelete.Subscribe(box.Get(), [this] { ++deletions; });
        TakeByHand(*this, here);
    }

    bool RingShown() { return FindFirst<DeleteHandler>()->Canvas->ActiveSelf(); }

    Ref<Deletable> box;
    int deletions = 0;
};

TEST_F(HoldToDelete, TheButtonHeldForThreeSecondsLetsGoAndForwardsTheDeletion) {
    Hold(right, DeviceButton::Primary);
    Wait(2.9);
    EXPECT_TRUE(RingShown());
    Release(right, DeviceButton::Primary);
    Wait(0.1);
    EXPECT_FALSE(RingShown());
    EXPECT_EQ(deletions, 0);

    // The next hold starts again from nothing.
    Hold(right, DeviceButton::Primary);
    // With the earlier 2.9 s carried over, the deletion would come within these 2.5 s. Instead it
    // comes by 2.5 + 0.6 = 3.1 s of the new hold.
    Wait(2.5);
    EXPECT_EQ(deletions, 0);
    Wait(0.6);
    EXPECT_EQ(deletions, 1);
    EXPECT_FALSE(box->GetComponent<Tavorin::Grabbable>()->IsGrabbed());
    EXPECT_FALSE(RingShown());
}

TEST_F(HoldToDelete, LettingGoOfTheObjectCancelsTheHold) {
    Hold(right, DeviceButton::Primary);
    Wait(1);
    OpenHand(*this);
    // The button stays down for 4 s in all, past the three needed, but the box left the hand after
    // one.
    Wait(3);
    EXPECT_EQ(deletions, 0);
    EXPECT_FALSE(RingShown());
}

class HoldToDeleteWithAFollowingRing : public HoldToDelete {
protected:
    HoldToDeleteWithAFollowingRing() : HoldToDelete(ringThatFollows) {}
};

TEST_F(HoldToDeleteWithAFollowingRing, TheRingGoesToTheHoldingHandAndFills) {
    Hold(right, DeviceButton::Primary);
    Wait(1.5);
    const Ref<DeleteHandler> ring = FindFirst<DeleteHandler>();
    EXPECT_TRUE(RingShown());
    EXPECT_EQ(ring->Owner().Parent(), FindByName("Rig/Right"));
    // The local offset of 0.1 set in the scene has to survive the change of parent.
    EXPECT_NEAR(ring->Owner().LocalPosition().y, 0.1f, 1e-5f);
    // 1.5 s out of 3 s fills half the circle.
    EXPECT_NEAR(ring->progressCircle->fillAmount, 0.5f, 0.05f);
    Wait(1.6);
    EXPECT_EQ(deletions, 1);
    EXPECT_FALSE(RingShown());
}

}  // namespace
}  // namespace Orvane
