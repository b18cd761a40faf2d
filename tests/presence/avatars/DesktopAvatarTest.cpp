/*
 * Tests a desktop player's avatar, whose movement, reaching arm and flight look come from
 * AvatarDesktopAnimationController. EvaluateMovement is checked on its own with plain values,
 * without an engine. The DesktopAvatar fixture wires the controller to its templates and loads a
 * model, after which the tests start and release the arm IK, switch flight mode or bend the beam,
 * and run the engine to let the blends pass. The remaining tests follow the reach target's events
 * with a fake mouse and load the avatar template as a whole.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/ik/ArmIK.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/render/renderers/SkinnedMeshRenderer.h"
#include "interaction/grab/BaseGrabbable.h"
#include "presence/avatars/AvatarRig.h"
#include "presence/avatars/DesktopArm.h"
#include "presence/avatars/DesktopAvatar.h"
#include "presence/avatars/InteractionBeam.h"
#include "support/presence/avatars/AvatarFixture.h"

namespace Orvane {
namespace {

using Controller = AvatarDesktopAnimationController;
using Flags = Controller::PlayerAnimationNetworkStruct;

TEST(DesktopMovement, FlagsFollowSpeedKeysAndCrouching) {
    // The direction values differ from anything the cases supply, so a kept direction can be told
    // from a newly computed one.
    const Flags last{.Horizontal = 0.3f, .Vertical = -1};
    struct Case {
        const char* what;
        Controller::Movement movement;
        bool idle, walking, running, crouching, jumping, falling;
    } cases[] = {
        {"still", {.speed = 0}, true, false, false, false, false, false},
        {"walking", {.speed = 2, .verticalAxis = 1}, false, true, false, false, false, false},
        {"running", {.speed = 5, .verticalAxis = 1, .shiftHeld = true}, false, false, true, false, false, false},
        {"crouch-walking with shift",
         {.speed = 1, .verticalAxis = 1, .shiftHeld = true, .crouching = true},
         false,
         false,
         false,
         true,
         false,
         false},
        {"crouching still", {.speed = 0, .crouching = true}, true, false, false, true, false, false},
        {"moved but no keys", {.speed = 1}, true, false, false, false, false, false},
        {"editing", {.defaultMode = false, .speed = 2, .verticalAxis = 1}, true, false, false, false, false, false},
        {"rising at 5", {.speed = 1, .verticalSpeed = 5}, true, false, false, false, false, false},
        {"rising at 5.01", {.speed = 1, .verticalSpeed = 5.01f}, true, false, false, false, true, false},
        {"falling at 10", {.speed = 1, .verticalSpeed = -10}, true, false, false, false, false, false},
        {"falling at 10.01", {.speed = 1, .verticalSpeed = -10.01f}, true, false, false, false, false, true},
    };
    // Idle depends on the direction keys as well as speed: moving at 1 with no key pressed is
    // still idle, and so is any movement outside the default mode. Crouching overrides both
    // walking and running, even with shift held. The vertical limits are exclusive, so 5 is not
    // yet a jump and 5.01 is, while falling starts beyond -10. Jumping and falling can be set
    // together with idle.
    for (const Case& each : cases) {
        const Flags flags = Controller::EvaluateMovement(each.movement, last);
        EXPECT_EQ(flags.IsIdle, each.idle) << each.what;
        EXPECT_EQ(flags.IsWalking, each.walking) << each.what;
        EXPECT_EQ(flags.IsRunning, each.running) << each.what;
        EXPECT_EQ(flags.IsCrouching, each.crouching) << each.what;
        EXPECT_EQ(flags.IsJumping, each.jumping) << each.what;
        EXPECT_EQ(flags.IsFalling, each.falling) << each.what;
        if (each.idle) EXPECT_EQ(flags.Horizontal, 0.3f) << each.what;  // Idle keeps the last direction.
    }
}

/// Another desktop player, seen on this peer.
class DesktopAvatar : public AvatarTest {
protected:
    // The inactive Templates branch holds the sphere, the beam and a shoulder-to-hand chain with
    // joint limits, from which the controller equips a loaded model. The tests then look at what
    // it made, such as interactionVisualsInstance, not at the template itself.
    DesktopAvatar() {
        player = engine.Add(R"({ "name": "Player", "TestAvatarOwner": {}, "children": [
            { "name": "Head", "position": [0, 1.6, 0] }, { "name": "Label" },
            { "name": "IK Target", "position": [0.3, 1.2, 0.5], "DesktopAvatarIKTarget": {} },
            { "name": "IK Hand Target", "HandTargetPositioner": {} },
            { "name": "Trail", "TrailRenderer": {} },
            { "name": "Templates", "active": false, "children": [
                { "name": "Sphere", "position": [0.1, 0, 0.1], "SphereCollider": { "radius": 0.7, "trigger": true } },
                { "name": "Visuals", "position": [0, 0.05, 0], "LineRenderer": {}, "InteractionBeam": {} },
                { "name": "Shoulder", "RotationLimitSpline": { "axis": [0, 1, 0], "spline": 60 }, "children": [
                    { "name": "Arm", "RotationLimitSpline": { "axis": [0, 1, 0], "spline": 100 }, "children": [
                        { "name": "ForeArm", "RotationLimitHinge": { "axis": [0, 0, 1], "min": 0, "max": 150 },
                          "children": [{ "name": "Hand", "RotationLimitPolygonal": { "axis": [0, 1, 0] } }] }] }] } ] },
            { "name": "Avatar", "AvatarManager": {}, "AvatarToPlayerRig": {}, "AvatarDesktopAnimationController": {} } ] })");
        const auto avatar = player->FindChild("Avatar");
        manager = avatar->GetComponent<AvatarManager>();
        animation = avatar->GetComponent<Controller>();
        const auto rig = manager->avatarToPlayerRig;
        rig->head = player->FindChild("Head");
        rig->prefabRoot = player;
        rig->avatarInfoLabel = player->FindChild("Label");
        player->FindChild("IK Hand Target")->GetComponent<HandTargetPositioner>()->target =
            player->FindChild("IK Target");
        // The controller's references are set before the load below, because the arm, limits and
        // beam are expected to be ready once a model has arrived.
        animation->ikProjectionSphere = player->FindDescendant("Sphere")->GetComponent<SphereCollider>();
        animation->interactionVisuals = player->FindDescendant("Visuals");
        animation->trail = player->FindChild("Trail");
        // An empty material is enough, since the flight test compares which material is in use and
        // not how it looks.
        animation->flightCamHeadMaterial = std::make_shared<Material>();
        animation->rightShoulder = player->FindDescendant("Shoulder");
        // Every test of this fixture starts with amara's model loaded, so animator bones, arm IK
        // and beam can be used right away.
        Await(manager->LoadAvatar(std::string(amara)));
    }

    Ref<SceneObject> player;
    Ref<AvatarManager> manager;
    Ref<Controller> animation;
};

TEST_F(DesktopAvatar, AGrabBlendsTheArmInWithTheBeamAndAReleaseBlendsItOut) {
    ASSERT_TRUE(animation->armIK);
    // At rest the arm belongs entirely to the animation: the IK has no weight and the beam is
    // hidden.
    EXPECT_EQ(animation->armIK->IKPositionWeight, 0);
    EXPECT_FALSE(animation->interactionVisualsInstance->ActiveSelf());

    animation->EnableGrabIK();
    // Long enough for a blend from nothing to finish, so the weights below must be exactly 1.
    engine.Run(0.1 + 0.55);
    EXPECT_EQ(animation->armIK->IKPositionWeight, 1);
    EXPECT_EQ(animation->armIK->IKRotationWeight, 1);
    // The shoulder limit has to blend in along with the arm, or the IK could twist the shoulder
    // past its range.
    EXPECT_EQ(animation->shoulderLimitEnforcer->limitStrength, 1);
    EXPECT_TRUE(animation->interactionVisualsInstance->ActiveInHierarchy());
    // The hand reaches the goal on the sphere round the chest, in the direction of the target.
    const Vec3 goal = player->FindChild("IK Hand Target")->Position();
    EXPECT_THAT(animation->hand->Position(), IsNear(goal, 0.04f));  // As near as the limits allow.

    animation->ResetIKTarget();
    engine.Run(0.3);
    animation->EnablePointIK();  // Before the release has eased out.
    // Pointing begins 0.3 seconds into the release, from a partly faded weight. It must take over
    // from the release and settle at 0.9, lower than a grab's 1.
    engine.Run(0.65);
    EXPECT_FLOAT_EQ(animation->armIK->IKPositionWeight, 0.9f);
    animation->ResetIKTarget();
    engine.Run(0.65);
    // A release that is left to finish ends at exactly 0 and hides the beam again.
    EXPECT_EQ(animation->armIK->IKPositionWeight, 0);
    EXPECT_FALSE(animation->interactionVisualsInstance->ActiveSelf());
}

TEST_F(DesktopAvatar, FlyingShowsAHeadWithATrailAndLandingRestoresTheBody) {
    const auto head = animation->head;
    // Kept so that landing can be checked against the very same material object.
    const Shared<Material> normal = animation->renderer->materials.at(0);
    animation->SwitchFlightMode(true);
    animation->SwitchFlightMode(true);  // Twice must not lose the normal look.
    // A zero scale collapses everything under the armature. Landing has to undo both halves of the
    // change: the scale goes back to one and the head back under the neck.
    EXPECT_EQ(animation->armature->LocalScale(), Vec3::zero);
    EXPECT_EQ(animation->trail->Parent().Get(), head.Get());
    EXPECT_TRUE(animation->trail->ActiveSelf());
    EXPECT_EQ(animation->renderer->materials.at(0), animation->flightCamHeadMaterial);

    animation->SwitchFlightMode(false);
    EXPECT_EQ(animation->armature->LocalScale(), Vec3::one);
    EXPECT_EQ(head->Parent()->Name(), "Neck");
    EXPECT_EQ(animation->renderer->materials.at(0), normal);
    EXPECT_FALSE(animation->trail->ActiveSelf());

    // Changing avatar in flight keeps the trail.
    animation->SwitchFlightMode(true);
    // At this point the trail hangs on the head of the model that is about to be replaced. It has
    // to be moved off first, because destroying an object takes its children with it.
    Await(manager->LoadAvatar(std::string(jonas)));
    engine.Step();
    ASSERT_TRUE(animation->trail);
    // The trail must not be inside the new model either, where the next change of avatar would put
    // it at risk again.
    EXPECT_FALSE(animation->trail->IsInside(*manager->currentLoadedAvatar));
}

TEST_F(DesktopAvatar, TheBeamCurvesFromHandToTargetAndStraightensAtRest) {
    const auto beam = animation->beam;
    ASSERT_TRUE(beam);
    // The beam is shown by a grab, so one is started before its curve is read.
    animation->EnableGrabIK();
    engine.Run(0.2);
    // Pushes the middle of the curve a metre above the hand, to give it a clear bend. The ends
    // must stay on hand and target regardless.
    beam->intermediateTargetPosition = beam->Owner().Position() + Vec3{0, 1, 0};
    engine.Step();
    // A reference and not a copy, so the checks after the long run read the line as it is by then.
    const auto& points = beam->lineRenderer->points;
    ASSERT_EQ(points.size(), 20u);
    EXPECT_THAT(points.front(), IsNear(beam->Owner().Position(), 1e-4f));
    EXPECT_THAT(points.back(), IsNear(beam->target->Position(), 1e-4f));
    // With nothing disturbing it, the middle point eases back to halfway between hand and target,
    // which makes the curve a straight line.
    engine.Run(3);
    const Vec3 mid = (beam->Owner().Position() + beam->target->Position()) * 0.5f;
    EXPECT_THAT(beam->intermediateTargetPosition, IsNear(mid, 0.01f));
    // Twenty points make 19 intervals, so point 10 of a straight, evenly spaced line lies 10/19 of
    // the way along.
    EXPECT_THAT(points[10], IsNear(Lerp(points.front(), points.back(), 10.f / 19), 0.01f));

    // The second call comes 0.2 seconds after the first and asks for the opposite colour. The
    // final colour must be that of the last call, hoverColor.
    beam->SetColor(true);
    engine.Run(0.2);
    beam->SetColor(false);
    engine.Run(0.6);
    EXPECT_EQ(beam->lineRenderer->OwnMaterial()->GetColor(property::emission), beam->hoverColor);
}

}  // namespace
}  // namespace Orvane

namespace Orvane {
namespace {

/// A mouse that touches and holds what it is told to.
class TestMouse : public Tavorin::TOV_Controller {
public:
    static void Describe(Type<TestMouse>& type) { type.Base<Tavorin::TOV_Controller>(); }
    // All inputs read as zero or empty. The test drives the reach target by writing the touched
    // and grabbed fields directly.
    Vec3 Velocity() const override { return {}; }
    Vec3 AngularVelocity() const override { return {}; }
    Vec2 GetAxis() const override { return {}; }
    float TriggerValue() const override { return 0; }
    float GripValue() const override { return 0; }
    bool isRight() const override { return true; }
};

TEST_F(AvatarTest, TheReachTargetTellsWhenATouchBeginsTurnsIntoAGrabAndEnds) {
    // Registers the type so that the JSON below can create the component by its name.
    engine.Use().Get<Registry>().Add<TestMouse>();
    const auto mouse =
        engine.Add(R"({ "name": "Mouse", "position": [1, 1, 1], "TestMouse": {} })")->GetComponent<TestMouse>();
    const auto thing =
        engine.Add(R"({ "name": "Thing", "BaseGrabbable": {} })")->GetComponent<Tavorin::BaseGrabbable>();
    // The target starts at the origin and the mouse stands at (1, 1, 1), which leaves a distance
    // over which its easing can be seen.
    const auto target = engine.Add(R"({ "name": "IK Target", "DesktopAvatarIKTarget": { "followSpeed": 2 } })")
                            ->GetComponent<DesktopAvatarIKTarget>();
    target->targetToFollow = mouse->Owner();
    target->controller = mouse;
    // The three events write to one list, so their order is checked as well as their number.
    std::vector<std::string> heard;
    target->targetAcquired.Subscribe([&] { heard.push_back("acquired"); });
    target->targetGrabbed.Subscribe([&] { heard.push_back("grabbed"); });
    target->targetLost.Subscribe([&] { heard.push_back("lost"); });

    mouse->SetEnabled(false);  // Its own steps would forget a touch without contact.
    // Sets contact and hold anew before every step, so each step of the target sees exactly the
    // state asked for.
    const auto frames = [&](int count, bool touching, bool holding) {
        for (int i = 0; i < count; ++i) {
            mouse->touchedInteractable = touching ? Ref<Tavorin::Interactable>(thing) : nullptr;
            mouse->grabbedBaseGrabbable = holding ? thing : nullptr;
            engine.Step();
        }
    };
    // A frame without contact comes first, and it must not raise any event.
    frames(1, false, false);
    frames(30, true, false);
    // After these steps the target is past halfway but has not arrived, so it neither jumps nor
    // lags far behind.
    EXPECT_GT(target->Owner().Position().x, 0.5f);  // Eases towards the mouse.
    EXPECT_LT(target->Owner().Position().x, 1);
    frames(2, true, true);
    // Ending a grab while contact remains counts as acquiring the target again, not as losing it.
    frames(2, true, false);  // Let go while still touching.
    frames(1, false, false);
    // Events mark changes and not frames: 30 touching frames give one acquired, the hold gives
    // grabbed, letting go gives acquired, and the end of contact gives lost.
    EXPECT_THAT(heard, testing::ElementsAre("acquired", "grabbed", "acquired", "lost"));
}

// Unlike the fixture above, nothing is assigned by hand here. The player has just the named
// children, and the template's own setup has to find them.
TEST_F(AvatarTest, TheAvatarTemplateAnimatesADesktopPlayer) {
    const auto player = engine.Add(R"({ "name": "Player", "TestAvatarOwner": {}, "children": [
        { "name": "Head", "position": [0, 1.6, 0] }, { "name": "Left hand" }, { "name": "Right hand" },
        { "name": "Player info" }, { "name": "Player info collider" }, { "name": "Voice visualizer" },
        { "name": "Speaker" }, { "template": "avatars/avatar", "name": "Avatar" } ] })");
    const auto manager = player->FindDescendant("Model")->GetComponent<AvatarManager>();
    Await(manager->LoadAvatar(std::string(jonas)));
    const auto animation = manager->Owner().GetComponent<AvatarDesktopAnimationController>();
    ASSERT_TRUE(animation->animator);
    EXPECT_TRUE(animation->animator->Controller());
    EXPECT_TRUE(animation->beam);
    EXPECT_TRUE(animation->handLimitEnforcer);
    // The label could only reach the model's head if the template connected its rig to this
    // player.
    EXPECT_EQ(player->FindDescendant("Player info")->Parent()->Name(), "HeadTop_End");

    // Walking forward swings the legs.
    const auto leg = manager->currentLoadedAvatar->FindDescendant("LeftUpLeg");
    // The flags are set straight on the animator, standing in for the movement that would
    // otherwise produce them. Idle has to be cleared as well as walking set.
    animation->animator->SetBool("IsIdle", false);
    animation->animator->SetBool("IsWalking", true);
    engine.Run(0.4);
    // Two samples 0.4 seconds apart fall at different points of the stride, so a leg that really
    // walks has turned by more than 5 between them.
    const Quat first = leg->LocalRotation();
    engine.Run(0.4);
    EXPECT_GT(Angle(first, leg->LocalRotation()), 5);
}

}  // namespace
}  // namespace Orvane
