/*
 * Drives a rig by simulated head, hand and stick input and checks where it ends up, which events
 * its beam raises and when the view goes dark. The fixture loads one scene, and the tests change
 * device state and then step or wait so the engine can act on it. Moves are refused in two ways,
 * by the layer the beam hits and by a validator component on the rig.
 */
#include "engine/xr/Xr.h"
#include "presence/Register.h"
#include "presence/locomotion/RigLocomotion.h"
#include "support/interaction/Interacting.h"
#include "support/xr/PersonAtEngine.h"

namespace XR::Shared::Locomotion {

/// Refuses every head position beyond x = 3.
struct FarWall : Component, ILocomotionValidator {
    static void Describe(Type<FarWall>&) {}
    // The limit itself passes: x = 3 is allowed, the teleport to x = 5 below is not.
    bool CanMoveHeadset(Vec3 position) override { return position.x <= 3; }
};

namespace {

using namespace support;

/// Someone in a headset on a rig that turns and teleports, above a floor and a table that may not be walked on.
class Moving : public testing::Test, public PersonAtEngine {
protected:
    Moving()
        : PersonAtEngine([](Registry& types) {
              RegisterUpToInteraction(types);
              Orvane::RegisterPresence(types);
              types.Add<FarWall, XR::Fader>();
          }) {
        Xr::Start();
        // The floor's box is 1 high around y = -0.5, so its top lies at y = 0. The table spans y 0
        // to 1 and z 3.5 to 4.5, and its layer is not in the rig's mask.
        test.Load(R"(
            { "name": "Floor", "position": [0, -0.5, 0], "BoxCollider": { "size": [40, 1, 40] } },
            { "name": "Table", "layer": "Interactable", "position": [0, 0.5, 4], "BoxCollider": { "size": 1 } },
            { "name": "Rig", "HardwareRig": { "rightHand": "Right", "headset": "Head" }, "HardwareLocomotionValidation": {},
              "RigLocomotion": { "locomotionLayerMask": ["Default"] }, "FarWall": {}, "InvalidMoveCameraFader": {},
              "children": [
                { "name": "Head", "TrackedPose": {}, "HardwareHeadset": {} },
                { "name": "Right", "TrackedPose": { "source": "RightHand" }, "HardwareHand": { "side": "RightController" },
                  "RayBeamer": {} } ] })");
        test.TakeErrors();
        Step(2);
    }

    static SceneObject& Rig() { return ObjectAt("Rig"); }
    static RayBeamer& Beam() { return At<RayBeamer>("Right"); }

