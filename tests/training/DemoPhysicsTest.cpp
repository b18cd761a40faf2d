/*
 * Checks the demo behaviours that depend on joints, bodies and delays. Most tests step the engine
 * once after adding an object, so that its components have set themselves up, then call the
 * behaviour's methods directly as a hand or an event would. Delays are tested by running to just
 * before and just after the moment at which something is due.
 */
#include "support/sync/TestHost.h"
#include "training/Register.h"
#include "training/demo/PhysicsAndTiming.h"

namespace Orvane::Demo {
namespace {

struct DemoPhysics : testing::Test {
    static void Register(Registry& types) {
        RegisterSharedContent(types);
        RegisterTraining(types);
    }

    TestEngine engine{Register};
};

TEST_F(DemoPhysics, TheJoystickReadsItsTurnWithTheSignOfThePushAcrossTheWrapAndIgnoresItsDeadzone) {
    struct Case {
        float start, turn, deadzone, expected;
    };
    // The reading is the turn divided by 45 with its sign reversed: 45 gives -1, and -22.5 gives
    // 0.5. From 350 a turn of 20 ends at 10, which must be read as 20 and not as -340. The turn of
    // 3 lies inside the deadzone of 5 and gives 0.
    for (const Case& each : {Case{0, 45, 0, -1}, Case{0, -22.5f, 0, 0.5f}, Case{350, 20, 0, -20.f / 45},
                             Case{10, -20, 0, 20.f / 45}, Case{0, 3, 5, 0}}) {
        const auto lever = engine.Add(fmt::format(
            R"({{"rotation": [0, 0, {}], "RigidBody": {{"gravity": false}}, "SixAxisJoint": {{}},
                "PullableJoystick": {{"deadzone": {}}}}})",
            each.start, each.deadzone));
        engine.Step();
        auto& joystick = *lever->GetComponent<PullableJoystick>();
        // 99 is no possible reading, so the comparison below fails if the event is not raised,
        // even where the expected value is 0.
        float heard = 99;
        joystick.zValueChanged.Subscribe([&](float value) { heard = value; });
        lever->SetEulerAngles({0, 0, each.start + each.turn});
        joystick.GrabbedFixedUpdate();
        EXPECT_NEAR(joystick.zValue, each.expected, 1e-3) << each.start << " turned by " << each.turn;
        EXPECT_EQ(heard, joystick.zValue);
        EXPECT_EQ(joystick.xValue, 0);
        lever->Destroy();
        engine.Step();
    }
}

TEST_F(DemoPhysics, TheJoystickSetsUpItsJointFromItsOwnFields) {
    const auto lever = engine.Add(R"({"RigidBody": {}, "SixAxisJoint": {},
        "PullableJoystick": {"maximumAngle": 30, "useTwoAxes": true, "resistance": 4}})");
    engine.Step();
    const auto joint = lever->GetComponent<SixAxisJoint>();
    EXPECT_EQ(joint->turnX, (Vec2{-30, 30}));
    EXPECT_EQ(joint->turnY, (Vec2{-30, 30}));
    EXPECT_EQ(joint->turnZ, Vec2{});
    // A resistance of 4 gives a spring of 400, a damper of 40 and a force limit of 4.
    EXPECT_TRUE(joint->spring == 400 && joint->damper == 40 && joint->maxSpringForce == 4);
}

TEST_F(DemoPhysics, ADelayedChangeReplacesAnEarlierOneStillWaiting) {
    engine.AddFile("flag.jsonc", R"({"type": "BoolVar"})");
    const auto delay =
        engine.Add(R"({"DelayBoolVarChange": {"resetBoolVar": "flag"}})")->GetComponent<DelayBoolVarChange>();
    const auto flag = LoadAsset<BoolVar>("flag");
    delay->delayChangeValue(true);
    engine.Run(0.1);
    // Replaces the change to true, which was due at 0.2 seconds. At 0.25 the flag is still false,
    // so the earlier change did not fire.
    delay->delayChangeValue(false);
    engine.Run(0.15);
    EXPECT_FALSE(flag->Value());
    delay->delayChangeValue(true);
    // The wait starts again with each call: nothing has happened after 0.19 seconds, and the
    // change is there after 0.21.
    engine.Run(0.19);
    EXPECT_FALSE(flag->Value());
    engine.Run(0.02);
    EXPECT_TRUE(flag->Value());
}

TEST_F(DemoPhysics, ARepeatedResetCatchesWhatStillMovedAfterTheFirst) {
    engine.Load(R"({"name": "Ball", "position": [0, 1, 0]},
        {"name": "Resetter", "TransformResetter": {"transforms": ["/Ball"], "useStartPositions": true},
         "DelayedTransformResetter": {"transformResetter": "."}})");
    // The ball must not move before this step, as (0, 1, 0) is the start position that it has to
    // return to.
    engine.Step();
    SceneObject& ball = *FindByName("Ball");
    auto& repeated = *FindByName("Resetter")->GetComponent<DelayedTransformResetter>();
    ball.SetPosition({3, 1, 0});
    repeated.doMultipleResets();
    engine.Step(2);
    EXPECT_THAT(ball.Position(), IsNear(Vec3{0, 1, 0}, 1e-4));
    ball.SetPosition({2, 1, 0});  // Still rolling after the first reset...
    engine.Run(0.1);
    EXPECT_THAT(ball.Position(), IsNear(Vec3{0, 1, 0}, 1e-4));  // ...and caught by the second.
    ball.SetPosition({1, 1, 0});
    // The ball stays where it was put, at x = 1, because no third reset follows.
    engine.Run(0.2);
    EXPECT_THAT(ball.Position(), IsNear(Vec3{1, 1, 0}, 1e-4));  // Two resets, no more.
}

TEST_F(DemoPhysics, AThrowableLeavesTheHandAtItsOwnVelocityOrAtTheScaledEstimate) {
    const auto ball = engine.Add(R"({"RigidBody": {"kinematic": true}, "VelocityEstimator": {},
        "Throwable": {"releaseVelocityStyle": 1}})");
    engine.Step();
    auto& throwable = *ball->GetComponent<Throwable>();
    const auto body = ball->GetComponent<RigidBody>();
    // Nothing in the JSON sets this limit; the throwable raises it on the body so that a fast spin
    // survives the release.
    EXPECT_EQ(body->MaxAngularVelocity(), 100);

    throwable.OnAttachedToHand();
    // Ten frames of 0.05 at 60 frames a second make 3 m/s for the estimator, which the release
    // multiplies by 1.1 to get 3.3.
    for (int frame = 0; frame < 10; ++frame) {
        ball->SetPosition(ball->Position() + Vec3{0.05f, 0, 0});
        engine.Step();
    }
    // A kinematic body is moved by its transform, so it has to become dynamic before the release
    // can give it a velocity.
    body->SetKinematic(false);
    throwable.OnDetachedFromHand();
    EXPECT_THAT(body->Velocity(), IsNear(Vec3{3 * 1.1f, 0, 0}, 0.05));
    EXPECT_FALSE(throwable.attached);

    throwable.releaseVelocityStyle = Throwable::ReleaseStyle::NoChange;
    // No step follows before the check, so gravity cannot alter the velocity, and a difference
    // could come only from attaching or detaching.
    body->SetVelocity({0, 2, 0});
    throwable.OnAttachedToHand();
    throwable.OnDetachedFromHand();
    EXPECT_THAT(body->Velocity(), IsNear(Vec3{0, 2, 0}, 1e-4));
}

}  // namespace
}  // namespace Orvane::Demo
