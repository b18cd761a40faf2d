/*
 * Grabbing a cube moves its state authority to the peer of the grabbing hand, and these tests
 * follow that through delays, rival grabs and departures. Take closes a hand on the cube,
 * NoteEvents logs the grab events of each peer, and the session is then run until the peers should
 * agree. CurrentGrabber is compared on each peer with that peer's own copy of the hand. The last
 * test does the same without a session.
 */
#include "SharedHands.h"
#include "engine/physics/RigidBody.h"
#include "presence/network/SharedAuthorityExtensions.h"
#include "presence/network/grabbing/NetworkGrabbable.h"

namespace XR::Shared::Grabbing {
namespace {

using testing::ElementsAre;

// Repeats the position in the scene text below, and Take relies on it.
constexpr Vec3 cubeAt{0, 1, 1};

class NetworkGrabbing : public testing::Test, public SharedHands {
protected:
    NetworkGrabbing()
        : SharedHands(R"({ "name": "Cube", "position": [0, 1, 1], "NetworkObject": {},
                           "NetworkTransform": { "interpolationTarget": "Model" }, "BoxCollider": { "size": 0.1 },
                           "XR.Shared.Grabbing.Grabbable": {}, "NetworkGrabbable": {}, "children": [{ "name": "Model" }] })",
                      R"("NetworkGrabber": {})") {}

    static NetworkGrabbable& CubeOf(TestPeer& peer) { return *peer.Find<NetworkGrabbable>(); }
    // This is the local grabber below the hardware hand, as opposed to the NetworkGrabber of the
    // player that PlayerHand returns.
    static Grabber& GrabberOf(TestPeer& peer) { return *HandOf(peer).Owner().GetComponentInChildren<Grabber>(); }

    /// Notes the grab events of the cube on every peer so far.
    void NoteEvents() {
        for (TestPeer& peer : session.peers) {
            // The handlers keep a reference to this entry. That is sound because a std::map does
            // not move its elements when others are added.
            auto& log = events[&peer];
            CubeOf(peer).onDidGrab.Subscribe(&listener, [&log] { log.push_back("grab"); });
            CubeOf(peer).onDidUngrab.Subscribe(&listener, [&log] { log.push_back("ungrab"); });
        }
    }

    /// Closes the user's right hand on the cube.
    void Take(TestPeer& peer) {
        // The hand stops 0.05 in front of the centre, on the face of the 0.1 wide cube, and a grab
        // keeps that offset. It aims at the starting place, so a cube that has been moved is not
        // found.
        MoveHand(peer, cubeAt - Vec3{0, 0, 0.05f});
        HandOf(peer).isGrabbing = true;
        session.Step(2);
    }

    std::map<TestPeer*, std::vector<std::string>> events;
    Object listener;
};

TEST_F(NetworkGrabbing, AGrabTakesTheAuthorityAndEveryPeerSeesTheCubeInTheHandUntilItOpens) {
    TestPeer &ann = Enter(), &bob = Enter();
    // Ann entered first and so has the authority at the start, which means Bob's grab has to take
    // it from her.
    ASSERT_TRUE(CubeOf(ann).HasStateAuthority());
    NoteEvents();
    Take(bob);
    // Take runs just two steps, so the request is still pending here.
    EXPECT_TRUE(CubeOf(bob).isTakingAuthority());
    session.Run(0.5);
    EXPECT_TRUE(CubeOf(bob).HasStateAuthority());
    EXPECT_EQ(CubeOf(ann).CurrentGrabber.Get(), PlayerHand<NetworkGrabber>(ann, bob));

    // With the offset of -0.05 in z kept, the cube itself should end at cubeAt + {0.5, 0, 0}.
    MoveHand(bob, cubeAt + Vec3{0.5f, 0, -0.05f});
    session.Run(0.5);
    for (TestPeer* peer : {&ann, &bob}) {
        EXPECT_THAT(CubeOf(*peer).Owner().Position(), IsNear(cubeAt + Vec3{0.5f, 0, 0}, 0.01)) << peer->Id().ToString();
        // The model is the interpolation target and can be placed apart from the networked root,
        // so it is checked as well.
        EXPECT_THAT(CubeOf(*peer).Owner().FindChild("Model")->Position(), IsNear(cubeAt + Vec3{0.5f, 0, 0}, 0.01));
    }

    HandOf(bob).isGrabbing = false;
    session.Run(0.5);
    EXPECT_FALSE(CubeOf(ann).IsGrabbed());
    for (TestPeer* peer : {&ann, &bob}) EXPECT_THAT(events[peer], ElementsAre("grab", "ungrab"));
}

