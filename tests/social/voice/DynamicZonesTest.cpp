/*
 * Simulates a voice session of two or three networked users and checks how a shared bubble appears
 * between two who stay close, is released when they part and is taken from the pool again. The
 * fixture joins ann at the origin and bob 20 m away before a test body starts; the tests then move
 * the rigs, let session time pass and read the zone each user is in. Peers have their own copies
 * of the networked objects, so which copy a lookup finds depends on the peer last made current
 * with Use.
 */
#include "presence/Register.h"
#include "sdk/Register.h"
#include "social/voice/DynamicZones.h"
#include "social/voice/Register.h"
#include "support/interaction/Interacting.h"
#include "support/voice/VoiceSession.h"

namespace XR::DynamicZones {
namespace {

class DynamicZonesTest : public testing::Test {
protected:
    // Returns a value just so that it can initialise the member prepared. That places it after the
    // session exists and before the first Join, which needs the player template set here.
    bool Prepare() {
        session.playerTemplate = "pair-player.jsonc";
        session.AddFile("pair-player.jsonc", R"({ "template": "presence/rig-user", "ZoneUser": {},
            "DynamicZoneSource": {}, "ZoneAudioInterestChanger": {}, "Speaker": {}, "AudioSource": { "spatialBlend": 1 } })");
        return true;
    }

    // The callback builds what each peer needs under its own runner. The pool and the zone manager
    // are created before Managers, which is then pointed at both.
    VoiceSession::Voice& Join(Vec3 position) {
        return session.Join(std::nullopt, position, {}, [](TestPeer& peer) {
            const Ref<SceneObject> runner = &peer.Runner().Owner();
            SceneObject::Create("Zones", runner)->AddComponent<Zone::ZoneManager>();
            SceneObject::Create("Rig info", runner)->AddComponent<Shared::Rig::RigInfo>();
            const Ref<SceneObject> managers = SceneObject::Create("Managers", runner);
            const Ref<DynamicZonesPool> pool = managers->AddComponent<DynamicZonesPool>();
            pool->dynamiczonePrefab = LoadAsset<Template>("social/voice/dynamic-bubble");
            const Ref<Managers> all = managers->AddComponent<Managers>();
            all->zoneManager = runner->GetComponentInChildren<Zone::ZoneManager>();
            all->dynamicZonespool = pool;
            all->runner = &peer.Runner();
        });
    }

    void TearDown() override { session.ExpectNoErrorsButMissingHardwareRigs(); }

    // Leaves the voice's peer current, and the zone returned is that peer's copy. Two results for
    // different voices are therefore compared by NetId and not by reference.
    static Ref<Zone::Zone> ZoneOf(VoiceSession::Voice& voice) {
        voice.peer.Use();
        return voice.player->GetComponent<Zone::ZoneUser>()->currentZone;
    }

