/*
 * Checks how a hardware rig moves, fades, grabs and touches, and how a networked rig carries it to
 * other players. The first tests run on one engine through a fixture with a headset. The later
 * ones start a session from a JSON player object and read the result from the same peer or, after
 * the session has run, from another one. Small recording components stand where drawn hands and
 * move observers would be, so the tests can read what those were told.
 */
#include "engine/core/storage/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/xr/Xr.h"
#include "presence/Register.h"
#include "presence/locomotion/LocomotionValidation.h"
#include "presence/rig/RigInfo.h"
#include "presence/touch/Touchable.h"
#include "support/interaction/Interacting.h"
#include "support/net/TestSession.h"
#include "support/xr/PersonAtEngine.h"

namespace XR::Shared::Rig {

/// Counts the moves that its validation reports.
struct MoveCounter : Component, Locomotion::ILocomotionObserver {
    static void Describe(Type<MoveCounter>&) {}
    void OnDidMove() override { ++moves; }
    void OnDidMoveFadeFinished() override {}
    int moves = 0;
};

/// A drawn hand that remembers what it was given.
struct RecordingHand : Component, IHandRepresentation {
    static void Describe(Type<RecordingHand>&) {}
    void SetHandCommand(const Rig::HandCommand& command) override { last = command; }
    SceneObject& HandObject() override { return Owner(); }
    void SetHandColor(Color) override {}
    void SetHandMaterial(const engine::Shared<Material>&) override {}
    void DisplayMesh(bool) override {}
    bool IsMeshDisplayed() const override { return true; }

    Rig::HandCommand last;
};

namespace {

using namespace support;

// Used by the fixture and by the sessions; the types have to be known before JSON that names them
// is loaded.
void RegisterTypes(Registry& types) {
    RegisterUpToInteraction(types);
    Orvane::RegisterPresence(types);
    types.Add<XR::Fader, RecordingHand, MoveCounter>();
}

/// Someone in a headset on the VR rig.
class InTheRig : public testing::Test, public PersonAtEngine {
protected:
    InTheRig() : PersonAtEngine(RegisterTypes) {
        Xr::Start();
        test.Load(R"({ "template": "rigs/vr", "name": "VR" })");
        Step(2);
    }

