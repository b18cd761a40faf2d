/*
 * Moves objects on one peer and checks how they look on the others: smoothly while moving, exactly
 * once at rest. Ann is the first peer and holds what she spawns, and Bob mostly watches. The tests
 * tell apart the networked object, which follows the received state, and its visual children,
 * which glide behind it. Bodies and nested objects add who simulates and whose parent counts.
 */
#include "engine/net/NetworkRigidBody.h"
#include "engine/physics/Register.h"
#include "support/net/Probe.h"

namespace engine {
namespace {

class NetworkTransformTest : public testing::Test {
protected:
    void SetUp() override {
        // Glove sits at (1, 0.5, 0) seen from the root. Body and Glove are the targets of two
        // separate transforms, so they keep that distance on Bob's side just when both glide in
        // step.
        session.AddFile("rig.jsonc", R"({
            "NetworkObject": {}, "NetworkTransform": { "interpolationTarget": "Body" },
            "children": [
                { "name": "Body" },
                { "name": "Hand", "position": [1, 0, 0], "NetworkTransform": { "interpolationTarget": "Glove" },
                  "children": [{ "name": "Glove", "position": [0, 0.5, 0] }] }] })");
        session.AddFile("ball.jsonc", R"({ "NetworkObject": {}, "NetworkRigidBody": {}, "SphereCollider": {} })");
        session.AddFile("carrier.jsonc", R"({ "template": "mover",
            "children": [{ "name": "Pocket", "position": [0, 1, 0], "children": [{ "template": "mover", "name": "Pen" }] }] })");
        session.Join();
        session.Join();
    }

    TestPeer& Ann() { return session.peers[0]; }
    TestPeer& Bob() { return session.peers[1]; }
    // Takes the first networked object found, so it suits scenes with a single one. The carrier
    // test looks up its pen by name instead.
    static SceneObject& At(TestPeer& peer) { return peer.Find<NetworkObject>()->Owner(); }

    ProbeSession session{1, RegisterPhysics};
};

TEST_F(NetworkTransformTest, GlidesOverABadLinkAndEndsExactlyWhereItStopped) {
    Ann().Spawn("mover");
    session.Run(0.1);
    Bob().link.Conditions() = {.delay = 0.1, .jitter = 0.03, .loss = 0.2, .duplication = 0.2};
    constexpr float stride = 0.02f;
    float shown = 0;
    int stalls = 0;
    for (int frame = 1; frame <= 300; ++frame) {
        At(Ann()).SetPosition({frame * stride, 0, 0});
        session.Step();
        const float step = At(Bob()).Position().x - std::exchange(shown, At(Bob()).Position().x);
        // Bob may not go back, nor jump by more than 1.6 * 0.02 = 0.032 in a frame. In the first
        // 60 frames standing still is allowed; after that five such frames are the limit. At the
        // end he must be past 275 * 0.02 = 5.5 of the 6 walked, so less than 25 frames behind.
        EXPECT_TRUE(step >= 0 && step < 1.6f * stride) << "a step of " << step << " in frame " << frame;
        stalls += frame > 60 && step == 0;
    }
    EXPECT_LE(stalls, 5);
    EXPECT_GT(shown, (300 - 25) * stride);

    const Pose last{{1234.567f, -2, 3}, Quat::Euler(200, 70, -30)};
    // Most packets are lost just as the last change is made. No later change follows to cover for
    // it, so it has to be sent again until it arrives.
    Ann().link.Conditions().loss = 0.9;
    At(Ann()).SetWorldPose(last);
    At(Ann()).SetLocalScale({0.0001f, 2, 3});
    session.Run(1);
    Ann().link.Conditions().loss = 0;
    session.Run(5);
    session.Join();
    for (TestPeer& peer : session.peers) {
        EXPECT_THAT(At(peer).Position(), IsNear(last.position, 0.001));
        EXPECT_THAT(At(peer).Rotation(), IsNear(last.rotation, 0.1));
        // Compared exactly: rounded to thousandths, a scale of 0.0001 would become 0.
        EXPECT_EQ(At(peer).LocalScale(), (Vec3{0.0001f, 2, 3}));
    }
}

TEST_F(NetworkTransformTest, VisualChildrenGlideTogetherButNotAcrossATeleport) {
    Ann().Spawn("rig");
    session.Run(0.1);
    const Ref<SceneObject> body = At(Bob()).FindChild("Body"), glove = At(Bob()).FindChild("Hand/Glove");
    for (int frame = 1; frame <= 30; ++frame) {
        At(Ann()).SetWorldPose({{0, 0, frame * 0.1f}, Quat::Euler(0, frame * 3.f, 0)});
        session.Step();
        EXPECT_THAT(body->InverseTransformPoint(glove->Position()), IsNear(Vec3{1, 0.5f, 0}, 0.002));
    }
    // Ann stands at 3.0 after frame 30, and Bob's object is at 2.9, the place of frame 29. His
    // Body trails further, as it glides between states.
    EXPECT_NEAR(At(Bob()).Position().z, 2.9f, 0.001);
    EXPECT_LT(body->Position().z, 2.8f);

    Ann().Find<NetworkTransform>()->Teleport({{0, 0, 50}});
    for (int frame = 0; frame < 20; ++frame) {
        session.Step();
        EXPECT_TRUE(body->Position().z < 3.01f || body->Position().z > 49.99f) << body->Position().z;
    }
    EXPECT_THAT(glove->Position(), IsNear(Vec3{1, 0.5f, 50}, 0.001));
}