TEST_F(NetworkGrabbing, AHandThatWasNotLiveWhenThePlayerSpawnedStillSharesItsGrab) {
    TestPeer &ann = Enter(), &bob = Enter();
    bob.Use();
    // Clearing the link stands for a hand that was not found at spawn. The grab has to find its
    // networked counterpart again, or Ann would see nothing.
    GrabberOf(bob).networkGrabber = nullptr;
    Take(bob);
    session.Run(0.5);
    EXPECT_EQ(CubeOf(ann).CurrentGrabber.Get(), PlayerHand<NetworkGrabber>(ann, bob));
}

/// With the seconds between the two grabs.
class TwoGrabs : public NetworkGrabbing, public testing::WithParamInterface<double> {};

TEST_P(TwoGrabs, TheLaterHoldsTheCubeAndEveryPeerSeesTheHandOver) {
    TestPeer &ann = Enter(), &bob = Enter(), &cat = Enter();
    NoteEvents();
    Take(bob);
    // After 0.5 s Bob's grab has settled. With 0.0 little more than the steps in Take separates
    // the two, so Cat's grab comes while Bob's is still fresh.
    session.Run(GetParam());
    Take(cat);
    session.Run(1);
    for (TestPeer* peer : {&ann, &bob, &cat}) {
        EXPECT_EQ(CubeOf(*peer).CurrentGrabber.Get(), PlayerHand<NetworkGrabber>(*peer, cat));
        // The three entries are Bob's grab, its end and Cat's grab. No peer may skip straight to
        // the last holder, however close the grabs are.
        EXPECT_THAT(events[peer], ElementsAre("grab", "ungrab", "grab"));
    }
    EXPECT_TRUE(CubeOf(cat).HasStateAuthority());
}

INSTANTIATE_TEST_SUITE_P(NetworkGrabbing, TwoGrabs, testing::Values(0.5, 0.0));

TEST_F(NetworkGrabbing, WhileTheAuthorityIsOnItsWayTheGrabberSeesTheCubeInTheHandAndAnEarlyReleasePublishesNone) {
    TestPeer &ann = Enter(), &bob = Enter();
    NoteEvents();
    bob.link.Conditions().delay = 0.3;
    Take(bob);
    MoveHand(bob, cubeAt + Vec3{0.2f, 0, -0.05f});
    session.Step(3);
    EXPECT_TRUE(CubeOf(bob).isTakingAuthority());
    // The model is what the user sees, and it must be in the hand before the authority has come.
    EXPECT_THAT(CubeOf(bob).Owner().FindChild("Model")->Position(), IsNear(cubeAt + Vec3{0.2f, 0, 0}, 0.01));

    HandOf(bob).isGrabbing = false;
    // Two seconds outlast the delay, so a grab published late would show up in the logs, which
    // have to stay empty.
    session.Run(2);
    for (TestPeer* peer : {&ann, &bob}) {
        EXPECT_FALSE(CubeOf(*peer).IsGrabbed());
        EXPECT_THAT(events[peer], ElementsAre());
    }
}

TEST_F(NetworkGrabbing, WhenTheHolderLeavesOnlyThePeerWithTheLowestIdTakesTheCubeOver) {
    TestPeer &ann = Enter(), &bob = Enter(), &cat = Enter();
    Take(ann);
    session.Run(0.5);
    // Ann lets go but keeps the authority, so her leaving is tested with a cube that nobody holds.
    HandOf(ann).isGrabbing = false;
    session.Run(0.5);
    // Ann still holds the authority, so the call leaves it alone.
    for (TestPeer* peer : {&bob, &cat})
        ::SharedAuthorityExtensions::EnsureAuthorityIsAttributed(CubeOf(*peer).NetObject());
    session.Run(0.5);
    EXPECT_TRUE(CubeOf(ann).HasStateAuthority());

    // Those who remain attribute it themselves when she leaves.
    ann.Runner().Shutdown();
    // The expectations below name Bob, which is right only if his id is the lower of the two.
    ASSERT_LT(bob.Id(), cat.Id());
    session.Run(1.5);
    for (TestPeer* peer : {&bob, &cat}) {
        EXPECT_EQ(CubeOf(*peer).NetObject()->StateAuthority(), bob.Id());
        EXPECT_EQ(CubeOf(*peer).NetObject()->InputAuthority(), bob.Id());
    }
}

