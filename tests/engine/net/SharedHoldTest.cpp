/*
 * Checks how holding an object in the hand and holding its network authority go together, with one
 * probe that Ann spawns and Bob sees. Each peer has its own SharedHold on its own copy of the
 * object, and the two learn of each other through the authority that moves during Run.
 */
#include "engine/net/SharedHold.h"

#include "engine/net/service/Session.h"
#include "support/net/Probe.h"

namespace engine {
namespace {

class SharedHoldTest : public testing::Test {
protected:
    void SetUp() override {
        ann.Spawn("probe");
        session.Run(0.1);
    }

    static NetworkObject& ObjectAt(TestPeer& peer) { return *peer.Find<NetworkObject>(); }
    static SharedHold HoldAt(TestPeer& peer) {
        peer.Use();
        return SharedHold(AuthorityAccess::Of(ObjectAt(peer)));
    }
    static Ref<Component> Hand(TestPeer& peer) { return peer.Find<Probe>(); }

    ProbeSession session;
    // Declared after `session`, because members are initialised in this order and both joins need
    // it.
    TestPeer &ann = session.Join(), &bob = session.Join();
};

TEST_F(SharedHoldTest, AHandThatClosesTakesTheAuthorityAndTheFormerHolderMustLetGo) {
    SharedHold annHold = HoldAt(ann), bobHold = HoldAt(bob);
    ann.Use();
    annHold.Take(Hand(ann), {{0, 0, 0.1f}, Quat::identity});
    EXPECT_EQ(annHold.CurrentPhase(), SharedHold::Phase::Held);
    EXPECT_FALSE(annHold.LostAuthority());

    bob.Use();
    // Ann spawned the probe and holds it at once. Bob has to ask first, so his hold stays in
    // between until the answer comes and the task ends with true.
    const Task<bool> came = bobHold.TakeAndAwait(Hand(bob), {});
    EXPECT_TRUE(bobHold.IsTakingAuthority());
    session.Run(1);
    ASSERT_TRUE(came.IsDone());
    EXPECT_TRUE(came.Result());
    EXPECT_EQ(bobHold.CurrentPhase(), SharedHold::Phase::Held);
    EXPECT_EQ(bobHold.Holder().Get(), Hand(bob).Get());
    ann.Use();
    EXPECT_TRUE(annHold.LostAuthority());
}

TEST_F(SharedHoldTest, AHandThatOpensWhileTheAuthorityIsOnItsWayLeavesTheObjectFree) {
    // Through the component, as a part does that makes its hold before its object is spawned.
    bob.Use();
    SharedHold hold(AuthorityAccess::Of(Ref<NetworkComponent>(bob.Find<Probe>())));
    const Task<bool> came = hold.TakeAndAwait(Hand(bob), {});
    // The request is already out and cannot be called back. The task must still finish, and the
    // authority that arrives must not close the hand again.
    hold.LetGo();
    session.Run(1);
    ASSERT_TRUE(came.IsDone());
    EXPECT_EQ(hold.CurrentPhase(), SharedHold::Phase::Free);
    EXPECT_FALSE(hold.Holder());
    EXPECT_FALSE(hold.LostAuthority());
}

TEST_F(SharedHoldTest, ALateGiveBackLeavesANewHoldAlone) {
    struct Case {
        bool takenAgain;
        PlayerId expected;
    };
    for (const Case& c : {Case{false, PlayerId()}, Case{true, ann.Id()}}) {
        SharedHold hold = HoldAt(ann);
        ann.Use();
        hold.Take(Hand(ann), {});
        hold.LetGo({.giveBack = true, .giveBackAfter = 0.1});
        EXPECT_EQ(ObjectAt(ann).StateAuthority(), ann.Id()) << "given back at once";
        if (c.takenAgain) hold.Take(Hand(ann), {});
        session.Run(0.5);
        EXPECT_EQ(ObjectAt(ann).StateAuthority(), c.expected) << "taken again: " << c.takenAgain;
        // The first case leaves the object without a holder, so Ann asks for it again before the
        // second one starts.
        if (c.takenAgain) continue;
        ann.Use();
        ObjectAt(ann).RequestStateAuthority();
        session.Run(0.5);
    }
}

TEST_F(SharedHoldTest, AThrownBodyStaysKeptAndAPlacedOneIsNot) {
    SharedHold hold = HoldAt(ann);
    std::vector<bool> kept;
    AuthorityAccess access = AuthorityAccess::Of(ObjectAt(ann));
    // Puts a recorder in place of the original function. Each Take adds true. The first LetGo has
    // stayKept and adds nothing, the second adds false, which makes true, true, false.
    access.keep = [&](bool keep) { kept.push_back(keep); };
    hold.SetAuthority(access);
    ann.Use();
    hold.Take(Hand(ann), {});
    hold.LetGo({.stayKept = true});
    hold.Take(Hand(ann), {});
    hold.LetGo({.giveBack = true});
    EXPECT_EQ(kept, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(ObjectAt(ann).StateAuthority(), PlayerId());
}

}  // namespace
}  // namespace engine
