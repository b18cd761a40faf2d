/*
 * Runs three networked users beside a two-person bubble and a global stage, and checks who is in
 * which zone, who hears whom, who may lock and how spawned bubbles look. Entering a zone changes a
 * user's recorder group and the groups they listen to, and leaving brings back group 1. Tests move
 * rigs, let the session run so that the change reaches the other peers, then read the outcome on
 * several of them. Reads go to the peer made current by Use, which ZoneAt and Members call
 * themselves.
 */
#include "engine/net/NetworkObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/graphics/Text.h"
#include "presence/Register.h"
#include "sdk/Register.h"
#include "social/voice/ChatBubble.h"
#include "social/voice/Register.h"
#include "social/voice/ZoneAudioInterestChanger.h"
#include "support/interaction/Interacting.h"
#include "support/voice/VoiceSession.h"

namespace XR::Zone {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A bubble for two at 10 m east and a global zone at 10 m west, beside a room where everyone is in group 1.
constexpr std::string_view Zones = R"(
    { "name": "Bubble", "position": [10, 0, 0], "NetworkObject": {},
      "Zone": { "hasAudioInterestGroup": true, "VoiceInterestGroup": 3, "size": 2, "maxCapacity": 2 } },
    { "name": "Stage", "position": [-10, 0, 0], "NetworkObject": {},
      "Zone": { "hasAudioInterestGroup": true, "VoiceInterestGroup": 0, "size": 2, "shape": "CircleZone" } })";

class ZoneTest : public testing::Test {
protected:
    // Has to run before the first Join, since the joining users take the player template and the
    // voice object from the session. The voice object sets group 1 as the default outside zones.
    bool Prepare() {
        session.playerTemplate = "zone-player.jsonc";
        session.voiceObject = R"({ "name": "Voice", "VoiceConnection": {}, "children": [
            { "name": "Recorder", "Recorder": {} },
            { "name": "Default group", "InitialAudioInterestGroup": { "initialInterestGroup": 1 } } ] })";
        session.AddFile("zone-player.jsonc", R"({ "template": "presence/rig-user", "ZoneUser": {},
            "ZoneAudioInterestChanger": {}, "Speaker": {}, "AudioSource": { "spatialBlend": 1 } })");
        return true;
    }

    // Every peer gets the same two scene zones, and under its runner a zone manager and a rig info
    // of its own.
    VoiceSession::Voice& Join(float hertz, Vec3 position) {
        return session.Join(Samples::Tone(hertz, 1), position, Zones, [](TestPeer& peer) {
            SceneObject::Create("Zones", &peer.Runner().Owner())->AddComponent<ZoneManager>();
            SceneObject::Create("Rig info", &peer.Runner().Owner())->AddComponent<Shared::Rig::RigInfo>();
        });
    }

    // Returns the copy on the voice's peer and leaves that peer current. The name must exist
    // there, as the result of the search is not checked.
    static Zone& ZoneAt(VoiceSession::Voice& voice, std::string_view name) {
        voice.peer.Use();
        return *FindByName(name)->GetComponent<Zone>();
    }
    int Members(VoiceSession::Voice& voice, std::string_view zone) { return ZoneAt(voice, zone).RigsInzone.Size(); }

    /// The rigs stand alone, without a hardware rig, and are moved directly.
    void TearDown() override { session.ExpectNoErrorsButMissingHardwareRigs(); }

    VoiceSession session{[](Registry& types) {
        support::RegisterUpToInteraction(types);
        Orvane::RegisterPresence(types);
        Orvane::RegisterSdk(types);
        Orvane::RegisterVoice(types);
    }};
    const bool prepared = Prepare();
    VoiceSession::Voice& ann = Join(440, {0, 0, 0});
    VoiceSession::Voice& bob = Join(300, {1, 0, 0});
    VoiceSession::Voice& cat = Join(500, {2, 0, 0});
};

