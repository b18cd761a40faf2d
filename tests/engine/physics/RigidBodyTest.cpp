/*
 * Simulates rigid bodies and checks that they rest, sleep, wake, collide, slide and get carried as
 * expected. Bodies come from JSON; a test then pushes, moves or reconfigures them, runs physics
 * steps of 0.02 seconds and compares poses, velocities or recorded collisions with worked values.
 * The scene object's pose and the body's pose are separate: setting the former teleports, MoveTo
 * moves with a velocity, and interpolation changes just what the object shows.
 */
#include "engine/physics/RigidBody.h"

#include "support/physics/PhysicsScene.h"

namespace engine {
namespace {

// Without gravity and angular damping, any speed or spin measured comes from the test's own
// pushes.
constexpr std::string_view floatingBall =
    R"({"SphereCollider": {}, "RigidBody": {"mass": 2, "gravity": false, "angularDamping": 0}})";

TEST(RigidBody, HandSizedPartsComeToRestOnTheSurfaceAndSleep) {
    // The number is the height of the body's origin at rest: half the cube, the radius of the ball
    // and of the lying capsule, and 0 for the pyramid, whose origin is in its base.
    const std::pair<std::string, float> parts[] = {
        {R"("BoxCollider": {"size": 0.02})", 0.01f},
        {R"("SphereCollider": {"radius": 0.01})", 0.01f},
        {R"("CapsuleCollider": {"radius": 0.006, "height": 0.15})", 0.006f},
        {fmt::format(R"("scale": [0.03, 0.01, 0.03], "MeshCollider": {{"mesh": {}}})", PhysicsScene::pyramid), 0},
    };
    // The same parts have to settle on a solid box and on a surface of bare triangles.
    const std::string floors[] = {
        R"({"position": [0, -0.5, 0], "BoxCollider": {"size": [100, 1, 100]}})",
        fmt::format(R"({{"scale": 10, "MeshCollider": {{"mesh": {}}}}})", PhysicsScene::square),
    };
    for (const auto& floor : floors) {
        for (const auto& [shape, height] : parts) {
            SCOPED_TRACE(shape + " on " + floor);
            PhysicsScene scene;
            scene.Add(floor);
            // The tilted start makes a part land on an edge or corner and topple before it can
            // rest.
            const auto body = scene.AddBody(fmt::format(
                R"({{"position": [1, 1, 0], "rotation": [10, 0, 15], "RigidBody": {{"mass": 0.05}}, {}}})", shape));
            scene.Simulate(500);
            EXPECT_NEAR(body->Position().y, height, 0.0015);
            EXPECT_TRUE(body->IsSleeping());
            // Exact zero is required, so a sleeping body may not keep a trace of speed.
            EXPECT_EQ(body->Velocity(), Vec3::zero);
        }
    }
}

TEST(RigidBody, ThinPartsThrownAtAFloorOfTrianglesEndUpLyingOnIt) {
    for (
        const char* shape : {
            R"("BoxCollider": {"size": [0.1, 0.004, 0.15]})",
            R"("CapsuleCollider": {"radius": 0.005, "height": 0.16})",
            R"("BoxCollider": {"size": [0.02, 0.02, 0.3]}, "BoxCollider#2": {"size": [0.1, 0.02, 0.02], "center": [0, 0, 0.15]})",
        }) {
        PhysicsScene scene;
        scene.Add(fmt::format(R"({{"scale": 30, "MeshCollider": {{"mesh": {}}}}})", PhysicsScene::square));
        for (int i = 0; i < 12; ++i) {
            const auto body = scene.AddBody(fmt::format(R"({{"RigidBody": {{"mass": 0.2}}, {}}})", shape));
            // Bodies stand 2 apart so they do not meet. The angles give them different landings,
            // and the downward speed grows from 0 to 5.5.
            body->Owner().SetWorldPose({{2.f * i - 12, 1, 0}, Quat::Euler(31.f * i, 17.f * i, 53.f * i)});
            body->SetVelocity({0.5f, -0.5f * i, 0});
        }
        scene.Simulate(600);
        for (const auto& body : FindAll<RigidBody>()) {
            // Accepts heights from 0.001 to 0.049. That excludes a part sunk through the floor, a
            // plate standing on its edge (0.05) and an upright rod (0.08).
            EXPECT_NEAR(body->Position().y, 0.025, 0.024) << shape;
            EXPECT_TRUE(body->IsSleeping()) << shape;
        }
    }
}

TEST(RigidBody, AStackStandsUntilItsSupportGoes) {
    PhysicsScene scene;
    const auto floor = scene.AddFloor();
    Ref<RigidBody> top;
    for (int i = 0; i < 8; ++i) {
        // The spacing of 0.205 leaves gaps of 0.005 between boxes of 0.2. Once they close, the top
        // centre is at 0.1 + 7 * 0.2 = 1.5.
        top = scene.AddBody(fmt::format(
            R"({{"position": [0, {}, 0], "BoxCollider": {{"size": 0.2}}, "RigidBody": {{}}}})", 0.1 + 0.205 * i));
    }
    scene.Simulate(200);
    EXPECT_THAT(top->Position(), IsNear(Vec3{0, 1.5f, 0}, 0.01));
    // The rest depends on this: the floor has to wake bodies that are really asleep.
    ASSERT_TRUE(top->IsSleeping());

    floor->SetPosition({0, -1.5f, 0});
    scene.Simulate(25);
    // Half a second of falling takes the top from 1.5 to about 0.3; a stack left asleep would
    // still hang at 1.5.
    EXPECT_LT(top->Position().y, 0.7);
    scene.Simulate(400);
    // Switching the support off, as well as moving it, must wake what rests on it.
    floor->SetActive(false);
    scene.Simulate(50);
    EXPECT_LT(top->Position().y, -3);
}

TEST(RigidBody, PushesOfEveryKindAtAnyStepLength) {
    // The ball's inertia is 0.2.
    const std::tuple<Push, float, float> cases[] = {{Push::Force, 0.005f, 0.05f},
                                                    {Push::Acceleration, 0.01f, 0.01f},
                                                    {Push::Impulse, 0.5f, 5},
                                                    {Push::VelocityChange, 1, 1}};
    for (const auto& [kind, speed, spin] : cases) {
        PhysicsScene scene;
        const auto body = scene.AddBody(floatingBall);
        // Two idle seconds come first, so the pushes also have to move a ball that has been lying
        // still.
        scene.Simulate(100);
        Time::SetPhysicsStep(0.01f);
        body->AddForce(Vec3::right, kind);
        body->AddTorque(Vec3::up, kind);
        // Three steps with the speed of one show that a push acts for a single step and is then
        // cleared.
        scene.Simulate(3);
        EXPECT_THAT(body->Velocity(), IsNear(Vec3::right * speed, 1e-5)) << EnumName(kind);
        EXPECT_THAT(body->AngularVelocity(), IsNear(Vec3::up * spin, 1e-4)) << EnumName(kind);
        EXPECT_GT(body->Owner().Forward().x, 0) << "a positive turn about y is to the right";
    }
}

TEST(RigidBody, KeepsItsLimitsAndRefusesNonsense) {
    PhysicsScene scene;
    const auto body = scene.AddBody(floatingBall);
    body->SetMaxVelocity(3);
    body->SetMaxAngularVelocity(2);
    // Unlimited, this impulse would give a speed of 100 / 2 = 50 and a spin of 0.5 * 100 / 0.2 =
    // 250 about +y. Both are cut to their limits with the direction kept.
    body->AddForceAt({0, 0, 100}, {-0.5f, 0, 0}, Push::Impulse);
    scene.Simulate();
    EXPECT_THAT(body->Velocity(), IsNear(Vec3{0, 0, 3}, 1e-4));
    EXPECT_THAT(body->AngularVelocity(), IsNear(Vec3{0, 2, 0}, 1e-4));
    // Values that are not finite, and a mass of zero, are refused with an exception instead of
    // entering the simulation.
    EXPECT_THROW(body->SetVelocity({NAN, 0, 0}), Error);
    EXPECT_THROW(body->AddForce({infinity, 0, 0}), Error);
    EXPECT_THROW(body->SetMass(0), Error);
}

TEST(RigidBody, CollisionsReportNormalAndSpeedBeforeImpactToColliderAndBody) {
    PhysicsScene scene;
    const auto wall = scene.Add(R"({"position": [2, 0, 0], "BoxCollider": {}, "ContactRecorder": {}})");
    const auto body = scene.AddBody(R"({"RigidBody": {"gravity": false}, "ContactRecorder": {}, "children": [
        {"name": "Back", "position": [-0.3, 0, 0], "BoxCollider": {"size": 0.2}, "ContactRecorder": {}},
        {"name": "Front", "position": [0.3, 0, 0], "SphereCollider": {"radius": 0.1, "bounce": 0.5}, "ContactRecorder": {}}]})");
    body->SetVelocity({3, 0, 0});
    scene.Simulate(40);

