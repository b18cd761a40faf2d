/*
 * The station template from the playground is loaded as it is, to check that its cube and ball
 * work for two users. Each hand carries both kinds of grabber at once, so the tests also show that
 * these do not get in each other's way. Take does the grabbing, and the results are compared on
 * both peers.
 */
#include "SharedHands.h"
#include "presence/network/grabbing/NetworkGrabbable.h"
#include "presence/network/grabbing/NetworkHandColliderGrabbing.h"

namespace XR::Shared::Grabbing {
namespace {

using NetworkHandColliderBased::NetworkHandColliderGrabbable, NetworkHandColliderBased::NetworkHandColliderGrabber;

/// The playground's station, with two users whose hands carry both kinds of grabber.
class HandsStation : public testing::Test, public SharedHands {
protected:
    HandsStation()
        : SharedHands(R"({ "template": "rooms/playground/shared/hands", "name": "Station" })",
                      R"("NetworkGrabber": {}, "NetworkHandColliderGrabber": {},
                         "SphereCollider": { "radius": 0.04, "trigger": true }, "RigidBody": { "kinematic": true })") {}

    /// Closes the user's right hand where `object` lies on this peer.
    void Take(TestPeer& peer, Component& object) {
        MoveHand(peer, object.Owner().Position());
        // The hand arrives open and gets two steps to be in place before it closes.
        session.Step(2);
        HandOf(peer).isGrabbing = true;
        session.Run(0.5);
    }

    // Base classes are constructed before members, so the session already exists when these two
    // enter, Ann first.
    TestPeer &ann = Enter(), &bob = Enter();
};

TEST_F(HandsStation, TheCubeIsHandedOverAndFallsBackOnTheBenchWhenLetGo) {
    // The objects get a second to come to rest, so that `resting` is a settled position to compare
    // with later.
    session.Run(1);
    const Vec3 resting = bob.Find<NetworkGrabbable>()->Owner().Position();
    Take(bob, *bob.Find<NetworkGrabbable>());
    // The hand closed at the cube's own position, so cube and hand move by the same 0.3.
    MoveHand(bob, resting + Vec3::up * 0.3f);
    session.Run(0.5);
    EXPECT_EQ(ann.Find<NetworkGrabbable>()->CurrentGrabber.Get(), PlayerHand<NetworkGrabber>(ann, bob));
    EXPECT_THAT(ann.Find<NetworkGrabbable>()->Owner().Position(), IsNear(resting + Vec3::up * 0.3f, 0.01));

    // Bob does not let go first: Ann takes the cube out of his closed hand.
    Take(ann, *ann.Find<NetworkGrabbable>());
    for (TestPeer* peer : {&ann, &bob})
        EXPECT_EQ(peer->Find<NetworkGrabbable>()->CurrentGrabber.Get(), PlayerHand<NetworkGrabber>(*peer, ann));
    HandOf(ann).isGrabbing = false;
    session.Run(2);
    for (TestPeer* peer : {&ann, &bob}) {
        // Bob's hand has been closed all along, yet the cube must not return to it when Ann's
        // opens.
        EXPECT_FALSE(peer->Find<NetworkGrabbable>()->IsGrabbed());
        EXPECT_THAT(peer->Find<NetworkGrabbable>()->Owner().Position(), IsNear(resting, 0.02));
    }
}

TEST_F(HandsStation, TheBallIsHeldByTheHandThatTouchedIt) {
    session.Run(1);
    Take(bob, *bob.Find<NetworkHandColliderGrabbable>());
    const auto hand = PlayerHand<NetworkHandColliderGrabber>(ann, bob);
    EXPECT_EQ(ann.Find<NetworkHandColliderGrabbable>()->CurrentGrabber.Get(), hand);
    // The hold is recorded at both ends, and on Ann's peer both must point to her own copies.
    EXPECT_EQ(hand->GrabbedObject.Get(), ann.Find<NetworkHandColliderGrabbable>());
}

}  // namespace
}  // namespace XR::Shared::Grabbing
