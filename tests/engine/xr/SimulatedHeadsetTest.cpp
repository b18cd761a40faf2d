/*
 * Tests VR without a headset: a simulated person moves head and hands to points in the world, or
 * steers them with mouse and keyboard, and the tracked scene objects and device states must
 * follow. The rig is moved and turned by 90 degrees, so a mix-up of world and tracking space shows
 * in the numbers. Poses reach the scene only after Xr::Start, with which each test begins once its
 * headset is in place.
 */
#include "engine/input/Input.h"
#include "engine/input/Register.h"
#include "engine/render/Camera.h"
#include "engine/render/Register.h"
#include "engine/xr/Register.h"
#include "engine/xr/SteeredHeadset.h"
#include "engine/xr/TrackedPose.h"
#include "engine/xr/Xr.h"
#include "support/xr/PersonAtEngine.h"

namespace engine {
namespace {

class SimulatedVr : public testing::Test {
protected:
    SimulatedVr() {
        person.test.Load(R"({ "name": "Rig", "position": [5, 1, 0], "rotation": [0, 90, 0], "children": [
            { "name": "Head", "TrackedPose": {}, "Camera": {} },
            { "name": "Left", "TrackedPose": { "source": "LeftHand" } },
            { "name": "Right", "TrackedPose": { "source": "RightHand" } }] })");
    }

    support::PersonAtEngine person{[](Registry& registry) {
        RegisterRender(registry);
        RegisterInput(registry);
        RegisterXr(registry);
    }};
};

TEST_F(SimulatedVr, HandsReachWorldPointsWithTheVelocityOfTheirMovement) {
    Xr::Start();
    person.MoveHand(HandSide::Left, {6, 2, 0});
    // One metre in half a second is 2 m/s along the world's x, which is z in the space of the rig
    // turned by 90 degrees. Turning from the rig's 90 degrees back to 0 in that time gives -pi/2 /
    // 0.5 = -pi radians per second.
    person.PlaceHand(HandSide::Left, {{7, 2, 0}, Quat::Euler(0, 0, 0)}, 0.5);
    EXPECT_THAT(FindByName("Left")->Position(), IsNear(Vec3{7, 2, 0}, 1e-4));
    EXPECT_THAT(Xr::Hand(HandSide::Left).State().velocity, IsNear(Vec3{0, 0, 2}, 0.01));
    EXPECT_THAT(Xr::Hand(HandSide::Left).State().angularVelocity, IsNear(Vec3{0, -pi, 0}, 0.05));
}

TEST_F(SimulatedVr, RotationOnlyTrackingHoldsThePosition) {
    Xr::Start();
    person.MoveHead({5, 2.5f, 0});
    FindByName("Head")->GetComponent<TrackedPose>()->tracking = TrackedPose::Tracking::RotationOnly;
    person.MoveHead({6, 2, 1});
    // The person's real head is at (6, 2, 1), so this looks straight along -z, although the object
    // stays where it was held.
    person.LookAt({6, 2, -3});
    EXPECT_THAT(FindByName("Head")->Position(), IsNear(Vec3{5, 2.5f, 0}, 1e-4));
    EXPECT_THAT(FindByName("Head")->Forward(), IsNear(Vec3::back, 1e-4));
}

TEST_F(SimulatedVr, TheMouseSteersHeadAndHandAndItsClickIsOnlyTheTrigger) {
    person.Use().Provide<Headset>(std::make_shared<SteeredHeadset>());
    Xr::Start();
    const Ref<SceneObject> head = FindByName("Head"), right = FindByName("Right");
    person.Hold(MouseButton::Right);
    // These 450 pixels turn the view from the rig's +x to -z, so a second of walking forward
    // changes z alone. The height is the rig's 1 m plus 1.65 m.
    person.MoveMouseBy({450, 0});
    person.Release(MouseButton::Right);
    person.Press(Key::W, 1);
    EXPECT_THAT(head->Position(), IsNear(Vec3{5, 2.65f, -1.2f}, 0.03));

    const Vec3 direction = Vec3{0.3f, 0.2f, -1}.Normalized(), target = head->Position() + direction * 1.25f;
    person.PointAt(target);
    EXPECT_LT(Angle(right->Forward(), target - right->Position()), 0.1f);
    // With a panel 3 m away under the mouse the ray meets it there, not at the hand's own reach.
    Service<PointedDistance>().along = [](const Ray&) { return std::optional(3.f); };
    person.Step(2);
    const Vec3 panel = Camera::Main()->ScreenPointToRay(Input::MousePosition()).PointAt(3);
    EXPECT_LT(Angle(right->Forward(), panel - right->Position()), 0.1f);
    person.Scroll(-8);
    // Here the hand's place is checked and not its aim: after scrolling it must still lie on the
    // line from the head through the target.
    EXPECT_LT(Angle(right->Position() - head->Position(), direction), 0.1f);

    // Shift gives the click to the left hand. The right trigger must stay up, and the application
    // must not see a mouse click besides.
    person.Hold(Key::LeftShift);
    person.Hold(MouseButton::Left);
    EXPECT_TRUE(Xr::Hand(HandSide::Left).Held(DeviceButton::Trigger));
    EXPECT_FALSE(Xr::Hand(HandSide::Right).Held(DeviceButton::Trigger) || Input::MouseDown());
}

}  // namespace
}  // namespace engine
