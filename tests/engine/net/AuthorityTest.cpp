/*
 * Tests who may write to a networked object, how that right moves between peers, and where remote
 * calls run. Three peers join one simulated session; Ann spawns a probe and so holds its state
 * authority, while Bob has the input authority. The probe logs changes, gains, losses and calls as
 * strings, so the tests can compare the exact order on every peer. Delays, partitions and frozen
 * peers produce the awkward timings, and nothing travels until the session is run. The last test
 * checks the contact rule as a plain function.
 */
#include "engine/net/Authority.h"
#include "engine/net/service/Session.h"
#include "support/net/Probe.h"

namespace engine {
namespace {

using testing::ElementsAre;

class AuthorityTest : public testing::Test {
protected:
    void SetUp() override {
        ann.Spawn("probe", {.inputAuthority = bob.Id()});
        session.Run(0.1);
        // Dropping the events of the spawn lets the tests list just what they cause themselves.
        for (TestPeer& peer : session.peers) At(peer).events.clear();
    }

    static Probe& At(TestPeer& peer) { return *peer.Find<Probe>(); }
    static NetworkObject& ObjectAt(TestPeer& peer) { return *peer.Find<NetworkObject>(); }

    void ExpectEverywhere(PlayerId holder, int count) {
        for (TestPeer& peer : session.peers) {
            EXPECT_EQ(ObjectAt(peer).StateAuthority(), holder);
            EXPECT_EQ(At(peer).count, count);
        }
    }

