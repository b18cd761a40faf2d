/*
 * Two peers share one session here: Ann's player is spawned from a small prefab, the same avatar
 * is loaded on both copies of it, and what is set on her side is then looked for on Bob's. The
 * fixture registers the services and prefab files before either peer joins, and Meet does the
 * spawning and loading that each test starts from. A test calls Use() on a peer before it works
 * with that peer's objects, and runs the session in between so that the changes can travel.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/ik/ArmIK.h"
#include "engine/core/storage/Preferences.h"
#include "presence/avatars/AvatarHost.h"
#include "presence/avatars/AvatarRig.h"
#include "presence/avatars/DesktopAvatar.h"
#include "rooms/players/LocalPlayer.h"
#include "support/net/TestSession.h"
#include "support/presence/avatars/AvatarFixture.h"

namespace Orvane {
namespace {

// This is not valid JSON until Prepare has put true or false in place of $vr.
constexpr std::string_view playerTemplate = R"({ "NetworkObject": {}, "TestAvatarOwner": { "vr": $vr }, "children": [
    { "name": "Head", "position": [0, 1.6, 0.08] }, { "name": "Left hand", "position": [-0.2, 1.1, 0.3] },
    { "name": "Right hand", "position": [0.2, 1.1, 0.3] }, { "name": "Label" },
    { "name": "Avatar", "AvatarManager": {}, "AvatarDesktopAnimationController": {
        "animController_F": "animations/locomotion.jsonc", "animController_M": "animations/locomotion.jsonc" },
      "AvatarToPlayerRig": { "head": "Head", "leftNetworkHand": "Left hand", "rightNetworkHand": "Right hand",
                             "prefabRoot": "~", "avatarInfoLabel": "Label" } } ] })";

/// Two peers that see each other's players, with the avatar service of a simulated server.
class NetworkedAvatars : public testing::Test {
protected:
    bool Prepare() {
        // Each engine gets its own transport, but both come from the one simulated server. The
        // lambda keeps `this`, so the fixture has to outlive the session's use of it.
        session.provide = [this](Engine& engine) {
            engine.Provide<Deployment>(std::make_shared<Deployment>(Deployment{server.Deployment()}));
            engine.Provide<HttpTransport>(server.NewTransport());
        };
        for (const char* vr : {"true", "false"}) {
            std::string text(playerTemplate);
            // The first "$vr" found is the value, as the key has no dollar sign. Were the
            // placeholder removed from the template, find would return npos and replace would
            // throw.
            text.replace(text.find("$vr"), 3, vr);
            session.AddFile(fmt::format("player-{}.jsonc", vr[0] == 't' ? "vr" : "desktop"), text);
        }
        // The result only serves to initialise `prepared`, which makes the call run between the
        // construction of the server and the first Join.
        return true;
    }

    /// Ann's player, loaded on both peers with her avatar, as her synchroniser would have it.
    std::pair<Ref<AvatarManager>, Ref<AvatarManager>> Meet(std::string_view kind) {
        const auto spawned = ann.Spawn(fmt::format("player-{}.jsonc", kind), {.inputAuthority = ann.Id()});
        // Spawning happens on Ann's peer, so Bob's copy has to arrive before it can be fetched
        // below.
        EXPECT_TRUE(session.RunUntil([&] { return bool(bob.Find<AvatarManager>()); }));
        const Ref<AvatarManager> own = ann.Find<AvatarManager>(), seen = bob.Find<AvatarManager>();
        ann.Use();
        const Task<> first = own->LoadAvatar(std::string(jonas));
        bob.Use();
        // Both loads are started before either is waited for, each with its own peer current. They
        // finish only while the loop below keeps updating the server.
        const Task<> second = seen->LoadAvatar(std::string(jonas));
        EXPECT_TRUE(session.RunUntil([&] {
            server.Update();
            return first.IsDone() && second.IsDone();
        }));
        return {own, seen};
    }

    // The declaration order of these members matters, since it is the order of their
    // initialisation: the server takes the session's clock, Prepare uses both, and the peers join
    // last.
    TestSession session{AvatarTestTypes};
    SimulatedServer server{session.clock};
    const bool prepared = Prepare();  // Before the peers join.
    TestPeer& ann = session.Join();
    TestPeer& bob = session.Join();
};

TEST_F(NetworkedAvatars, AVRPlayersBodyHeightReachesEveryPeer) {
    ann.Use();
    // The height is stored before Meet, so it is already there when the avatar loads. 2.0 / 1.7
    // gives the scale of about 1.176 expected on both peers.
    Preferences::SetFloat(LocalPlayer::PPREF_USER_BODY_HEIGHT, 2.0f);
    const auto [own, seen] = Meet("vr");
    session.Run(0.5);
    ASSERT_TRUE(own->currentLoadedAvatar && seen->currentLoadedAvatar);
    const float scale = 2.0f / 1.7f;
    ann.Use();
    EXPECT_NEAR(own->currentLoadedAvatar->LocalScale().x, scale, 1e-3f);
    EXPECT_EQ(own->currentLoadedAvatar->FindDescendant("Head")->LocalScale(), Vec3::zero);  // Out of the own view.
    bob.Use();
    EXPECT_NEAR(seen->currentLoadedAvatar->LocalScale().x, scale, 1e-3f);
    // Hiding the head is local to the wearer: on Bob's peer the same head keeps its full size.
    EXPECT_EQ(seen->currentLoadedAvatar->FindDescendant("Head")->LocalScale(), Vec3::one);
}

TEST_F(NetworkedAvatars, ADesktopPlayersMovementAndReachAreReplayedElsewhere) {
    const auto [own, seen] = Meet("desktop");
    ann.Use();
    const auto sender = own->Owner().GetComponent<AvatarDesktopAnimationController>();
    // Only Ann's controller is written to. Bob's animator and arm IK are read after a second of
    // session time, so the values there must have come over the network.
    sender->PlayerAnimationRef = {.IsWalking = true, .Vertical = 1};
    sender->EnableGrabIK();
    session.Run(1);
    bob.Use();
    const auto receiver = seen->Owner().GetComponent<AvatarDesktopAnimationController>();
    ASSERT_TRUE(receiver->animator && receiver->armIK);
    EXPECT_TRUE(receiver->animator->GetBool("IsWalking"));
    EXPECT_EQ(receiver->animator->GetFloat("Vertical"), 1);
    EXPECT_EQ(receiver->armIK->IKPositionWeight, 1);
    // The visuals are optional in this check: having none passes, but an instance that exists must
    // be active.
    EXPECT_TRUE(receiver->interactionVisualsInstance == nullptr || receiver->interactionVisualsInstance->ActiveSelf());
}

TEST_F(NetworkedAvatars, AFlyingDesktopPlayerIsAHeadElsewhereAndLooksFromItsOwnEyes) {
    const auto [own, seen] = Meet("desktop");
    ann.Use();
    int zooms = 0;
    AvatarHost::hooks().enterFirstPerson = [&] { ++zooms; };
    const auto flyer = own->Owner().GetComponent<AvatarDesktopAnimationController>();
    flyer->SwitchFlightMode(true);
    // No step has run since the switch, so the hook must be called from within SwitchFlightMode,
    // and just once.
    EXPECT_EQ(zooms, 1);
    session.Run(0.5);
    bob.Use();
    const auto watched = seen->Owner().GetComponent<AvatarDesktopAnimationController>();
    EXPECT_EQ(watched->armature->LocalScale(), Vec3::zero);
    // The body is hidden by scaling the armature to zero, which would shrink the head too if it
    // stayed below it. It is therefore moved up beside the armature, under the same parent.
    EXPECT_EQ(watched->head->Parent().Get(), watched->armature->Parent().Get());

    ann.Use();
    flyer->SwitchFlightMode(false);
    session.Run(0.5);
    bob.Use();
    EXPECT_EQ(watched->armature->LocalScale(), Vec3::one);
    // Landing has to undo both changes, the scale and the head's place in the hierarchy.
    EXPECT_EQ(watched->head->Parent()->Name(), "Neck");
}

}  // namespace
}  // namespace Orvane