TEST_F(ZoneTest, TwoInABubbleTalkInItsGroupAndTheOneOutsideHearsNeither) {
    session.Run(0.5);
    ann.peer.Use();
    EXPECT_EQ(ann.recorder->InterestGroup, 1);
    EXPECT_THAT(ann.connection->ListenedGroups(), ElementsAre(1));

    ann.MoveTo({10, 0, 0});
    bob.MoveTo({11, 0, 0});
    session.Run(0.5);
    // Cat is outside, yet counts two as well: the member list is replicated to every peer.
    for (auto* voice : {&ann, &bob, &cat}) EXPECT_EQ(Members(*voice, "Bubble"), 2);
    for (auto* voice : {&ann, &bob}) {
        voice->peer.Use();
        EXPECT_EQ(voice->recorder->InterestGroup, 3);
        EXPECT_THAT(voice->connection->ListenedGroups(), ElementsAre(3));
    }
    const engine::Shared<Heard> bobHearsAnn = session.Listen(bob, ann), catHearsAnn = session.Listen(cat, ann),
                                catHearsBob = session.Listen(cat, bob), annHearsCat = session.Listen(ann, cat);
    session.Run(0.5);
    EXPECT_GT(bobHearsAnn->frames, 20);
    // The sum covers both directions across the bubble's border, so one stray frame either way
    // fails the test.
    EXPECT_EQ(catHearsAnn->frames + catHearsBob->frames + annHearsCat->frames, 0);

    ann.MoveTo({0, 0, 0});
    session.Run(0.5);
    ann.peer.Use();
    EXPECT_EQ(ann.recorder->InterestGroup, 1);
    EXPECT_THAT(ann.connection->ListenedGroups(), ElementsAre(1));
    // Ann is back in group 1 while bob stays behind, which leaves one member.
    EXPECT_EQ(Members(cat, "Bubble"), 1);
}

TEST_F(ZoneTest, AFullOrLockedZoneKeepsNewcomersOutAndTheLockDropsWhenItEmpties) {
    ann.MoveTo({10, 0, 0});
    session.Run(0.5);
    // Ann can lock because she is a member, and as the only one she leaves one of the two places
    // free. What keeps cat out below is therefore the lock and not the capacity.
    ZoneAt(ann, "Bubble").ToggleLock();
    session.Run(0.2);
    EXPECT_TRUE(ZoneAt(cat, "Bubble").IsForceLocked);

    cat.peer.Use();
    const Ref<ZoneUser> catUser = cat.player->GetComponent<ZoneUser>();
    EXPECT_FALSE(catUser->CanMoveHeadset({10, 1.6f, 0}));
    EXPECT_TRUE(catUser->CanMoveHeadset({0, 1.6f, 0}));
    ZoneAt(cat, "Bubble").ToggleLock();  // Not a member: nothing changes.
    cat.MoveTo({10, 0, 0});
    session.Run(0.5);
    // Had cat's ToggleLock worked, the bubble would have been open and cat counted as a second
    // member.
    EXPECT_EQ(Members(bob, "Bubble"), 1);

    // Ann was the last member, so the bubble is empty and its lock drops without anybody unlocking
    // it.
    ann.MoveTo({0, 0, 0});
    session.Run(0.5);
    EXPECT_FALSE(ZoneAt(bob, "Bubble").IsForceLocked);
    cat.MoveTo({10.2f, 0, 0});
    session.Run(0.5);
    EXPECT_EQ(Members(bob, "Bubble"), 1) << "Cat, waiting at its edge, walks in once it opens";
}

TEST_F(ZoneTest, OnlyAMemberMayLockEvenWhenAnotherPeerSendsTheCallDirectly) {
    bob.MoveTo({10, 0, 0});
    session.Run(0.5);
    // With the authority at ann's peer, the calls from cat and bob below both have to travel
    // there, so the check on membership is tested where the call arrives.
    ASSERT_TRUE(ZoneAt(ann, "Bubble").HasStateAuthority());
    ZoneAt(cat, "Bubble").ChangeForcedLock(true);  // Cat is outside, and skips the check that ToggleLock makes.
    session.Run(0.5);
    EXPECT_FALSE(ZoneAt(ann, "Bubble").IsForceLocked);
    EXPECT_FALSE(ZoneAt(bob, "Bubble").IsForceLocked);

    // The same call from bob, who is inside, is accepted and reaches all three peers.
    ZoneAt(bob, "Bubble").ChangeForcedLock(true);
    session.Run(0.5);
    for (auto* voice : {&ann, &bob, &cat}) EXPECT_TRUE(ZoneAt(*voice, "Bubble").IsForceLocked);
}

