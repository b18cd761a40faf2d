/*
 * Runs two peers in one session and checks what the second sees of the first one's player: name,
 * unique name, mute state, voice, hands and avatar id. The fixture stores the player file, joins
 * both peers with the same scene, and Spawn() then creates Ann's player and waits until Bob's copy
 * carries her data. Statics such as LocalPlayer::Instance() and the global events are reached
 * through the peer in use, so the tests call Use() before they touch one side. Changes made on
 * Ann's side are followed by a run of the session before Bob's side is read.
 */
#include "backend/Register.h"
#include "engine/anim/Register.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Register.h"
#include "engine/core/storage/Preferences.h"
#include "engine/input/Register.h"
#include "engine/physics/Register.h"
#include "engine/render/Register.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Register.h"
#include "engine/ui/graphics/Text.h"
#include "interaction/Register.h"
#include "presence/Register.h"
#include "presence/players/OrvaneAvatarSync.h"
#include "rooms/Register.h"
#include "rooms/players/LocalPlayer.h"
#include "rooms/players/OrvanePlayer.h"
#include "support/net/TestSession.h"
#include "sync/Register.h"

namespace Orvane {
namespace {

using Common::GlobalEvents;
using Common::OrvanePlayer;

void Types(Registry& types) {
    RegisterRender(types), RegisterPhysics(types), RegisterAnim(types), RegisterInput(types);
    RegisterUi(types), RegisterAudio(types), Tavorin::RegisterInteraction(types), RegisterBackend(types);
    RegisterSync(types), RegisterRooms(types), RegisterPresence(types);
}

// The speaker starts with a spatial blend of 1, so that the drop to 0 for the global voice can be
// seen.
constexpr std::string_view player = R"({ "NetworkObject": {}, "OrvanePlayer": {},
  "OrvaneAvatarSync": { "LeftHandAnchor": "Left", "RightHandAnchor": "Right", "playerNameText": "Label",
                        "MuteBoolVar": { "type": "BoolVar" }, "playerVoiceAudioSource": "Speaker" },
  "children": [{ "name": "Left" }, { "name": "Right" }, { "name": "Label", "Text": {} },
               { "name": "Speaker", "AudioSource": { "spatialBlend": 1 } }] })";

// Each peer's local user, the roster and the placeholder hands of its rig.
constexpr std::string_view scene = R"({ "name": "Me", "LocalPlayer": {} }, { "name": "Roster", "GlobalEvents": {} },
  { "name": "Rig", "LocalPlayerHandsController": { "localPlayerHandModelLeft": "Hand" },
    "children": [{ "name": "Hand", "MeshRenderer": { "mesh": { "type": "BoxMesh", "size": [0.1, 0.1, 0.1] } } }] })";

/// Ann spawns her player; Bob sees it.
class PlayerInformation : public testing::Test {
protected:
    // Returns a value only so that it can initialise `prepared`. Members are initialised in the
    // order of their declaration, so the file is added after the session exists and before either
    // peer joins.
    bool Prepare() {
        session.AddFile("player.jsonc", std::string(player));
        return true;
    }

    // Whether the player counts as a guest hangs on the stored e-mail address, which is set here
    // only for a user who is none. Preference and user data must be in place before the spawn,
    // since the player publishes them from there. The wait needs both Bob's copy and its unique
    // name, because the object can be there before its data.
    void Spawn(std::string name, bool guest) {
        ann.Use();
        if (!guest) Preferences::SetString(LocalPlayer::PPREF_USER_EMAIL, "ann@example.org");
        LocalPlayer::Instance()->localAppUser = {.username = name, .unique_username = "ann-7"};
        ann.Spawn("player.jsonc", {.inputAuthority = ann.Id()});
        ASSERT_TRUE(session.RunUntil([&] { return bool(Seen()) && !Seen()->GetUniqueUsername().empty(); }));
    }

    Ref<OrvaneAvatarSync> Own() { return ann.Find<OrvaneAvatarSync>(); }
    // Empty until Ann's player has reached Bob, so the tests use it after Spawn().
    Ref<OrvaneAvatarSync> Seen() { return bob.Find<OrvaneAvatarSync>(); }
    std::string Label() { return Seen()->playerNameText->GetText(); }

    TestSession session{Types};
    const bool prepared = Prepare();
    TestPeer& ann = session.Join(scene);
    TestPeer& bob = session.Join(scene);
};

TEST_F(PlayerInformation, AGuestIsListedWithTheSuffixButLabelledWithTheNameAlone) {
    Spawn("Ann", true);
    bob.Use();
    EXPECT_EQ(Seen()->GetPlayerName(), "Ann (Gast)");
    EXPECT_EQ(Label(), "Ann");
    EXPECT_EQ(Seen()->GetUniqueUsername(), "ann-7");
    EXPECT_FALSE(Seen()->isLocalPlayer());
    ann.Use();
    EXPECT_TRUE(Own()->isLocalPlayer());
}