    const auto& own = body->GetComponent<ContactRecorder>()->collisions;
    // Colliders on children report to the body's object as well as to their own, so the body sees
    // one collision, "Front" sees one and "Back" none.
    ASSERT_EQ(own.size(), 1u);
    // Relative velocity is the other side's minus one's own, taken before the impact: 0 - 3 = -3
    // here and +3 as the wall sees it. The normal points from the other collider towards the
    // receiver.
    EXPECT_THAT(own[0].relativeVelocity, IsNear(Vec3{-3, 0, 0}, 1e-3));
    EXPECT_THAT(own[0].normal, IsNear(Vec3::left, 1e-3));
    EXPECT_THAT(own[0].point, IsNear(Vec3{1.5f, 0, 0}, 0.03));
    EXPECT_EQ(Named<ContactRecorder>("Front")->collisions.size(), 1u);
    EXPECT_EQ(Named<ContactRecorder>("Back")->collisions.size(), 0u);
    const Collision& others = wall->GetComponent<ContactRecorder>()->collisions.at(0);
    EXPECT_EQ(others.collider->Name(), "Front");
    EXPECT_EQ(others.body, body);
    EXPECT_THAT(others.relativeVelocity, IsNear(Vec3{3, 0, 0}, 1e-3));
    // A bounce of 0.5 returns half of the incoming speed of 3.
    EXPECT_NEAR(body->Velocity().x, -1.5, 0.15);
}