TEST_F(NetworkGrabbing, ACubeLeftInTheHandOfSomeoneWhoLeftIsLetGoForAllAndGoesToTheNextHand) {
    TestPeer &ann = Enter(), &bob = Enter(), &cat = Enter();
    Take(ann);
    session.Run(0.5);
    // The logs start while Ann is already holding the cube, so the first entry to expect is
    // "ungrab".
    NoteEvents();
    ann.Runner().Shutdown();
    session.Run(1.5);
    // Whoever took the authority over let go for her, so the cube is free on every peer and not held in mid-air.
    for (TestPeer* peer : {&bob, &cat}) {
        EXPECT_FALSE(CubeOf(*peer).IsGrabbed());
        // The qualified call reads the stored id itself. An empty id shows that the grabber was
        // really cleared, and not just that it no longer leads to a living hand.
        EXPECT_EQ(CubeOf(*peer).CurrentGrabber.Networked::Get(), NetworkComponentId());
        EXPECT_THAT(events[peer], ElementsAre("ungrab")) << peer->Id().ToString();
    }
    Take(cat);
    session.Run(0.5);
    EXPECT_TRUE(CubeOf(cat).HasStateAuthority());
    EXPECT_EQ(CubeOf(bob).CurrentGrabber.Get(), PlayerHand<NetworkGrabber>(bob, cat));
    EXPECT_THAT(events[&bob], ElementsAre("ungrab", "grab"));
}

TEST_F(NetworkGrabbing, AllAuthorityThatDoesNotComeInTimeAssignsNoInputAuthority) {
    TestPeer &ann = Enter(), &bob = Enter();
    bob.link.Conditions().delay = 0.3;
    // The wait of 0.2 s is shorter than the link's delay of 0.3 s, so the task must end with
    // false. The state authority still arrives afterwards, but the input authority stays
    // unassigned.
    const Task<bool> asked = ::SharedAuthorityExtensions::RequestAllAuthority(CubeOf(bob).NetObject(), 0.2f);
    session.Run(2);
    ASSERT_TRUE(asked.IsDone());
    EXPECT_FALSE(asked.Result());
    EXPECT_TRUE(CubeOf(bob).HasStateAuthority());
    EXPECT_EQ(CubeOf(ann).NetObject()->InputAuthority(), PlayerId());
}

TEST(OfflineGrabbing, OutsideASessionTheCubeFollowsTheHandHereAlone) {
    TestEngine test(RegisterSharedHands);
    const auto cube = test.Add(R"({ "position": [0, 1, 1], "NetworkObject": {}, "RigidBody": { "gravity": false },
        "NetworkRigidBody": {}, "BoxCollider": { "size": 0.1 }, "XR.Shared.Grabbing.Grabbable": {},
        "NetworkGrabbable": {} })");
    const auto hand =
        test.Add(R"({ "position": [0, 1, 0.95], "TestHardwareHand": {}, "children": [{ "Grabber": {} }] })");
    // The hand has to count as closed before the grab, because opening it is what ends the hold
    // further down.
    hand->GetComponent<TestHardwareHand>()->isGrabbing = true;
    hand->GetComponentInChildren<Grabber>()->Grab(*cube->GetComponent<Grabbable>());
    hand->SetPosition({1, 1, 0.95f});
    test.Step(2);
    // The hand took the cube from 0.05 in front, so at z 0.95 it holds it at z 1.
    EXPECT_THAT(cube->Position(), IsNear(Vec3{1, 1, 1}, 0.001));
    EXPECT_TRUE(cube->GetComponent<RigidBody>()->IsKinematic());
    hand->GetComponent<TestHardwareHand>()->isGrabbing = false;
    test.Step();
    // Being kinematic lasts only as long as the hold; the body gets its earlier state back.
    EXPECT_FALSE(cube->GetComponent<RigidBody>()->IsKinematic());
}

}  // namespace
}  // namespace XR::Shared::Grabbing