    static HardwareRig& Rig() { return At<HardwareRig>("VR"); }
    static SceneObject& Head() { return ObjectAt("VR/Head"); }
};

TEST_F(InTheRig, ATeleportPutsTheHeadOverTheTargetAndATurnKeepsItThere) {
    // The head stands 0.3 off the rig's origin, so a teleport to x = 5 has to put the rig at 5 -
    // 0.3 = 4.7. The event reports the rig's own positions, not the head's.
    MoveHead({0.3f, 1.6f, 0}, 0);
    std::vector<Vec3> moves;
    Rig().onTeleport.Subscribe([&](Vec3 from, Vec3 to) { moves = {from, to}; });
    Rig().Teleport({5, 1, 5});
    EXPECT_THAT(Rig().Owner().Position(), IsNear(Vec3{4.7f, 1, 5}, 1e-4));
    EXPECT_THAT(moves, testing::ElementsAre(Vec3{}, IsNear(Vec3{4.7f, 1, 5}, 1e-4)));
    // 1 for the target plus 1.6 for the head above the rig.
    EXPECT_NEAR(Head().Position().y, 2.6f, 1e-4) << "the target's height is the floor's";

    const Vec3 head = Head().Position();
    // Turning about the rig's origin would swing the offset head away, so the rig itself has to
    // move during the turn.
    Rig().Rotate(45);
    EXPECT_THAT(Head().Position(), IsNear(head, 1e-4));
    EXPECT_NEAR(Rig().Owner().EulerAngles().y, 45, 1e-3);
}

TEST_F(InTheRig, AFadedTeleportWaitsForTheDarkAndGoesAtOnceWithoutAFader) {
    // No step follows before the check, so the routine must reach the move while it is being
    // started.
    Rig().StartRoutine(Rig().FadedTeleport({2, 0, 0}));
    EXPECT_NEAR(Head().Position().x, 2, 1e-4);

    // Found once it is there.
    const Ref<SceneObject> fader =
        test.Add(R"({ "name": "Fader", "XR.Fader": { "target": "Quad", "blinkDurationIn": 0.5 },
        "children": [{ "name": "Quad", "active": false, "MeshRenderer": { "mesh": { "type": "QuadMesh" } } }] })");
    fader->SetParent(&Head());
    SceneObject& quad = *fader->FindDescendant("Quad");
    Rig().StartRoutine(Rig().FadedTeleport({4, 0, 0}));
    // The fader takes a step of 10 ms a frame, so at 60 frames a second its half second lasts 50 frames.
    Wait(0.8);
    // 0.8 s is 48 frames, or 480 ms of fading, which is short of 500. The next 0.1 s brings it to
    // 54 frames and 540 ms.
    EXPECT_NEAR(Head().Position().x, 2, 1e-4) << "still fading to dark";
    EXPECT_TRUE(quad.ActiveSelf());
    Wait(0.1);
    EXPECT_NEAR(Head().Position().x, 4, 1e-4);
    Wait(0.4);
    EXPECT_FALSE(quad.ActiveSelf()) << "clear again";
}

TEST_F(InTheRig, AHandReadsItsControllerAndGrabsOnlyAboveTheThreshold) {
    HardwareHand& hand = At<HardwareHand>("Right hand");
    struct Case {
        float grip;
        bool grabbing;
    };
    // 0.5 itself does not grab and 0.51 does. The last case lets go again.
    for (const Case c : {Case{0.5f, false}, Case{0.51f, true}, Case{0, false}}) {
        headset->Hand(HandSide::Right).SetGrip(c.grip);
        headset->Hand(HandSide::Right).SetTrigger(0.25f);
        Step(2);
        EXPECT_EQ(hand.isGrabbing, c.grabbing) << c.grip;
        EXPECT_FLOAT_EQ(hand.handCommand.gripCommand, c.grip);
        EXPECT_FLOAT_EQ(hand.handCommand.triggerCommand, 0.25f);
    }
    EXPECT_FLOAT_EQ(At<HardwareHand>("Left hand").handCommand.gripCommand, 0) << "each hand reads its own side";

    hand.SendHapticImpulse(0.4f, 0.1f);
    EXPECT_EQ(headset->pulses.back(), (SimulatedHeadset::Pulse{HandSide::Right, 0.4f, 0.1f}));

    // A hand without a side must end up with neither bindings nor an enabled action.
    const auto unsided = test.Add(R"({ "HardwareHand": { "side": "None" } })")->GetComponent<HardwareHand>();
    EXPECT_FALSE(unsided->gripAction.HasBindings() || unsided->gripAction.IsEnabled());
}

TEST_F(InTheRig, AFingertipSwitchesATouchButtonAndTheHandFeelsIt) {
    const auto button = test.Add(R"({ "template": "presence/touch-button", "position": [0, 1, 0.5] })");
    const auto& cap = *button->FindDescendant("Cap")->GetComponent<Touch::Touchable>();
    // Taken once before the first touch, so each later fingertip position is measured from the
    // same point.
    const Vec3 top = button->FindDescendant("Cap")->Position();
    for (bool on : {true, false}) {
        // Lifting the finger by 0.1 ends the contact, so coming down again counts as a new touch:
        // the first switches on, the second off.
        MoveFingertip(*this, top + Vec3{0, 0.1f, 0});
        Wait(0.4);
        MoveFingertip(*this, top);
        Wait(0.1);
        EXPECT_EQ(cap.buttonStatus, on);
    }
    MoveFingertip(*this, top + Vec3{0, 0.1f, 0});
    EXPECT_FALSE(cap.IsIncontact);
    // Two touches give two pulses; lifting the finger adds none.
    EXPECT_EQ(std::ranges::count(headset->pulses, HandSide::Right, &SimulatedHeadset::Pulse::side), 2);
}

TEST_F(InTheRig, RigInfoIsFoundUnderTheRunnerOrInTheScene) {
    EXPECT_FALSE(RigInfo::FindRigInfo({}, true));
    test.TakeErrors();
    // No step runs between adding the component and the checks, so the stored values have to be
    // there first.
    Preferences::SetString(RigInfo::SETTINGS_USERNAME, "Ann");
    Preferences::SetString(RigInfo::SETTINGS_AVATARURL, "");
    test.Add(R"({ "RigInfo": { "localUserStartInfo": { "name": "Guest", "avatarURL": "a.glb" } } })");
    const Ref<RigInfo> info = RigInfo::FindRigInfo({}, true);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->localUserStartInfo.name, "Ann");
    EXPECT_EQ(info->localUserStartInfo.avatarURL, "a.glb") << "an empty preference keeps what is configured";
    // Without a runner, the second argument decides: true searches the scene, false finds nothing
    // even though the component exists.
    EXPECT_FALSE(RigInfo::FindRigInfo({}, false));
    EXPECT_GE(test.Logged("Unable to find RigInfo: it should be stored under the runner hierarchy"), 2);
}