TEST(RigidBody, FastBodiesDoNotPassThinWalls) {
    for (const char* shape : {R"("SphereCollider": {"radius": 0.03})", R"("BoxCollider": {"size": 0.05})",
                              R"("CapsuleCollider": {"radius": 0.01, "height": 0.2, "axis": "Z"})"}) {
        PhysicsScene scene;
        scene.Add(R"({"position": [0, 0, 5], "BoxCollider": {"size": [50, 50, 0.01]}})");
        const auto body =
            scene.AddBody(fmt::format(R"({{"RigidBody": {{"gravity": false}}, "ContactRecorder": {{}}, {}}})", shape));
        // At 60 a body covers 1.2 per step, over a hundred times the wall's thickness of 0.01, so
        // checking just the positions after each step would miss the wall.
        body->SetVelocity({0, 0, 60});
        scene.Simulate(30);
        EXPECT_LT(body->Position().z, 5) << shape;
        // The speed reported must be the full one from before the impact, not one already reduced
        // to stop at the wall.
        EXPECT_NEAR(body->GetComponent<ContactRecorder>()->collisions.at(0).relativeVelocity.z, -60, 0.1) << shape;
    }
}

TEST(RigidBody, FrictionAndLayersDecideWhatHolds) {
    PhysicsScene scene;
    // The parts are children of the ramp, so their local positions read directly as along and away
    // from the slope; local +z runs downhill.
    scene.Add(R"({"rotation": [20, 0, 0], "BoxCollider": {"size": [20, 0.2, 20]}, "children": [
        {"name": "Rough", "position": [0, 0.2, 0], "BoxCollider": {"size": 0.2}, "RigidBody": {}},
        {"name": "Icy", "position": [1, 0.2, 0], "BoxCollider": {"size": 0.2, "friction": 0}, "RigidBody": {}},
        {"name": "Ghost", "position": [2, 0.2, 0], "layer": "UI", "BoxCollider": {"size": 0.2}, "RigidBody": {}}]})");
    Physics::SetLayersCollide({}, Layer::Named("UI"), false);
    scene.Simulate(50);
    EXPECT_THAT(FindByName("Rough")->LocalPosition(), IsNear(Vec3{0, 0.2f, 0}, 0.005));
    // Without friction the slide is 0.5 * 9.81 * sin(20) * 1 * 1, about 1.68 after one second.
    EXPECT_THAT(FindByName("Icy")->LocalPosition(), IsNear(Vec3{1, 0.2f, 1.69f}, 0.05));
    // Its layer no longer collides with the ramp's default layer, so it falls straight through.
    EXPECT_LT(FindByName("Ghost")->LocalPosition().y, -4);
}