TEST_F(NetworkTransformTest, MoveBeforeAReleaseCountsAndOneWithoutAuthorityIsUndone) {
    const auto object = Ann().Spawn("mover");
    session.Run(0.1);
    At(Ann()).SetPosition(Vec3::up);
    object->ReleaseStateAuthority();
    // Ann no longer holds the object here. Her move stays visible to her for a moment, and then
    // the last state from before the release, up, wins on both peers.
    At(Ann()).SetPosition(Vec3::down);
    session.Run(0.5);
    EXPECT_EQ(At(Ann()).Position(), Vec3::down);
    session.Run(1);
    for (TestPeer& peer : session.peers) EXPECT_EQ(At(peer).Position(), Vec3::up);
}

TEST_F(NetworkTransformTest, OnlyTheHolderSimulatesABodyAndTheNextOneKeepsItsSpeed) {
    Ann().Spawn<RigidBody>("ball")->SetVelocity({4, 0, 0});
    session.Run(0.5);
    EXPECT_TRUE(Bob().Find<RigidBody>()->IsKinematic());
    // The body is made kinematic on Bob's side alone. The shared state keeps the real setting,
    // which the next holder needs to simulate it again.
    EXPECT_FALSE(Bob().Find<NetworkRigidBody>()->IsKinematicInState());

    Bob().Find<NetworkObject>()->RequestStateAuthority();
    session.Run(0.5);
    EXPECT_TRUE(Ann().Find<RigidBody>()->IsKinematic());
    // After about a second of falling, gravity alone makes roughly -9.8. A body that started from
    // rest at the handover would be near -4.9 and have lost its 4 sideways.
    EXPECT_THAT(Bob().Find<RigidBody>()->Velocity(), IsNear(Vec3{4, -9.5f, 0}, 0.6));
    EXPECT_NEAR(At(Ann()).Position().x, 3.6f, 0.3f);
}

/// Bytes that Bob receives while Ann walks the object of `name` for 60 frames.
size_t BytesWhileWalking(const std::string& name) {
    ProbeSession session;
    session.AddFile("carrier.jsonc", R"({ "template": "mover",
        "children": [{ "name": "Pocket", "children": [{ "template": "mover", "name": "Pen" }] }] })");
    TestPeer &ann = session.Join(), &bob = session.Join();
    const Ref<NetworkObject> object = ann.Spawn(name);
    session.Run(0.5);
    // Counted from here, so that the cost of joining and spawning stays out.
    const size_t before = bob.link.BytesToClient();
    for (int frame = 1; frame <= 60; ++frame) {
        object->Owner().SetWorldPose({{frame * 0.05f, 0, 0}, Quat::Euler(0, frame * 2.f, 0)});
        session.Step();
    }
    return bob.link.BytesToClient() - before;
}

TEST_F(NetworkTransformTest, ANestedObjectRidesAlongForFreeAndIsPlacedInTheWorldOnceTakenOut) {
    // The Pen does not move within its parent, so it must not add a single byte to the walk.
    EXPECT_EQ(BytesWhileWalking("carrier"), BytesWhileWalking("mover"));

    const Ref<NetworkObject> carrier = Ann().Spawn("carrier");
    session.Run(0.1);
    Ann().Use();
    // Calls Use, so each lookup also switches the peer in use.
    const auto pen = [](TestPeer& peer) {
        peer.Use();
        return FindByName("Pen");
    };
    ASSERT_TRUE(pen(Ann()) && pen(Bob()));
    carrier->Owner().SetWorldPose({{3, 0, 0}, Quat::Euler(0, 90, 0)});
    pen(Ann())->SetLocalPosition({0, 0, 0.2f});
    session.Run(1);
    EXPECT_THAT(pen(Bob())->Position(), IsNear(pen(Ann())->Position(), 0.002));
    EXPECT_EQ(pen(Bob())->Parent()->Name(), "Pocket");

    pen(Ann())->SetParent(nullptr);
    Ann().Use();
    pen(Ann())->SetWorldPose({{-4, 2, 1}, Quat::Euler(30, 0, 0)});
    // The carrier moves on after the pen was taken out. Had Bob kept it under Pocket, it would be
    // dragged along.
    carrier->Owner().SetPosition({8, 0, 0});
    session.Run(1);
    EXPECT_THAT(pen(Bob())->Position(), IsNear(Vec3{-4, 2, 1}, 0.002));
    EXPECT_THAT(pen(Bob())->Rotation(), IsNear(Quat::Euler(30, 0, 0), 0.1));
}

}  // namespace
}  // namespace engine
