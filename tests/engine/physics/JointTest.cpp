/*
 * Loads jointed bodies with forces and checks that the joints hold, give way, stop at limits and
 * spring back. Scenes come from JSON, and PushFor alternates a force with a physics step so that
 * the load lasts for a chosen time. Poses and joint readings are then compared with values worked
 * out from the geometry, the limits and the spring constants. A physics step is 0.02 seconds, so
 * 50 steps make one second.
 */
#include "engine/physics/Joint.h"

#include "support/physics/PhysicsScene.h"

namespace engine {
namespace {

// Takes the force in world axes but its point in the body's own space. The point is converted anew
// before every step, so it stays on the same spot of a body that moves or turns.
void PushFor(PhysicsScene& scene, int steps, RigidBody& body, Vec3 force, Vec3 localPoint = {}) {
    for (int i = 0; i < steps; ++i) {
        body.AddForceAt(force, body.Owner().TransformPoint(localPoint));
        scene.Simulate();
    }
}

TEST(Joint, AFixedJointHoldsUpToItsBreakForce) {
    PhysicsScene scene;
    const auto hook = scene.AddBody(R"({"BoxCollider": {}, "RigidBody": {"kinematic": true}})");
    // At 0.3 from the centre of a unit cube, the load starts inside the hook's box. The two must
    // not push each other apart, and the event list at the end allows no contact between them.
    const auto load = scene.AddBody(
        R"({"position": [0.3, 0, 0], "BoxCollider": {"size": 0.1}, "RigidBody": {"mass": 2}, "ContactRecorder": {}})");
    const auto joint = load->Owner().AddComponent<FixedJoint>();
    joint->connectedBody = hook;
    joint->breakForce = 100;
    // Weight adds about 20 to the push for a mass of 2: 70 + 20 stays below the break force of
    // 100, while 90 + 20 further down exceeds it.
    PushFor(scene, 50, *load, {0, -70, 0});
    EXPECT_THAT(load->Position(), IsNear(Vec3{0.3f, 0, 0}, 0.001));
    scene.Simulate(100);

    // After two quiet seconds even a shift of 0.0002 has to reach the load, so a resting load may
    // not ignore its hook.
    hook->Owner().SetPosition({0, 0.0002f, 0});
    scene.Simulate(10);
    EXPECT_NEAR(load->Position().y, 0.0002, 5e-5);
    ASSERT_TRUE(joint);
    PushFor(scene, 20, *load, {0, -90, 0});
    // The reference turns false once the joint has broken.
    EXPECT_FALSE(joint);
    EXPECT_THAT(load->GetComponent<ContactRecorder>()->TakeEvents(), testing::ElementsAre("break"));
    EXPECT_LT(load->Position().y, -1);
}

TEST(Joint, ABodyWithoutCollidersDragsItsLoadAndLetsGoWhenDestroyed) {
    PhysicsScene scene;
    const auto grip = scene.AddBody(R"({"position": [0.08, 0, 0], "RigidBody": {}})");
    const auto load = scene.AddBody(R"({"BoxCollider": {"size": 0.06}, "RigidBody": {"mass": 0.3}})");
    load->Owner().AddComponent<FixedJoint>()->connectedBody = grip;
    for (int i = 0; i < 50; ++i) {
        // The target moves 0.04 per step up to z = 1 at i = 25, then stands still for the
        // remaining steps so that the load can settle.
        const Vec3 hand{0.08f, 0, 0.04f * std::min(i, 25)};
        // Asks for the velocity that would reach the target in one step, minus the present one, so
        // the change replaces the old velocity instead of adding to it.
        grip->AddForce((hand - grip->Position()) / Time::PhysicsStep() - grip->Velocity(), Push::VelocityChange);
        grip->AddTorque(-grip->AngularVelocity(), Push::VelocityChange);
        scene.Simulate();
    }
    EXPECT_THAT(load->Position(), IsNear(Vec3{0, 0, 1}, 0.02));
    grip->Owner().Destroy();
    scene.Simulate(25);
    // 25 steps are half a second of free fall, about 1.2 units, which a load still held could not
    // drop.
    EXPECT_LT(load->Position().y, -1);
}

TEST(Joint, AHingedDoorStopsAtItsLimitsSpringsShutAndMovesWithItsFrame) {
    PhysicsScene scene;
    const auto frame =
        scene.Add(R"({"children": [{"name": "Door", "position": [0.5, 1, 0], "BoxCollider": {"size": [1, 2, 0.04]},
        "RigidBody": {"mass": 15}, "HingeJoint": {"anchor": [-0.5, 0, 0], "axis": [0, 1, 0], "limits": [0, 80]}}]})");
    const auto door = Named<RigidBody>("Door");
    const auto hinge = door->GetComponent<HingeJoint>();
    // The anchor puts the hinge at x = 0 and the door's centre at x = 0.5. A push towards +z turns
    // it below 0, against the closed stop; a push towards -z opens it to 80.
    PushFor(scene, 50, *door, {0, 0, 100});
    EXPECT_NEAR(hinge->Angle(), 0, 0.1);
    PushFor(scene, 100, *door, {0, 0, -100});
    EXPECT_NEAR(hinge->Angle(), 80, 0.1);
    EXPECT_THAT(door->Rotation(), IsNear(Quat::Euler(0, 80, 0), 0.3));

    // Switched off and on while open at 80 degrees, the joint must still measure from the closed
    // pose. If it took the present pose as its zero, the spring would hold the door open.
    frame->SetActive(false);
    frame->SetActive(true);
    hinge->spring = 40;
    hinge->damper = 20;
    scene.Simulate(200);
    EXPECT_THAT(door->Position(), IsNear(Vec3{0.5f, 1, 0}, 0.005));

    // No connected body is given, yet the hinge has to follow the frame: local (0.5, 1, 0) turned
    // by 180 degrees and moved by 3 gives x = 2.5.
    frame->SetWorldPose({{3, 0, 0}, Quat::Euler(0, 180, 0)});
    scene.Simulate(20);
    EXPECT_THAT(door->Position(), IsNear(Vec3{2.5f, 1, 0}, 0.005));
}