TEST(RigidBody, AKinematicBodyCarriesOnlyWhenMovedWithMoveTo) {
    PhysicsScene scene;
    const auto tray = scene.AddBody(R"({"BoxCollider": {"size": [4, 0.2, 4]}, "RigidBody": {"kinematic": true}})");
    const auto cup = scene.AddBody(R"({"position": [0, 0.2, 0], "BoxCollider": {"size": 0.2}, "RigidBody": {}})");
    scene.Simulate(100);
    for (int i = 1; i <= 50; ++i) {
        // 0.01 per step of 0.02 seconds makes a velocity of 0.5, which friction passes on to the
        // cup.
        tray->MoveTo({{0.01f * i, 0, 0}});
        scene.Simulate();
    }
    EXPECT_THAT(tray->Velocity(), IsNear(Vec3{0.5f, 0, 0}, 1e-3));
    EXPECT_THAT(cup->Velocity(), IsNear(Vec3{0.5f, 0, 0}, 0.01));
    scene.Simulate(20);
    // With no further MoveTo the velocity has to return to zero, or the tray would go on dragging
    // the cup.
    EXPECT_EQ(tray->Velocity(), Vec3::zero);

    const Vec3 before = cup->Position();
    // A teleport has no velocity, so the cup stays where it was. The tray is 4 wide and still lies
    // under it at x = 0.5.
    tray->Owner().SetPosition({1.5f, 0, 0});
    scene.Simulate(20);
    EXPECT_THAT(cup->Position(), IsNear(before, 0.005));
}

TEST(RigidBody, IsHeldAsAKinematicTriggerAndRisesGentlyWhenLetGoInsideTheFloor) {
    PhysicsScene scene;
    scene.AddFloor();
    const auto body = scene.AddBody(
        R"({"position": [0, 2, 0], "BoxCollider": {"size": 0.2}, "RigidBody": {"maxDepenetrationVelocity": 0.5}})");
    const auto hold = [&](bool held) {
        body->SetKinematic(held);
        body->GetComponent<Collider>()->SetTrigger(held);
    };
    scene.Simulate(10);
    hold(true);
    body->Owner().SetPosition({0, -0.05f, 0});
    body->SetVelocity({9, 0, 0});
    scene.Simulate(10);
    // While held, a body ignores gravity, the floor and a velocity set on it, down to exact
    // equality.
    EXPECT_EQ(body->Position(), (Vec3{0, -0.05f, 0}));

    hold(false);
    scene.Simulate(5);
    // Its lower side starts 0.15 deep. At 0.5 per second it rises 0.01 per step, so five steps
    // bring the centre from -0.05 to 0.
    EXPECT_NEAR(body->Position().y, 0, 0.01);
    for (int i = 0; i < 50; ++i) {
        scene.Simulate();
        // Checked after every step, because a body shot out of the floor could fall back and still
        // end at the right height.
        ASSERT_LT(body->Position().y, 0.105);
    }
    EXPECT_THAT(body->Position(), IsNear(Vec3{0, 0.1f, 0}, 0.005));

    hold(true);
    // No step runs before the release, so this velocity must carry over: 0.1 + 3 * 0.2 less about
    // 0.2 for gravity is roughly 0.48. The sideways 9 set earlier was followed by held steps and
    // must not appear after that release.
    body->SetVelocity({0, 3, 0});
    hold(false);
    scene.Simulate(10);
    EXPECT_GT(body->Position().y, 0.45);
}