    /// Aims the beam at a point and lets go of it there.
    void BeamTo(Vec3 point) {
        // The button stays down for two frames so the beam can find its target before the release,
        // and the second afterwards gives the move time to finish before positions are read.
        AimHand(HandSide::Right, point, 0);
        Hold(HandSide::Right, DeviceButton::Primary);
        Step(2);
        Release(HandSide::Right, DeviceButton::Primary);
        Wait(1);
    }
};

TEST_F(Moving, ABeamTellsOfEachColliderAndOfItsReleaseOnce) {
    std::vector<std::string> events;
    for (auto [event, name] :
         {std::pair{&Beam().onHitEnter, "enter"}, {&Beam().onHitExit, "exit"}, {&Beam().onRelease, "release"}}) {
        event->Subscribe(
            [&events, name](Ref<Collider> collider, Vec3) { events.push_back(name + (" " + collider->Name())); });
    }
    Beam().useRayActionInput = false;
    Beam().isRayEnabled = true;
    AimHand(HandSide::Right, {0, 0, 3}, 0);
    Step(2);
    AimHand(HandSide::Right, {0, 0.6f, 4}, 0);
    Step(2);
    EXPECT_TRUE(At<LineRenderer>("Right").Enabled());
    Beam().isRayEnabled = false;
    Step(2);
    // Two frames on each collider give one enter. The old collider's exit comes before the new
    // one's enter, and switching the beam off ends in a release with no exit.
    EXPECT_THAT(events, testing::ElementsAre("enter Floor", "exit Floor", "enter Table", "release Table"));
    EXPECT_FALSE(At<LineRenderer>("Right").Enabled());

    Beam().isRayEnabled = true;
    Step();
    // Cancelling has to come before the beam goes off. The re-enabled beam has entered the table
    // again, and that stays the last event.
    Beam().CancelHit();
    Beam().isRayEnabled = false;
    Step();
    EXPECT_EQ(events.back(), "enter Table") << "a cancelled beam releases nothing";
}

TEST_F(Moving, ABeamLetGoOverTheFloorTeleportsUnlessRefused) {
    const Vec3 head = ObjectAt("Head").Position();
    BeamTo({2, 0, 2});
    EXPECT_THAT(ObjectAt("Head").Position(), IsNear(Vec3{2, head.y, 2}, 0.02));

    BeamTo({0, 1, 4});
    EXPECT_THAT(ObjectAt("Head").Position(), IsNear(Vec3{2, head.y, 2}, 0.02)) << "not onto the table";
    BeamTo({5, 0, 2});
    EXPECT_THAT(ObjectAt("Head").Position(), IsNear(Vec3{2, head.y, 2}, 0.02)) << "past the wall";
}

TEST_F(Moving, TheSticksTurnInSnapsWithAPause) {
    struct Case {
        Vec2 left, right;
        float turn;
    };
    // A push of 0.5 does nothing and 0.6 turns, so the limit lies between. In the second case the
    // sticks disagree and the result is -45, the left one's direction.
    for (const Case c : {Case{{0.5f, 0}, {0, 0}, 0}, Case{{-0.6f, 0}, {1, 0}, -45}, Case{{0, 0}, {0.8f, 0}, 45}}) {
        const float before = Rig().EulerAngles().y;
        PushStick(HandSide::Left, c.left);
        PushStick(HandSide::Right, c.right);
        Wait(0.2);
        PushStick(HandSide::Left, {});
        PushStick(HandSide::Right, {});
        Wait(0.5);
        EXPECT_NEAR(DeltaAngle(before, Rig().EulerAngles().y), c.turn, 1e-3);
    }

    const float before = Rig().EulerAngles().y;
    PushStick(HandSide::Right, {1, 0});
    Wait(0.45);
    EXPECT_NEAR(DeltaAngle(before, Rig().EulerAngles().y), 45, 1e-3) << "held, it turns once";
    // This brings the time held to 0.55 s, so the second turn has to fall between 0.45 s and 0.55
    // s.
    Wait(0.1);
    EXPECT_NEAR(DeltaAngle(before, Rig().EulerAngles().y), 90, 1e-3) << "and again after the pause";
}

TEST_F(Moving, ATurnHappensOnlyOnceTheViewIsDarkAndItClearsAfterwards) {
    const Ref<SceneObject> fader = test.Add(R"({ "name": "Fader", "XR.Fader": { "target": "Quad" },
        "children": [{ "name": "Quad", "active": false, "MeshRenderer": { "mesh": { "type": "QuadMesh" } } }] })");
    fader->SetParent(&ObjectAt("Head"));
    const auto darkness = [&] {
        // The quad is inactive while the view is clear, so the search must include inactive
        // objects, and an inactive quad counts as no darkness whatever its material says.
        const Ref<MeshRenderer> quad = fader->GetComponentInChildren<MeshRenderer>(Inactive::Include);
        return quad->Owner().ActiveSelf() ? quad->OwnMaterial()->GetColor("_Color").a : 0.f;
    };
    Step(2);
    const float before = Rig().EulerAngles().y;
    PushStick(HandSide::Right, {1, 0});
    // -1 means no turn seen yet. The loop ends at the first frame with more than a degree of turn,
    // or after 60 frames, when the leftover -1 fails the check below.
    float darknessAtTurn = -1;
    for (int frame = 0; frame < 60 && darknessAtTurn < 0; ++frame) {
        Step();
        if (std::abs(DeltaAngle(before, Rig().EulerAngles().y)) > 1) darknessAtTurn = darkness();
    }
    PushStick(HandSide::Right, {});
    EXPECT_FLOAT_EQ(darknessAtTurn, 1);
    Wait(1);
    EXPECT_EQ(darkness(), 0);
}

TEST_F(Moving, TheViewDarkensWhileTheHeadIsWhereItMayNotBe) {
    const Ref<SceneObject> fader = test.Add(R"({ "name": "Fader", "XR.Fader": { "target": "Quad" },
        "children": [{ "name": "Quad", "active": false, "MeshRenderer": { "mesh": { "type": "QuadMesh" } } }] })");
    fader->SetParent(&ObjectAt("Head"));
    SceneObject& quad = *fader->FindDescendant("Quad");
    MoveHead({2.5f, 1.6f, 0});
    EXPECT_FALSE(quad.ActiveSelf());
    MoveHead({3.5f, 1.6f, 0});
    MoveHead({3.6f, 1.6f, 0});
    EXPECT_TRUE(quad.ActiveSelf()) << "dark";
    MoveHead({1, 1.6f, 0});
    // At 60 frames a second this is 30 frames, or 300 ms on the fader's own clock.
    Wait(0.5);  // The fader counts 10 ms a frame.
    EXPECT_FALSE(quad.ActiveSelf()) << "clear";
}

TEST(RigLocomotionSetUp, WithoutWalkableLayersItSaysSo) {
    TestEngine test([](Registry& types) {
        RegisterUpToInteraction(types);
        Orvane::RegisterPresence(types);
    });
    // The empty RigLocomotion leaves the mask without layers.
    test.Load(R"({ "HardwareRig": { "headset": "Head" }, "RigLocomotion": {},
                 "children": [{ "name": "Head", "HardwareHeadset": {} }] })");
    test.Step();
    EXPECT_THAT(test.TakeErrors(), testing::ElementsAre(testing::HasSubstr("at least one layer has to be added")));
}

}  // namespace
}  // namespace XR::Shared::Locomotion