TEST_F(ZoneTest, EntriesAtOnceBeyondTheCapacityAreUndoneEverywhere) {
    ann.MoveTo({10, 0, 0});
    session.Run(0.5);
    // Ann holds one of the two places. Bob and cat move in before the session runs again, so each
    // can find a place free, and one of the entries has to be taken back.
    bob.MoveTo({10.5f, 0, 0});
    cat.MoveTo({9.5f, 0, 0});
    session.Run(1);
    for (auto* voice : {&ann, &bob, &cat}) EXPECT_EQ(Members(*voice, "Bubble"), 2);
    int inside = 0;
    for (auto* voice : {&bob, &cat}) {
        voice->peer.Use();
        inside += voice->player->GetComponent<ZoneUser>()->IsInZone();
    }
    // Which of the two stays is left open; the test asks just that one of them is in and that this
    // agrees with the member count.
    EXPECT_EQ(inside, 1);
}

TEST_F(ZoneTest, AGlobalZoneIsHeardEverywhereWithoutDirection) {
    ann.MoveTo({-10, 30, 0});  // A circle counts at any height.
    session.Run(0.5);
    EXPECT_EQ(Members(cat, "Stage"), 1);
    ann.peer.Use();
    EXPECT_EQ(ann.recorder->InterestGroup, 0);
    const engine::Shared<Heard> catHearsAnn = session.Listen(cat, ann);
    session.Run(0.5);
    EXPECT_GT(catHearsAnn->frames, 20);
    cat.peer.Use();
    // A global speaker is heard without direction, so cat's speaker for ann goes from the
    // template's blend of 1 to 0, and back to 1 once ann has left the stage.
    EXPECT_EQ(session.SpeakerOf(cat, ann)->audioSource->spatialBlend, 0);

    ann.MoveTo({0, 0, 0});
    session.Run(0.5);
    EXPECT_EQ(session.SpeakerOf(cat, ann)->audioSource->spatialBlend, 1);
    ann.peer.Use();
    EXPECT_EQ(ann.recorder->InterestGroup, 1);
}

TEST_F(ZoneTest, ABroadcastingRecorderKeepsItsGroupAndOnlyListeningChanges) {
    session.Run(0.5);
    ann.peer.Use();
    // The recorder is put into group 0 before ann enters the bubble, so that the zone change meets
    // a recorder that is already broadcasting.
    ann.recorder->InterestGroup = 0;
    ann.connection->OpChangeGroups(std::vector<uint8_t>{}, std::vector<uint8_t>{0});
    ann.MoveTo({10, 0, 0});
    session.Run(0.5);
    ann.peer.Use();
    EXPECT_EQ(ann.recorder->InterestGroup, 0);
    EXPECT_THAT(ann.connection->ListenedGroups(), ElementsAre(3));
    // Exactly one entry: the message comes with the zone change and is not repeated while ann
    // stays.
    EXPECT_EQ(ann.peer.Logged("[InterestGroup] Recorder is in Broadcast Group - not changing interest group!"), 1);
}

TEST_F(ZoneTest, AMemberWhoLeavesTheSessionIsRemovedAndTheLockDrops) {
    ann.MoveTo({10, 0, 0});
    session.Run(0.5);
    ZoneAt(ann, "Bubble").Lock();
    session.Run(0.2);
    // Ann shuts down inside the locked bubble without walking out, so the others have to remove
    // her entry and release the lock themselves. They get three seconds for it.
    ann.peer.Runner().Shutdown();
    session.Run(3);
    for (auto* voice : {&bob, &cat}) {
        EXPECT_THAT(ZoneAt(*voice, "Bubble").RigsInzone.Get(), IsEmpty());
        EXPECT_FALSE(ZoneAt(*voice, "Bubble").IsForceLocked);
    }
}