TEST(RigidBody, TakesInCollidersThatComeMoveAndGo) {
    PhysicsScene scene;
    scene.AddFloor();
    const auto object = scene.Add(R"({"position": [0, 0.5, 0], "BoxCollider": {"size": [1, 0.2, 1]}})");
    // Runs three seconds, enough to settle after each change, and returns the resulting height.
    const auto restsAt = [&] {
        scene.Simulate(150);
        return object->Position().y;
    };
    // A collider without a body is static, so it does not move at all.
    EXPECT_EQ(restsAt(), 0.5f);
    const auto body = object->AddComponent<RigidBody>();
    EXPECT_NEAR(restsAt(), 0.1, 0.003);
    const auto foot = SceneObject::Create("Foot", object);
    foot->AddComponent<BoxCollider>()->SetSize({1, 0.4f, 1});
    // The foot reaches 0.2 below the origin, so the body has to rise by 0.1. Moved down by 0.1 it
    // reaches 0.3, and once destroyed it leaves the original 0.1.
    EXPECT_NEAR(restsAt(), 0.2, 0.003);
    foot->SetLocalPosition({0, -0.1f, 0});
    EXPECT_NEAR(restsAt(), 0.3, 0.003);
    foot->Destroy();
    EXPECT_NEAR(restsAt(), 0.1, 0.003);
    body->Remove();
    scene.Simulate();
    object->SetPosition({0, 3, 0});
    // With the body removed the object hangs where it is put, yet its collider stays: the ray
    // finds its top at 3 + 0.1.
    EXPECT_EQ(restsAt(), 3);
    EXPECT_NEAR(Physics::CastRay({{0, 9, 0}, Vec3::down})->point.y, 3.1, 1e-4);
}

TEST(RigidBody, ADynamicChildIsNotDraggedByItsDynamicParent) {
    PhysicsScene scene;
    const auto parent = scene.AddBody(
        R"({"RigidBody": {}, "children": [{"name": "Child", "position": [5, 0, 0], "RigidBody": {"gravity": false}}]})");
    scene.Simulate(100);
    // Two seconds of falling make about 19.6. The child's scene position hangs on the parent's, so
    // the child stays put only if its own simulated pose wins.
    EXPECT_LT(parent->Position().y, -15);
    EXPECT_THAT(FindByName("Child")->Position(), IsNear(Vec3{5, 0, 0}, 1e-4));
}

TEST(RigidBody, InterpolationMovesEvenlyEachFrameWithoutChangingTheCourse) {
    PhysicsScene scene;
    const auto smooth = scene.AddBody(R"({"RigidBody": {"gravity": false, "interpolate": true}})");
    const auto plain = scene.AddBody(R"({"RigidBody": {"gravity": false}})");
    for (const auto& body : {smooth, plain}) body->SetVelocity({6, 0, 0});
    // A few frames first, so that there are past poses to blend between.
    scene.Step(3);
    for (int frame = 0; frame < 12; ++frame) {
        const float before = smooth->Owner().Position().x;
        scene.Step();
        // At speed 6 a frame advances 0.1 and a physics step 0.12. Shown without blending, the
        // object would move by 0.12 in some frames and not at all in others.
        EXPECT_NEAR(smooth->Owner().Position().x - before, 0.1, 1e-3);
        // The simulated pose must equal that of the plain body exactly, so the blended pose may
        // not feed back into the physics.
        EXPECT_EQ(smooth->Position(), plain->Position());
    }
}

}  // namespace
}  // namespace engine