constexpr std::string_view playerObject = R"({ "NetworkObject": {}, "NetworkTransform": {}, "NetworkRig": {
    "leftHand": "Left", "rightHand": "Right", "headset": "Head" },
  "RigPartSynchronization": {}, "RigInfoRegister": {}, "UserInfo": {}, "LocalUserInfoLoader": {},
  "children": [
    { "name": "Head", "NetworkTransform": {}, "NetworkHeadset": {},
      "children": [{ "name": "Visor", "MeshRenderer": { "mesh": { "type": "BoxMesh", "size": 0.1 } } }] },
    { "name": "Left", "NetworkTransform": {}, "NetworkHand": { "side": "LeftController" },
      "children": [{ "RecordingHand": {} }] },
    { "name": "Right", "NetworkTransform": {}, "NetworkHand": { "side": "RightController" },
      "children": [{ "RecordingHand": {} }] } ] })";

// The poses differ, 2 on the left and 3 on the right, so swapped hands would show up at the far
// end.
constexpr std::string_view hardware = R"({ "name": "Hardware", "HardwareRig": {
    "leftHand": "Left", "rightHand": "Right", "headset": "Head" }, "RigInfoRegister": {},
  "children": [
    { "name": "Head", "position": [0, 1.7, 0], "HardwareHeadset": {} },
    { "name": "Left", "position": [-0.2, 1, 0.3], "HardwareHand": { "side": "LeftController", "handPose": 2 } },
    { "name": "Right", "position": [0.2, 1, 0.3], "HardwareHand": { "side": "RightController", "handPose": 3 } } ] })";

TEST(NetworkRig, ThePlayersHardwareReachesTheOthersAndItsOwnRigFollowsAtOnce) {
    TestSession session(RegisterTypes);
    session.AddFile("player.jsonc", std::string(playerObject));
    TestPeer& ann = session.Join();
    TestPeer& bob = session.Join();
    ann.Use();
    ann.Runner().Owner().AddComponent<RigInfo>()->localUserStartInfo = {"Ann", "ann.glb"};
    auto rig = ann.Add(std::string(hardware))->GetComponent<HardwareRig>();
    rig->runner = Ref<NetworkRunner>(&ann.Runner());
    session.Step(2);
    // The input authority makes this rig Ann's own, which ties it to her hardware.
    const auto own = ann.Spawn<NetworkRig>("player", {.inputAuthority = ann.Id()});
    session.Run(0.5);

    rig->Owner().SetPosition({3, 0, 1});
    rig->headset->Owner().SetLocalPosition({0.1f, 1.6f, 0});
    // Steps Ann's engine alone. The head must be at 3 + 0.1 = 3.1 already, before the session has
    // run again.
    ann.Step();
    EXPECT_THAT(own->headset->Owner().Position(), IsNear(Vec3{3.1f, 1.6f, 1}, 1e-3)) << "drawn from the hardware";
    EXPECT_EQ(RigInfo::FindRigInfo(Ref<NetworkRunner>(&ann.Runner()), false)->localNetworkedRig, own);
    EXPECT_FALSE(own->headset->GetComponentInChildren<Renderer>()->Enabled()) << "the own head would fill the view";

    session.Run(1);
    const auto theirs = bob.Find<NetworkRig>();
    ASSERT_TRUE(theirs);
    bob.Use();
    // The same spot after travelling through the session, with a tolerance of 0.01 instead of
    // 0.001.
    EXPECT_THAT(theirs->headset->Owner().Position(), IsNear(Vec3{3.1f, 1.6f, 1}, 0.01));
    EXPECT_EQ(theirs->leftHand->GetComponentInChildren<RecordingHand>()->last.poseCommand, 2);
    EXPECT_EQ(theirs->rightHand->GetComponentInChildren<RecordingHand>()->last.poseCommand, 3);
    EXPECT_EQ(theirs->GetComponent<UserInfo>()->UserName.Get(), "Ann");
    EXPECT_EQ(theirs->GetComponent<UserInfo>()->AvatarURL.Get(), "ann.glb");
    EXPECT_FALSE(theirs->rightHand->LocalHardwareHand());
    EXPECT_TRUE(theirs->headset->GetComponentInChildren<Renderer>()->Enabled());
}

