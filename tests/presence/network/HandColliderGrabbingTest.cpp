/*
 * A ball is grabbed by touch, through the trigger sphere on a networked hand, and both peers must
 * agree on who holds it. SharedHands builds the session from the scene and the hand components
 * passed to it; the tests then move a hand, set isGrabbing and run the session.
 */
#include "SharedHands.h"
#include "engine/net/NetworkRigidBody.h"
#include "presence/network/grabbing/NetworkHandColliderGrabbing.h"

namespace XR::Shared::Grabbing::NetworkHandColliderBased {
namespace {

// This must match the ball's position in the scene text below, as hands are sent here to touch it.
constexpr Vec3 ballAt{0.3f, 1, 0.5f};

class HandColliderGrabbing : public testing::Test, public SharedHands {
protected:
    HandColliderGrabbing()
        : SharedHands(R"({ "name": "Ball", "position": [0.3, 1, 0.5], "NetworkObject": {},
                           "NetworkRigidBody": { "interpolationTarget": "Model" }, "RigidBody": { "gravity": false },
                           "SphereCollider": { "radius": 0.05 }, "NetworkHandColliderGrabbable": {},
                           "children": [{ "name": "Model" }] })",
                      R"("NetworkHandColliderGrabber": {}, "SphereCollider": { "radius": 0.05, "trigger": true },
                         "RigidBody": { "kinematic": true })") {}

    static NetworkHandColliderGrabbable& BallOf(TestPeer& peer) { return *peer.Find<NetworkHandColliderGrabbable>(); }
};

TEST_F(HandColliderGrabbing, OnlyTheOwnHandGrabsAndOpeningItThrowsTheBallForAll) {
    TestPeer &ann = Enter(), &bob = Enter();
    // Bob's hand touches the ball on Ann's peer too, while Ann's own hand is closed elsewhere.
    HandOf(ann).isGrabbing = true;
    MoveHand(bob, ballAt);
    session.Run(0.5);
    // The touch comes from Bob's open hand and the closed hand is Ann's, so neither makes a grab.
    EXPECT_FALSE(BallOf(ann).IsGrabbed());
    HandOf(ann).isGrabbing = false;

    HandOf(bob).isGrabbing = true;
    session.Run(0.5);
    // The first peer says whose view is meant and the second whose hand: this is Bob's hand as it
    // exists on Ann's peer.
    const auto bobsHand = PlayerHand<NetworkHandColliderGrabber>(ann, bob);
    EXPECT_EQ(BallOf(ann).CurrentGrabber.Get(), bobsHand);
    EXPECT_EQ(bobsHand->GrabbedObject.Get(), &BallOf(ann));
    EXPECT_TRUE(BallOf(ann).networkRigidbody->Body()->IsKinematic());

    for (int frame = 1; frame <= 30; ++frame) {
        // Each step moves the hand by 1/60, which is 1 unit a second and 0.5 in all over the 30
        // steps.
        MoveHand(bob, ballAt + Vec3::right * (frame / 60.f));
        session.Step();
    }
    HandOf(bob).isGrabbing = false;
    session.Step(2);
    EXPECT_THAT(BallOf(bob).networkRigidbody->Body()->Velocity(), IsNear(Vec3{1, 0, 0}, 0.05));
    session.Run(0.5);
    for (TestPeer* peer : {&ann, &bob}) {
        EXPECT_FALSE(BallOf(*peer).IsGrabbed());
        EXPECT_FALSE(PlayerHand<NetworkHandColliderGrabber>(*peer, bob)->GrabbedObject);
        // The carry gives 0.5 and the half second of flight at speed 1 about another 0.5. The
        // limit of 0.9 leaves some room for delay.
        EXPECT_GT(BallOf(*peer).Owner().Position().x, ballAt.x + 0.9f);
    }
}

TEST_F(HandColliderGrabbing, LettingGoBeforeTheAuthorityArrivesLeavesTheBallFree) {
    TestPeer &ann = Enter(), &bob = Enter();
    // The delay is far longer than the three steps below, so the hand opens while the authority is
    // still on its way.
    bob.link.Conditions().delay = 0.3;
    MoveHand(bob, ballAt);
    HandOf(bob).isGrabbing = true;
    session.Step(3);
    ASSERT_TRUE(BallOf(bob).isTakingAuthority());
    HandOf(bob).isGrabbing = false;
    session.Run(2);
    // If the late authority had still completed the grab, the ball would now follow the hand
    // upwards.
    MoveHand(bob, ballAt + Vec3::up);
    session.Run(1);
    for (TestPeer* peer : {&ann, &bob}) {
        EXPECT_FALSE(BallOf(*peer).IsGrabbed());
        EXPECT_THAT(BallOf(*peer).Owner().Position(), IsNear(ballAt, 0.01));
    }
}

}  // namespace
}  // namespace XR::Shared::Grabbing::NetworkHandColliderBased
