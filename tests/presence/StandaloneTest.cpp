/*
 * Runs the starter scene, where a stored or direct choice turns on one rig and lets the session
 * connect, and then the desktop rig under mouse and keyboard. In the first part two peers load the
 * same scene, and the current peer decides whose objects the lookups see. In the second, a fixture
 * loads floor, wall and rig, and the tests hold input for a time and read positions, angles and
 * the beam's state.
 */
#include "engine/core/storage/Preferences.h"
#include "engine/input/Input.h"
#include "presence/Register.h"
#include "presence/rig/RigInfo.h"
#include "presence/standalone/ConnectionManager.h"
#include "presence/standalone/MouseTeleport.h"
#include "presence/standalone/RigSelection.h"
#include "support/interaction/Interacting.h"
#include "support/net/TestSession.h"
#include "support/xr/PersonAtEngine.h"

namespace XR::Shared {

/// Stands in for a networked grabbable, which the mouse finds by its name.
struct NetworkGrabbable : Component {
    static void Describe(Type<NetworkGrabbable>&) {}
};

namespace {

using namespace support;

void RegisterTypes(Registry& types) {
    RegisterUpToInteraction(types);
    Orvane::RegisterPresence(types);
    types.Add<NetworkGrabbable>();
}

/// The stand-alone scene without its room: the session starter, the rig selection and both rigs.
constexpr std::string_view starter = R"(
    { "name": "Floor", "position": [0, -0.5, 0], "BoxCollider": { "size": [20, 1, 20] } },
    { "name": "Session", "NetworkRunner": {},
      "ConnectionManager": { "roomName": "standalone", "connectOnStart": true, "userPrefab": "presence/rig-user" },
      "children": [{ "name": "Rig info", "RigInfo": { "localUserStartInfo": { "name": "Visitor" } } }] },
    { "template": "presence/rig-selection", "name": "Rig selection",
      "with": { "vrRig": "/VR rig", "desktopRig": "/Desktop rig", "connexionHandler": "/Session" } },
    { "template": "rigs/vr", "name": "VR rig", "HardwareRig": { "runner": "/Session" }, "RigInfoRegister": {} },
    { "template": "presence/desktop-rig", "name": "Desktop rig", "HardwareRig": { "runner": "/Session" } })";

TEST(StandaloneStarter, AStoredChoiceCountsOnceAndTheChosenRigJoinsTheSession) {
    TestSession session(RegisterTypes);
    TestPeer& ann = session.AddPeer();
    // Has to be stored before the scene loads, because the checks follow the load with no step
    // between.
    Preferences::SetString(RigSelection::RIGMODE_PREF, "Desktop");
    ann.Load(starter);
    EXPECT_EQ(Preferences::GetString(RigSelection::RIGMODE_PREF), "");
    EXPECT_TRUE(FindByName("Desktop rig", Inactive::Include)->ActiveSelf());
    EXPECT_FALSE(FindByName("VR rig", Inactive::Include)->ActiveSelf());

    TestPeer& bob = session.AddPeer();
    bob.Load(starter);
    EXPECT_TRUE(FindByName("Screen", Inactive::Include)->ActiveInHierarchy()) << "nothing stored: the buttons show";
    EXPECT_FALSE(FindByName("Session", Inactive::Include)->ActiveSelf()) << "no session before a choice";
    // Picks the rig by a direct call; it also hides the selection, and from here Bob's session can
    // start.
    At<RigSelection>("Rig selection").EnableVRRig();
    EXPECT_TRUE(FindByName("VR rig", Inactive::Include)->ActiveSelf());
    EXPECT_FALSE(FindByName("Rig selection", Inactive::Include)->ActiveSelf());

    ASSERT_TRUE(session.RunUntil([&] {
        // Use makes a peer current, so each count is taken in that peer's own scene. Bob's is read
        // only once Ann sees both rigs.
        return ann.Use(), FindAll<Rig::NetworkRig>().size() == 2 && (bob.Use(), FindAll<Rig::NetworkRig>().size() == 2);
    }));
    bob.Use();
    // One of these rigs is Bob's and the other came from Ann, and both carry the name from their
    // owner's RigInfo.
    for (const auto& rig : FindAll<Rig::NetworkRig>())
        EXPECT_EQ(rig->GetComponent<Rig::UserInfo>()->UserName.Get(), "Visitor");
    const auto& info = At<Rig::RigInfo>("Rig info");
    ASSERT_TRUE(info.localNetworkedRig);
    EXPECT_TRUE(info.localNetworkedRig->HasInputAuthority());
    EXPECT_EQ(info.localHardwareRig->Name(), "VR rig");
}

/// Someone at the keyboard on the desktop hardware rig, facing +z over a floor.
class AtTheRig : public testing::Test, public PersonAtEngine {
protected:
    AtTheRig() : PersonAtEngine(RegisterTypes) {
        test.Load(R"({ "name": "Floor", "position": [0, -0.5, 0], "BoxCollider": { "size": [40, 1, 40] } },
                     { "name": "Wall", "position": [0, 1.5, 6], "BoxCollider": { "size": [10, 3, 0.2] } },
                     { "template": "presence/desktop-rig", "name": "Rig" })");
        test.TakeErrors();
        Step(2);
    }
    static SceneObject& Rig() { return ObjectAt("Rig"); }
    static SceneObject& Head() { return ObjectAt("Rig/Head"); }
};

TEST_F(AtTheRig, KeysAndBothButtonsWalkUntilAWallStopsTheHead) {
    Hold(Key::W);
    Wait(1);
    Release(Key::W);
    // Walking covers 3 in a second, and the margin of 0.1 is two frames of that at 60 frames a
    // second.
    EXPECT_THAT(Rig().Position(), IsNear(Vec3{0, 0, 3}, 0.1));
    Hold(MouseButton::Right);  // First, or the left button alone points the beam, which teleports when it stops.
    Hold(MouseButton::Left);
    // At that speed two seconds would lead from z = 3 to z = 9, so it must be the wall that ends
    // the walk. Its near face is at 6 - 0.1 = 5.9.
    Wait(2);
    Release(MouseButton::Right);
    Release(MouseButton::Left);
    EXPECT_LT(Head().Position().z, 5.9f - 0.2f + 0.05f) << "the head stays out of the wall";
    EXPECT_GT(Head().Position().z, 5.4f);
    Hold(Key::E);
    Wait(0.5);
    Release(Key::E);
    EXPECT_NEAR(DeltaAngle(0, Rig().EulerAngles().y), 90, 6);
}

TEST_F(AtTheRig, TheRightButtonTurnsTheHeadNoFurtherThanItsLimits) {
    MoveMouse({640, 360});
    Hold(MouseButton::Right);
    MoveMouseBy({0, -3000}, 1);
    Wait(1);
    EXPECT_NEAR(DeltaAngle(0, Head().EulerAngles().x), 65, 0.5) << "down";
    // Twice the first movement, enough to come back from the lower limit and still overshoot the
    // upper one. The signed difference reads the result as -65, not 295.
    MoveMouseBy({0, 6000}, 2);
    Wait(1);
    EXPECT_NEAR(DeltaAngle(0, Head().EulerAngles().x), -65, 0.5) << "up";
    Release(MouseButton::Right);
}

TEST_F(AtTheRig, TheBeamLetGoOverTheFloorTeleports) {
    const Vec3 target{1, 0, 4};
    PointAt(target);
    Hold(MouseButton::Left);
    Step(3);
    EXPECT_TRUE(At<RayBeamer>("Beam").isRayEnabled);
    Release(MouseButton::Left);
    Wait(0.5);
    // The head, not the rig's origin, has to land on the target; its height is left out.
    EXPECT_THAT(Head().Position().WithY(0), IsNear(target, 0.05));
}

TEST_F(AtTheRig, TheLeftButtonGrabsWithTheLeftHandAndLettingGoOnlyDrops) {
    // Kinematic, so the box does not fall before the hand gets there.
    const auto box = test.Add(R"({ "position": [0, 1.2, 2], "BoxCollider": { "size": 0.2 }, "RigidBody": { "kinematic": true },
                                  "XR.Shared.Grabbing.Grabbable": {}, "NetworkGrabbable": {} })");
    auto& hand = At<Rig::HardwareHand>("Left hand");
    PointAt(box->Position());
    Hold(MouseButton::Left);
    Step();
    EXPECT_TRUE(hand.isGrabbing);
    EXPECT_THAT(hand.Owner().Position(), IsNear(box->Position(), 0.15)) << "the hand reaches the box";
    // The box takes the press, so the beam stays off. Over the floor the same press turned it on.
    EXPECT_FALSE(At<RayBeamer>("Beam").isRayEnabled);
    PointAt(box->Position() + Vec3{0.5f, 0, 0}, 0.2);
    EXPECT_GT(hand.Owner().Position().x, 0.3f) << "the hand follows the mouse";
    Release(MouseButton::Left);
    // As long as the teleport test waits, so a teleport would have shown by now.
    Wait(0.5);
    EXPECT_FALSE(hand.isGrabbing);
    EXPECT_THAT(Rig().Position(), IsNear(Vec3{}, 1e-4)) << "no teleport";
}

}  // namespace
}  // namespace XR::Shared