TEST_F(ZoneTest, TheSpawnerPutsABubbleOnEveryMarkerAndItsLabelCountsTheMembers) {
    ann.peer.Use();
    // The markers and the spawner are loaded on ann's peer alone. Finding the bubbles on cat's
    // peer later shows that they were spawned over the network.
    ann.peer.Load(R"(
        { "name": "Near", "position": [20, 0, 0], "AudioZone": { "radius": 1.5 } },
        { "name": "Far", "position": [30, 0, 0], "AudioZone": { "radius": 2 } },
        { "name": "Spawner", "AudioZoneSpawner": { "ChatBubblePrefab": "social/voice/bubble" } })");
    FindByName("Spawner")->GetComponent<Orvane::AudioZoneSpawner>()->SpawnChatBubbles();
    session.Run(0.5);

    cat.peer.Use();
    std::vector<std::pair<int, float>> bubbles;
    for (const Ref<DynamicZones::ChatBubble>& bubble : FindAll<DynamicZones::ChatBubble>()) {
        const Ref<Zone> zone = bubble->GetComponent<Zone>();
        bubbles.emplace_back(zone->VoiceInterestGroup, zone->size);
    }
    // Each bubble takes its size from its marker's radius and the next free group after 3. The
    // check also relies on the order in which FindAll returns them, as does at(0) below.
    EXPECT_THAT(bubbles, ElementsAre(std::pair{4, 1.5f}, std::pair{5, 2.f})) << "the room's own bubble has group 3";

    ann.MoveTo({20, 0, 0});
    bob.MoveTo({20.5f, 0, 0});
    session.Run(0.5);
    cat.peer.Use();
    const Ref<DynamicZones::ChatBubble> near = FindAll<DynamicZones::ChatBubble>().at(0);
    EXPECT_EQ(near->userCountLabel->GetText(), "2 / 10");
    EXPECT_EQ(near->ringMeshRenderer->SharedMaterial(), near->defaultMaterial);
    ann.peer.Use();
    // Indices 0 and 1 are the room's Bubble and Stage, so 2 is the first spawned bubble, the one
    // that ann stands in.
    FindAll<Zone>().at(2)->Lock();
    session.Run(0.5);
    cat.peer.Use();
    EXPECT_EQ(near->ringMeshRenderer->SharedMaterial(), near->lockMaterial);
}

TEST_F(ZoneTest, ABubbleThatWaitsInactiveTakesItsZonesNewLookAtOnce) {
    ann.peer.Use();
    ann.peer.Load(R"({ "name": "Near", "position": [20, 0, 0], "AudioZone": { "radius": 1.5 } },
        { "name": "Spawner", "AudioZoneSpawner": { "ChatBubblePrefab": "social/voice/bubble" } })");
    FindByName("Spawner")->GetComponent<Orvane::AudioZoneSpawner>()->SpawnChatBubbles();
    ann.MoveTo({20, 0, 0});
    session.Run(0.5);
    cat.peer.Use();
    const Ref<DynamicZones::ChatBubble> bubble = FindAll<DynamicZones::ChatBubble>().at(0);
    // This affects cat's copy only; ann's stays active and goes on changing the zone's state.
    bubble->Owner().SetActive(false);

    // Locked and shown again while inactive on Cat's side: no routine can run there, and none is asked for.
    ann.peer.Use();
    const Ref<Zone> zone = FindAll<DynamicZones::ChatBubble>().at(0)->GetComponent<Zone>();
    zone->Lock();
    zone->IsVisible = true;
    session.Run(0.5);
    cat.peer.Use();
    EXPECT_EQ(bubble->ringMeshRenderer->SharedMaterial(), bubble->lockMaterial);
    // The scale is already at its final value, since an inactive bubble has to jump there instead
    // of animating.
    EXPECT_EQ(bubble->domeAnimatedScale, 1);
    EXPECT_EQ(bubble->domeAnimatedZone->LocalScale(), Vec3::one);
    EXPECT_TRUE(bubble->domeMeshRenderer->Enabled());

    ann.peer.Use();
    zone->IsVisible = false;
    session.Run(0.5);
    cat.peer.Use();
    EXPECT_EQ(bubble->animatedScale, 0);
    EXPECT_FALSE(bubble->ringMeshRenderer->Enabled());
    EXPECT_FALSE(bubble->domeMeshRenderer->Enabled()) << "a hidden bubble shows no dome, locked or not";

    // Active again, it animates as before.
    bubble->Owner().SetActive(true);
    ann.peer.Use();
    zone->IsVisible = true;
    zone->Unlock();
    // Leaves time for the animations to finish: the ring grows back to 1 because the zone is
    // visible, and the dome shrinks to 0 because it is unlocked.
    session.Run(3);
    cat.peer.Use();
    EXPECT_EQ(bubble->animatedScale, 1);
    EXPECT_EQ(bubble->domeAnimatedScale, 0);
    EXPECT_TRUE(bubble->ringMeshRenderer->Enabled());
}

}  // namespace
}  // namespace XR::Zone