TEST(NetworkRig, ItsValidationTellsOfMovesFromThreeCentimetresOn) {
    TestSession session(RegisterTypes);
    std::string player(playerObject);
    // Replacing zero characters inserts the text. The searched snippets must match the player
    // object letter for letter, since a failed find returns npos and replace then throws.
    player.replace(player.find(R"("RigPartSynchronization": {},)"), 0, R"("NetworkLocomotionValidation": {},)");
    player.replace(player.find(R"({ "name": "Head",)"), 0, R"({ "name": "Counter", "MoveCounter": {} },)");
    session.AddFile("player.jsonc", player);
    TestPeer& ann = session.Join();
    const auto rig = ann.Spawn<NetworkRig>("player");
    ann.TakeErrors();
    session.Run(0.5);
    const MoveCounter& counter = *rig->GetComponentInChildren<MoveCounter>();
    // Read after half a second of settling, so moves reported during the spawn do not count.
    const int before = counter.moves;
    ann.Use();
    // A shift of 0.031 must go unreported, while the 0.032 that follows adds one.
    rig->Owner().SetPosition(rig->Owner().Position() + Vec3{0.031f, 0, 0});
    session.Run(0.1);
    EXPECT_EQ(counter.moves, before);
    ann.Use();
    rig->Owner().SetPosition(rig->Owner().Position() + Vec3{0.032f, 0, 0});
    session.Run(0.1);
    EXPECT_EQ(counter.moves, before + 1);
}

TEST(NetworkRig, ARemoteRigsPartsHoldStillWhileItsRootJumps) {
    TestSession session(RegisterTypes);
    session.AddFile("player.jsonc", std::string(playerObject));
    TestPeer& ann = session.Join();
    // Spawned without naming an input authority and with no hardware in the scene, so the parts
    // are not drawn from hardware.
    const auto rig = ann.Spawn<NetworkRig>("player");
    EXPECT_THAT(ann.TakeErrors(), testing::ElementsAre(testing::StartsWith("Missing HardwareRig in the scene")));
    auto& sync = *rig->GetComponent<RigPartSynchronization>();
    rig->headset->Owner().SetPosition({0, 1.7f, 0});
    session.Run(3);
    ASSERT_EQ(sync.status, RigPartSynchronization::Status::Normal);

    ann.Use();
    // Moving the root carries the head along to x = 2. Setting the head back to x = 0 afterwards
    // leaves it 2 behind, and the order matters, since the other way round there would be no lag.
    rig->Owner().SetPosition({2, 0, 0});
    rig->headset->Owner().SetPosition({0, 1.7f, 0});  // The head lags behind its root.
    session.Step();
    EXPECT_EQ(sync.status, RigPartSynchronization::Status::Resync);
    EXPECT_THAT(rig->headset->Owner().Position(), IsNear(Vec3{2, 1.7f, 0}, 1e-3)) << "held on its spot by the root";

    session.Run(2.1);
    EXPECT_EQ(sync.status, RigPartSynchronization::Status::Normal) << "released once the head is back near its spot";
}

}  // namespace
}  // namespace XR::Shared::Rig