    VoiceSession session{[](Registry& types) {
        support::RegisterUpToInteraction(types);
        Orvane::RegisterPresence(types);
        Orvane::RegisterSdk(types);
        Orvane::RegisterVoice(types);
    }};
    // Members are initialised in the order of declaration, so this has to stay between session and
    // the two joins.
    const bool prepared = Prepare();
    VoiceSession::Voice& ann = Join({0, 0, 0});
    VoiceSession::Voice& bob = Join({20, 0, 0});
};

TEST_F(DynamicZonesTest, TwoWhoStayCloseGetABubbleOfTheirOwnThatGoesWhenTheyPart) {
    session.Run(0.5);
    EXPECT_FALSE(ZoneOf(ann));
    bob.MoveTo({3.9f, 0, 0});
    session.Run(1);
    // ZoneOf(bob) comes last, so bob's peer is current for the checks on bobZone that follow.
    const Ref<Zone::Zone> annZone = ZoneOf(ann), bobZone = ZoneOf(bob);
    ASSERT_TRUE(annZone && bobZone);
    EXPECT_EQ(annZone->NetId(), bobZone->NetId());
    EXPECT_GE(bobZone->VoiceInterestGroup, 11);
    // The bubble stands midway between the two: (0 + 3.9) / 2 = 1.95.
    EXPECT_NEAR(bobZone->Owner().Position().x, 1.95f, 0.01f);
    EXPECT_LT(bobZone->Owner().FindDescendant("Stand")->Position().z, bobZone->Owner().Position().z)
        << "the stand stands behind the pair, not in the way they face";
    const Ref<DynamicZoneAudioFeedback> feedback = bobZone->GetComponent<DynamicZoneAudioFeedback>();
    EXPECT_TRUE(feedback->localUserWasInZone);
    EXPECT_EQ(feedback->numberOfUsersInZone, 2);

    bob.MoveTo({20, 0, 0});
    session.Run(2);
    EXPECT_FALSE(ZoneOf(bob));
    EXPECT_FALSE(ZoneOf(ann)) << "a zone that has had one member for a second is released";
    ann.peer.Use();
    // The released bubble can still be read through the old reference, because it goes back to the
    // pool as unused.
    EXPECT_FALSE(annZone->GetComponent<DynamicZone>()->IsUsed);
}

TEST_F(DynamicZonesTest, ABubbleReleasedWithBothInsideLetsBothOut) {
    bob.MoveTo({3.9f, 0, 0});
    session.Run(1.5);
    ASSERT_TRUE(ZoneOf(ann));
    ASSERT_EQ(ZoneOf(ann)->RigsInzone.Size(), 2);
    // IsUsed is cleared on the peer that has authority over the bubble. The test does not know
    // which of the two that is, so it asks both.
    for (auto* voice : {&ann, &bob}) {
        const Ref<DynamicZone> bubble = ZoneOf(*voice)->GetComponent<DynamicZone>();
        if (bubble->HasStateAuthority()) bubble->IsUsed = false;
    }
    bob.MoveTo({20, 0, 0});
    session.Run(0.5);
    for (auto* voice : {&ann, &bob}) {
        voice->peer.Use();
        // Inactive objects are included so that bubbles lying unused are examined as well.
        for (const Ref<DynamicZone>& bubble : FindAll<DynamicZone>(Inactive::Include))
            EXPECT_THAT(bubble->zone->RigsInzone.Get(), testing::IsEmpty());
    }
}

TEST_F(DynamicZonesTest, ABubbleTakenFromThePoolAgainStartsEmpty) {
    VoiceSession::Voice& carl = Join({-20, 0, 0});
    bob.MoveTo({3.9f, 0, 0});
    session.Run(1.5);
    const Ref<Zone::Zone> bubble = ZoneOf(ann);
    ASSERT_TRUE(bubble);
    bob.MoveTo({20, 0, 0});
    session.Run(2);
    ASSERT_FALSE(ZoneOf(ann)) << "the bubble is released";
    // An entry that arrives late, after the release, leaves someone in the pooled bubble.
    carl.peer.Use();
    const NetworkComponentId late = carl.player->GetComponent<Zone::ZoneUser>()->rig->NetId();
    // Each peer changes the zones it has authority over, so between them the three put carl into
    // the pooled bubbles too. It then does not matter which bubble the pool hands out next.
    for (auto* voice : {&ann, &bob, &carl}) {
        voice->peer.Use();
        for (const Ref<Zone::Zone>& zone : FindAll<Zone::Zone>(Inactive::Include))
            if (zone->HasStateAuthority()) zone->ChangeRigPresence(true, late);
    }
    session.Run(0.5);

    bob.MoveTo({3.9f, 0, 0});
    session.Run(1.5);
    const Ref<Zone::Zone> annZone = ZoneOf(ann), bobZone = ZoneOf(bob);
    ASSERT_TRUE(annZone && bobZone) << "both are in a bubble again";
    EXPECT_EQ(annZone->NetId(), bobZone->NetId());
    ann.peer.Use();
    // Had carl's late entry survived the new use, the size would be 3.
    EXPECT_EQ(annZone->RigsInzone.Size(), 2) << "only the pair is in it";
    EXPECT_FALSE(ZoneOf(carl));
}

/// When a session ends its objects are let go one after another, and a bubble that has gone lingers until the end of
/// the frame, its state no longer readable. A member who moves meanwhile (another zone going tells every user to look
/// again) is simply out of it, and its voice group is left without reading the bubble. Here the bubble had left the
/// zone manager's list already, so that its going tells nobody.
TEST_F(DynamicZonesTest, AMemberOfABubbleThatHasGoneIsInNoZone) {
    bob.MoveTo({3.9f, 0, 0});
    session.Run(1.5);
    const Ref<Zone::Zone> bubble = ZoneOf(ann);
    ASSERT_TRUE(bubble);
    ann.peer.Use();
    // Makes sure the bubble has a voice group to leave; without one the move would not exercise
    // that path.
    ASSERT_TRUE(bubble->hasAudioInterestGroup);
    bubble->zoneManager->UnregisterZone(*bubble);
    ann.peer.Runner().Despawn(bubble->NetObject());
    ann.MoveTo({-20, 0, 0});
    const Ref<Zone::ZoneUser> user = ann.player->GetComponent<Zone::ZoneUser>();
    // Called directly, without running the session first, since the despawned bubble lingers only
    // until the frame ends.
    user->OnDidMove();
    EXPECT_FALSE(user->currentZone);
}

TEST_F(DynamicZonesTest, UsersWhoMeetOnlyBrieflyOrStandTooFarGetNoBubble) {
    // At exactly 4 m a full second brings no bubble, while 3.9 m does in the tests above.
    bob.MoveTo({4.f, 0, 0});
    session.Run(1);
    EXPECT_FALSE(ZoneOf(ann));
    bob.MoveTo({3.f, 0, 0});
    // At 3 m they are close enough, but six steps are too short a stay. The second that follows
    // shows that no bubble turns up belatedly.
    session.Step(6);
    bob.MoveTo({20.f, 0, 0});
    session.Run(1);
    EXPECT_FALSE(ZoneOf(ann));
    EXPECT_FALSE(ZoneOf(bob));
}

}  // namespace
}  // namespace XR::DynamicZones