// 36 letters and 4 umlauts make 40 code points, of which the first 32 remain, all of them the
// letter a.
TEST_F(PlayerInformation, ALongNameIsCutTo32CodePointsAndRenamesFollow) {
    Spawn(std::string(36, 'a') + "ääää", false);
    bob.Use();
    EXPECT_EQ(Seen()->GetPlayerName(), std::string(32, 'a'));
    ann.Use();
    // Both events are raised with Ann in use, so it is her player that takes up the new names and
    // passes them on to Bob.
    LocalPlayer::OnLocalDisplayNameChanged().Raise("Annika");
    LocalPlayer::OnLocalUniqueNameChanged().Raise("guest#0042");
    session.Run(0.5);
    bob.Use();
    EXPECT_EQ(Label(), "Annika");
    EXPECT_EQ(Seen()->GetUniqueUsername(), "guest#0042");
}

TEST_F(PlayerInformation, MuteAndGlobalVoiceReachEveryPeer) {
    Spawn("Ann", false);
    bob.Use();
    int changes = 0;
    // Subscribed after the spawn, so the first arrival of the player's data is not counted and the
    // one change expected below is the mute.
    Seen()->OnPlayerInfoChanged.Subscribe(Seen().Get(), [&] { ++changes; });
    ann.Use();
    Own()->MuteBoolVar->ChangeValue(true);
    session.Run(0.5);
    bob.Use();
    EXPECT_TRUE(Seen()->GetPlayerIsMuted());
    EXPECT_EQ(changes, 1);
    // Being muted leaves the voice positional; only the global chat below takes the blend to 0, on
    // the speaking peer's own copy as well as on Bob's.
    EXPECT_EQ(Seen()->playerVoiceAudioSource->spatialBlend, 1);

    ann.Use();
    Own()->SetPlayerIsInGlobalChat(true);
    session.Run(0.5);
    for (TestPeer* peer : {&ann, &bob}) {
        peer->Use();
        EXPECT_TRUE(peer->Find<OrvaneAvatarSync>()->GetPlayerIsInGlobalChat());
        EXPECT_EQ(peer->Find<OrvaneAvatarSync>()->playerVoiceAudioSource->spatialBlend, 0);
    }
}

TEST_F(PlayerInformation, HandsAndHeadsetKeepTheirSpawnValues) {
    ann.Use();
    // Has to be set before the spawn: the player reads the setting then, and switching it back
    // later, as done below, no longer alters what Bob sees.
    LocalPlayerHandsController::Instance()->SetHideHandsForLocalPlayer(true);
    Spawn("Ann", false);
    bob.Use();
    EXPECT_TRUE(Seen()->PlayerInfoRef->HideHands);
    EXPECT_FALSE(Seen()->UsesVR());
    EXPECT_FALSE(Seen()->LeftHandAnchor->ActiveSelf());
    EXPECT_FALSE(Seen()->RightHandAnchor->ActiveSelf());

    ann.Use();
    LocalPlayerHandsController::Instance()->SetHideHandsForLocalPlayer(false);
    session.Run(0.5);
    bob.Use();
    EXPECT_TRUE(Seen()->PlayerInfoRef->HideHands);
}

TEST_F(PlayerInformation, AnAvatarIdHidesThePlaceholderHandsAndAnEmptyOneIsPublished) {
    Spawn("Ann", false);
    bob.Use();
    EXPECT_EQ(std::string(Seen()->AvatarIdentifierSync.Get()), "");
    // Looks up the hand of whichever peer is in use, so each call needs the matching Use() before
    // it. Bob's is still drawn while the published id is empty.
    const auto drawn = [] {
        return LocalPlayerHandsController::Instance()->localPlayerHandModelLeft->GetComponent<Renderer>()->Enabled();
    };
    EXPECT_TRUE(drawn());
    ann.Use();
    LocalPlayer::OnLocalAvatarIDChanged().Raise("5f3a9c01d7e24b6a8c10a001");
    session.Run(0.5);
    for (TestPeer* peer : {&ann, &bob}) {
        peer->Use();
        EXPECT_EQ(std::string(peer->Find<OrvaneAvatarSync>()->AvatarIdentifierSync.Get()), "5f3a9c01d7e24b6a8c10a001");
        EXPECT_FALSE(drawn()) << "the placeholder draws nothing more";
    }
}

TEST_F(PlayerInformation, EveryPeerAnnouncesWhoJoinsAndLeaves) {
    bob.Use();
    std::vector<std::string> heard;
    // Subscribed with Bob in use and before the spawn, so that the join itself is heard. A null
    // player would show up as "?" instead of "joined".
    GlobalEvents::OnPlayerJoined().Subscribe([&](const Ref<OrvanePlayer>& p) { heard.push_back(p ? "joined" : "?"); });
    GlobalEvents::OnPlayerLeft().Subscribe([&](const Ref<OrvanePlayer>&) { heard.push_back("left"); });
    GlobalEvents::OnAnyPlayerLeft().Subscribe([&] { heard.push_back("any left"); });
    Spawn("Ann", false);
    session.Run(0.5);
    ann.Use();
    ann.Runner().Despawn(Own()->NetObject());
    // Leaving is announced with a delay, first for the player and then for any player, so the run
    // has to outlast both announcements.
    session.Run(1);
    EXPECT_THAT(heard, testing::ElementsAre("joined", "left", "any left"));
}

}  // namespace
}  // namespace Orvane