TEST(Joint, ASliderKeepsToItsRailAndItsSpringHasTheStiffnessGiven) {
    // The first is applied as a force, the second as a soft constraint.
    for (const float spring : {100.f, 100000.f}) {
        PhysicsScene scene;
        const auto drawer = scene.AddBody(R"({"rotation": [0, 90, 0], "BoxCollider": {"size": 0.3}, "RigidBody": {},
                                              "SliderJoint": {"axis": [0, 0, 1], "limits": [-0.1, 0.4]}})");
        const auto slider = drawer->GetComponent<SliderJoint>();
        // The quarter turn lays the local z axis along world x, so of this push only the 30 acts
        // along the rail. The rest, the off-centre twist and the weight must be taken by the
        // joint.
        PushFor(scene, 30, *drawer, {30, 10, 10}, {0.1f, 0.1f, 0});
        EXPECT_THAT(drawer->Position(), IsNear(Vec3{0.4f, 0, 0}, 0.001));
        EXPECT_THAT(drawer->Rotation(), IsNear(Quat::Euler(0, 90, 0), 0.1));

        slider->spring = spring;
        // This is critical damping for a mass of 1, which settles fastest without swinging past.
        slider->damper = 2 * std::sqrt(spring);
        // By force = spring * travel, a push of spring * 0.05 balances at 0.05 for either
        // stiffness: 5 for the soft spring, 5000 for the stiff one.
        PushFor(scene, 100, *drawer, {spring * 0.05f, 0, 0});
        EXPECT_NEAR(slider->Travel(), 0.05, 0.002);
    }
}

TEST(Joint, ASixAxisStickTiltsOnlyWhereAllowedAndReturns) {
    PhysicsScene scene;
    const auto stick =
        scene.AddBody(R"({"BoxCollider": {"size": [0.04, 0.2, 0.04], "center": [0, 0.1, 0]}, "RigidBody": {},
        "SixAxisJoint": {"secondaryAxis": [0, 0, 1], "turnY": [-45, 30], "spring": 1000, "damper": 100, "maxSpringForce": 10}})");
    // The torque is 20 * 0.2 = 4, under the spring's maximum of 10, and 4 / 1000 radians is about
    // 0.23 degrees, within the tolerance.
    PushFor(scene, 50, *stick, {20, 0, 0}, {0, 0.2f, 0});
    EXPECT_THAT(stick->Rotation(), IsNear(Quat::identity, 0.5));
    // Now 150 * 0.2 = 30 overpowers the spring and drives the stick to its limit. The push along z
    // would tilt it about x, which must stay locked.
    PushFor(scene, 50, *stick, {150, 0, 50}, {0, 0.2f, 0});
    EXPECT_THAT(stick->Rotation(), IsNear(Quat::Euler(0, 0, -45), 0.5));
    // The secondary axis is the body's z, so a turn about z is read as the joint's y angle.
    EXPECT_THAT(stick->GetComponent<SixAxisJoint>()->Angles(), IsNear(Vec3{0, -45, 0}, 0.5));
    scene.Simulate(100);
    EXPECT_THAT(stick->Rotation(), IsNear(Quat::identity, 0.5));
    EXPECT_THAT(stick->Position(), IsNear(Vec3::zero, 0.001));
}

}  // namespace
}  // namespace engine