    ProbeSession session;
    // The peers join in order of declaration, which gives Ann, Bob and Cat the ids 1, 2 and 3 that
    // the tests spell out. The session has to be declared before them.
    TestPeer &ann = session.Join(), &bob = session.Join(), &cat = session.Join();
};

/// The way that features write: ask once, poll, write.
Task<> AppendDigit(Ref<Probe> probe, int digit) {
    probe->NetObject()->RequestStateAuthority();
    while (!probe->HasStateAuthority()) co_await Seconds(0.01);
    // Appending a digit makes the order of writers visible: 1, then 2, then 3 gives 123, and a
    // writer with stale state would lose a digit.
    probe->count = probe->count * 10 + digit;
}

TEST_F(AuthorityTest, RequestsAreGrantedInOrderWithTheLatestStateAndTimeToUseIt) {
    // Cat asks first, but her delay lets Bob's request overtake hers, so Bob is served before her.
    cat.link.Conditions().delay = 0.02;
    AppendDigit(At(cat), 3);
    AppendDigit(At(bob), 2);
    EXPECT_FALSE(At(bob).HasStateAuthority());
    // This write comes after both requests were made, yet Bob must start from it: he gains with 1
    // and makes it 12.
    At(ann).count = 1;
    session.Run(1);

    ExpectEverywhere(cat.Id(), 123);
    EXPECT_THAT(At(ann).events, ElementsAre("0 -> 1", "lost with 1", "1 -> 12", "12 -> 123"));
    EXPECT_THAT(At(bob).events, ElementsAre("0 -> 1", "gained with 1", "1 -> 12", "lost with 12", "12 -> 123"));
}

TEST_F(AuthorityTest, ReleaseActsAtOnceAndDeliversOnlyEarlierWrites) {
    At(ann).count = 1;
    ObjectAt(ann).ReleaseStateAuthority();
    EXPECT_EQ(ObjectAt(ann).StateAuthority(), PlayerId());
    // Ann has already let go, so this 2 is not delivered, and her own copy is back at 1 by the end
    // of the run.
    At(ann).count = 2;
    session.Run(2);
    ExpectEverywhere({}, 1);
    EXPECT_THAT(At(bob).events, ElementsAre("0 -> 1"));
}

TEST_F(AuthorityTest, SilentHolderIsCutOffAndItsLateWritesAreVoid) {
    ann.link.Conditions().partitioned = true;
    ann.frozen = true;
    ObjectAt(bob).RequestStateAuthority();
    // Bob is still refused 0.2 seconds before the limit and has the object 0.2 seconds after it,
    // since Ann can't answer.
    session.Run(Session::HandOverLimit - 0.2);
    EXPECT_FALSE(At(bob).HasStateAuthority());
    session.Run(0.4);
    EXPECT_TRUE(At(bob).HasStateAuthority());

    ann.frozen = false;
    At(ann).count = 7;
    // Ann takes these steps while still cut off and unaware of her loss. Her 7 must not replace
    // Bob's state once the link is back, so the count ends at 0.
    session.Step(2);
    ann.link.Conditions().partitioned = false;
    session.Run(0.2);
    ExpectEverywhere(bob.Id(), 0);
}

TEST_F(AuthorityTest, DespawnNeedsAuthorityAlsoWhenItsLossIsNotYetKnown) {
    bob.Runner().Despawn(ObjectAt(bob));
    EXPECT_EQ(bob.Logged("without state authority"), 1);

    ObjectAt(bob).RequestStateAuthority();
    // A frozen Ann doesn't hear that Bob was given the object, so her despawn is made in good
    // faith and must still have no effect.
    ann.frozen = true;
    session.Run(Session::HandOverLimit + 0.2);
    ann.Runner().Despawn(ObjectAt(ann));
    ann.frozen = false;
    session.Run(0.2);
    ExpectEverywhere(bob.Id(), 0);
}

TEST_F(AuthorityTest, LeavingTakesThePlayerObjectAndOrphansTheRest) {
    const auto avatar = ann.Spawn("nest");
    ann.Runner().SetPlayerObject(*avatar);
    avatar->ReleaseStateAuthority();
    const PlayerId leaver = ann.Id();
    session.Run(0.1);
    const auto copy = bob.Runner().PlayerObject(leaver);
    EXPECT_THROW(bob.Runner().SetPlayerObject(*copy), Error);
    // As long as its player is in the session, a player object can't be taken over, not even after
    // being released and past the hand-over limit. The nested network objects follow the same
    // rule.
    for (const auto& part : copy->GetComponentsInChildren<NetworkObject>()) part->RequestStateAuthority();
    session.Run(Session::HandOverLimit + 1);
    for (const auto& part : copy->GetComponentsInChildren<NetworkObject>()) EXPECT_EQ(part->StateAuthority(), leaver);

    int told = 0;
    bob.Runner().OnPlayerLeft.Subscribe([&](PlayerId player) {
        ++told;
        EXPECT_EQ(player, leaver);
        EXPECT_THAT(bob.Runner().ActivePlayers(), ElementsAre(PlayerId{2}, PlayerId{3}));
        // By the time the event is raised, the leaver's object with its nested parts is gone, and
        // the probe remains without a holder.
        EXPECT_EQ(FindAll<NetworkObject>().size(), 1u);
        EXPECT_EQ(ObjectAt(bob).StateAuthority(), PlayerId());
        EXPECT_EQ(At(bob).count, 8) << "the last write before leaving";
    });
    // No step lies between this write and the shutdown, so leaving has to send what is still
    // pending.
    At(ann).count = 8;
    ann.Runner().Shutdown();
    session.Run(0.2);
    EXPECT_EQ(told, 1);
    session.Join();
    EXPECT_EQ(FindAll<NetworkObject>().size(), 1u);
}

TEST_F(AuthorityTest, CallsReachTheirTargetsAfterEarlierWrites) {
    At(ann).count = 1;
    At(ann).CallRemote(&Probe::Shout, "hey");
    // The call runs at once on the caller, whereas the change to 1 is reported in a later step;
    // the other peers see the change first.
    EXPECT_THAT(At(ann).events, ElementsAre("shout hey from 1 with 1"));
    session.Run(0.1);
    At(bob).CallRemote(&Probe::Tell, "hö");
    At(bob).CallRemoteOn(PlayerId{3}, &Probe::Whisper, "psst");
    // A call aimed at the caller itself runs there too and goes to nobody else.
    At(bob).CallRemoteOn(PlayerId{2}, &Probe::Whisper, "me");
    session.Run(0.1);

    EXPECT_THAT(At(ann).events, ElementsAre("shout hey from 1 with 1", "0 -> 1", "tell hö from 2 with 1"));
    EXPECT_THAT(At(bob).events, ElementsAre("0 -> 1", "shout hey from 1 with 1", "whisper me from 2 with 1"));
    EXPECT_THAT(At(cat).events, ElementsAre("0 -> 1", "shout hey from 1 with 1", "tell hö from 2 with 1",
                                            "whisper psst from 2 with 1"));
}

TEST_F(AuthorityTest, RestrictedCallsAreRefusedBySenderAndReceiver) {
    At(cat).CallRemote(&Probe::Shout, "no");
    At(cat).CallRemoteOn(PlayerId{1}, &Probe::Whisper, "no");
    EXPECT_EQ(cat.TakeErrors().size(), 2u);

    // Bob still believes that he has the input authority.
    ObjectAt(ann).AssignInputAuthority(PlayerId{3});
    // Bob's own check passes on his outdated knowledge, so the refusal has to come from Ann, who
    // already knows better.
    At(bob).CallRemoteOn(PlayerId{1}, &Probe::Whisper, "late");
    session.Run(0.1);
    EXPECT_TRUE(ObjectAt(cat).HasInputAuthority());
    EXPECT_EQ(ann.Logged("Ignored a remote call"), 1);
    for (TestPeer& peer : session.peers) EXPECT_THAT(At(peer).events, testing::IsEmpty());
}

TEST_F(AuthorityTest, CallForTheAuthorityRunsOnceWhoeverHoldsTheObject) {
    At(cat).CallRemote(&Probe::Add, 1);
    session.Run(0.1);

    // This one is on its way to Ann when she lets go, and the next finds no holder.
    ann.link.Conditions().delay = 0.3;
    At(cat).CallRemote(&Probe::Add, 10);
    // The run is shorter than the delay of 0.3 seconds, so the call with 10 is still under way at
    // the release.
    session.Run(0.1);
    ObjectAt(ann).ReleaseStateAuthority();
    session.Run(1);
    At(cat).CallRemote(&Probe::Add, 100);
    session.Run(1);
    ExpectEverywhere({}, 1);

    ObjectAt(bob).RequestStateAuthority();
    session.Run(1);
    // Both waiting calls run once when Bob takes the object: 1 + 10 + 100 = 111.
    ExpectEverywhere(bob.Id(), 111);
}

TEST_F(AuthorityTest, TheWaitForAuthorityEndsWhenItComesOrWhenTheLimitIsReached) {
    bob.Use();
    const Task<bool> granted = AcquireStateAuthority(&ObjectAt(bob));
    session.Run(0.5);
    ASSERT_TRUE(granted.IsDone());
    EXPECT_TRUE(granted.Result());

    cat.link.Conditions().partitioned = true;
    cat.Use();
    const Task<bool> cut = AcquireStateAuthority(&ObjectAt(cat));
    // The wait is checked 0.2 seconds before and after its limit; a cut-off peer gets false rather
    // than waiting forever.
    session.Run(authorityWaitSeconds - 0.2);
    EXPECT_FALSE(cut.IsDone());
    session.Run(0.4);
    ASSERT_TRUE(cut.IsDone());
    EXPECT_FALSE(cut.Result());
}

TEST(TakeOver, TheFasterBodysPeerTakesTheOtherUnlessItIsHeld) {
    struct Case {
        ContactSide own, other;
        TakeOverRule rule;
        bool takes;
    };
    // A side lists its speed, whether it is held, and whether this peer simulates it. With
    // heldPushes, a held body takes over even at speed 0 against 1, but another held body stays
    // out of reach.
    const Case cases[] = {
        {{2, false, true}, {1, false, false}, {}, true},
        {{1, false, true}, {2, false, false}, {}, false},
        {{2, false, false}, {1, false, false}, {}, false},  // Not simulated here: not this peer's to decide.
        {{2, false, true}, {1, true, false}, {}, false},    // Held by someone.
        {{2, false, true}, {1, false, true}, {}, false},    // Already here.
        {{2, false, true}, {1, false, true}, {.alsoOwnBodies = true}, true},
        {{0, true, true}, {1, false, false}, {}, false},
        {{0, true, true}, {1, false, false}, {.heldPushes = true}, true},
        {{0, true, true}, {1, true, false}, {.heldPushes = true}, false},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(TakesOverOnContact(each.own, each.other, each.rule), each.takes)
            << each.own.speed << " " << each.own.held << " against " << each.other.speed << " " << each.other.held;
    }
}

}  // namespace
}  // namespace engine
