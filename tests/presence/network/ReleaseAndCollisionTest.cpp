/*
 * Two things are tested for bodies with physics: the speed they have after a hand lets go, and
 * which peer owns them after a collision. Body writes the scene text of one object and On fetches
 * a component from one peer's copy of it. In the collision tests the two bodies first belong to
 * different peers, then one is driven into the other.
 */
#include "SharedHands.h"
#include "engine/net/NetworkRigidBody.h"
#include "presence/network/grabbing/SharedPhysicsAuthorityTransfer.h"

namespace XR::Shared::Grabbing {
namespace {

// `grabbable` is pasted between the braces of the Grabbable, so an empty text gives the default
// settings. Callers join several bodies with commas themselves.
std::string Body(std::string_view name, Vec3 at, std::string_view grabbable, bool kinematic = false) {
    return fmt::format(R"({{ "name": "{}", "position": [{}, {}, {}], "NetworkObject": {{}},
        "RigidBody": {{ "gravity": false, "kinematic": {} }}, "NetworkRigidBody": {{ "interpolationTarget": "Model" }},
        "BoxCollider": {{ "size": 0.1 }}, "XR.Shared.Grabbing.Grabbable": {{ {} }}, "NetworkGrabbable": {{}},
        "SharedPhysicsAuthorityTransfer": {{}}, "children": [{{ "name": "Model" }}] }})",
                       name, at.x, at.y, at.z, kinematic, grabbable);
}

template <class T>
T& On(TestPeer& peer, std::string_view name) {
    // The lookup works on the current engine, so the peer must be made current first, and it stays
    // so after the call. The name has to exist there, as the result is dereferenced at once.
    peer.Use();
    return *FindByName(name, Inactive::Include)->GetComponent<T>();
}

TEST(SharedRelease, AThrowKeepsTheHandsSpeedOnlyWhenAskedAndAKinematicBodyStaysSo) {
    struct Case {
        const char* name;
        Vec3 at;
        Vec3 velocity;
        bool kinematic;
    };
    // All three get the same motion, and only the settings differ. The fixed one asks for the
    // velocity too, but must stay kinematic and at rest.
    const Case cases[]{
        {"Thrown", {-1, 1, 1}, {1, 0, 0}, false}, {"Dropped", {0, 1, 1}, {}, false}, {"Fixed", {1, 1, 1}, {}, true}};
    SharedHands hands(Body("Thrown", cases[0].at, R"("applyVelocityOnRelease": true)") + "," +
                          Body("Dropped", cases[1].at, "") + "," +
                          Body("Fixed", cases[2].at, R"("applyVelocityOnRelease": true)", true),
                      R"("NetworkGrabber": {})");
    TestPeer& ann = hands.Enter();
    for (const Case& row : cases) {
        SharedHands::MoveHand(ann, row.at - Vec3{0, 0, 0.05f});
        SharedHands::HandOf(ann).isGrabbing = true;
        hands.session.Run(0.5);
        for (int frame = 1; frame <= 20; ++frame) {
            // Twenty steps of 1/60 carry the body 1/3 to the right at 1 unit a second, the speed
            // expected of the thrown one.
            SharedHands::MoveHand(ann, row.at + Vec3{frame / 60.f, 0, -0.05f});
            hands.session.Step();
        }
        SharedHands::HandOf(ann).isGrabbing = false;
        hands.session.Step(2);
        const RigidBody& body = *On<RigidBody>(ann, row.name).GetComponent<RigidBody>();
        EXPECT_EQ(body.IsKinematic(), row.kinematic) << row.name;
        EXPECT_THAT(body.Velocity(), IsNear(row.velocity, 0.05)) << row.name;
    }
}

TEST(SharedCollision, TheFasterBodysPeerTakesTheSlowerOneOver) {
    SharedHands hands(Body("Still", {0, 1, 1}, "") + "," + Body("Moving", {1, 1, 1}, ""), R"("NetworkGrabber": {})");
    TestPeer &ann = hands.Enter(), &bob = hands.Enter();
    // Ann entered first and owns both bodies, so Bob asks for one to make the collision cross two
    // owners.
    On<NetworkObject>(bob, "Still").RequestStateAuthority();
    hands.session.Run(0.5);
    ASSERT_TRUE(On<NetworkObject>(bob, "Still").HasStateAuthority());
    ASSERT_TRUE(On<NetworkObject>(ann, "Moving").HasStateAuthority());

    // The faces are 0.9 apart at the start, so at speed 2 they meet after about 0.45 s, well
    // within the second that follows.
    On<RigidBody>(ann, "Moving").SetVelocity({-2, 0, 0});
    hands.session.Run(1);
    for (TestPeer* peer : {&ann, &bob}) {
        EXPECT_EQ(On<NetworkObject>(*peer, "Still").StateAuthority(), ann.Id());
        EXPECT_EQ(On<NetworkObject>(*peer, "Moving").StateAuthority(), ann.Id());
    }
    EXPECT_GE(On<SharedPhysicsAuthorityTransfer>(ann, "Still").lastAuthorityTakeOver, 0);
}

TEST(SharedCollision, AHeldBodyTakesOverWhateverItPushesHoweverSlowly) {
    SharedHands hands(Body("Still", {0, 1, 1}, "") + "," + Body("Held", {0.5f, 1, 1}, ""), R"("NetworkGrabber": {})");
    TestPeer &ann = hands.Enter(), &bob = hands.Enter();
    On<NetworkObject>(bob, "Still").RequestStateAuthority();
    SharedHands::MoveHand(ann, {0.5f, 1, 0.95f});
    SharedHands::HandOf(ann).isGrabbing = true;
    hands.session.Run(0.5);
    ASSERT_TRUE(On<NetworkGrabbable>(ann, "Held").IsGrabbed());
    for (int frame = 1; frame <= 60; ++frame) {
        // The faces start 0.4 apart and close by 0.008 a step, so they meet after about 50 steps
        // and the last 10 push. That is only about 0.48 units a second.
        SharedHands::MoveHand(ann, {0.5f - frame * 0.008f, 1, 0.95f});
        hands.session.Step();
    }
    hands.session.Run(0.5);
    // Bob's view is the one that counts here, since he is the owner who has to give the body up.
    EXPECT_EQ(On<NetworkObject>(bob, "Still").StateAuthority(), ann.Id());
}

}  // namespace
}  // namespace XR::Shared::Grabbing
