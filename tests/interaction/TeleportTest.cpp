/*
 * Aims the teleporter from a hand held 1 above the origin and checks which targets it accepts,
 * where the user lands and which way they then face. Pushing the stick aims, turning it picks the
 * facing and letting it go moves the rig, so a refused target shows either in HasGoodTarget or in
 * a rig that stays at the origin. Scene changes need a step before the teleporter is asked again,
 * while FindSpot works out its answer on each call.
 */
#include "BareHands.h"
#include "interaction/teleport/Teleporter.h"

namespace Tavorin {
namespace {

using testing::ElementsAre;

class Teleporting : public BareHands {
protected:
    Teleporting() { PlaceHand(right, {{0, 1, 0}}); }

    /// A level throw from the hand lands near (0, 0, 4.7).
    void AddFloor() {
        // The box's centre lies half its height below the object's origin, so the top face passes
        // through that origin. Tilting the floor therefore turns it about the landing point
        // instead of moving it away.
        test.Add(R"({ "name": "Floor", "tag": "Teleport", "position": [0, 0, 4.7],
                      "BoxCollider": { "size": [40, 1, 40], "center": [0, -0.5, 0] } })");
    }
    std::optional<SpotTeleportResult> FindSpot() {
        return SpotTeleportHelper::FindTeleportSpot(HandOf(*this), LayerMask::Of({"Default"}));
    }

    // Looked up while the fixture is being built, so the base class must already have the
    // teleporter in its scene.
    Teleporter& teleporter = At<Teleporter>("Teleporter");
};

TEST_F(Teleporting, ATargetIsGoodIfTaggedFlatEnoughAndWithinBounds) {
    AddFloor();
    PushStick(right, {0, 1});
    // The limit of 5 degrees is itself allowed. The good slope comes last and stays, so the checks
    // after the loop start from an accepted target.
    for (const auto [slope, good] : {std::pair{5.1f, false}, {5.f, true}}) {
        ObjectAt("Floor").SetEulerAngles({-slope, 0, 0});
        Step();
        EXPECT_EQ(teleporter.HasGoodTarget(), good) << slope;
    }
    test.Add(R"({ "TeleporterBoundaries": {}, "children": [{ "name": "Pillar", "position": [0, 0, 4.7],
                  "CapsuleCollider": { "radius": 0.5, "height": 2, "enabled": false } }] })");
    Step();
    EXPECT_FALSE(teleporter.HasGoodTarget());
    ObjectAt("Pillar").SetActive(false);
    Step();
    EXPECT_TRUE(teleporter.HasGoodTarget());

    ObjectAt("Floor").SetTag("");
    Step();
    PushStick(right, {});
    EXPECT_EQ(ObjectAt("Rig").Position(), Vec3::zero);
}

// Landing squeezed between a table and a wall would stand the user in them; a body's width beside them is enough.
TEST_F(Teleporting, ATargetNeedsRoomToStand) {
    AddFloor();
    test.Add(R"({ "name": "Table", "BoxCollider": { "size": [1, 0.8, 1], "center": [0, 0.4, 0] } })");
    PushStick(right, {0, 1});
    // The table is 1 wide, so its near edge is 0.5 closer than its centre: 0.6 leaves 0.1 beside
    // the landing point, too little, and 0.75 leaves 0.25, enough.
    for (const auto [apart, good] : {std::pair{0.6f, false}, {0.75f, true}, {-0.6f, false}, {-0.75f, true}}) {
        ObjectAt("Table").SetPosition({apart, 0, 4.7f});
        Step();
        EXPECT_EQ(teleporter.HasGoodTarget(), good) << apart;
    }
    ObjectAt("Table").SetPosition({0.6f, 1.8f, 4.7f});  // A shelf above the head leaves room below.
    Step();
    EXPECT_TRUE(teleporter.HasGoodTarget());
}

TEST_F(Teleporting, TheStickChoosesTheFacingAndTheMoveIsAnnounced) {
    AddFloor();
    std::vector<bool> announced;
    Teleporter::OnMove().Subscribe([&](bool start) { announced.push_back(start); });
    // Aim ahead, turn the facing to the right, let go to move, then try to aim again at once,
    // which the cooldown refuses.
    for (const Vec2 stick : {Vec2{0, 1}, {1, 0}, {}, {0, 1}}) PushStick(right, stick);
    EXPECT_THAT(ObjectAt("Head").Position(), IsNear(Vec3{0, 1.7f, 4.7f}, 0.1));
    EXPECT_THAT(ObjectAt("Head").Forward(), IsNear(Vec3::right, 1e-3));
    EXPECT_FALSE(teleporter.IsAiming()) << "It is still cooling down";
    EXPECT_THAT(announced, ElementsAre(true));
    Wait(0.3);
    EXPECT_THAT(announced, ElementsAre(true, false));

    teleporter.MoveToPos({1, 2, 3}, Vec3::back);
    EXPECT_THAT(ObjectAt("Head").Position(), IsNear(Vec3{1, 3.65f, 3}, 1e-3));
    EXPECT_THAT(ObjectAt("Head").Forward(), IsNear(Vec3::back, 1e-3));
}

TEST_F(Teleporting, AClosedGateOrALaserStopsIt) {
    AddFloor();
    Press(right, DeviceButton::StickClick);
    // The laser appears only after the click, so the step has to end any aiming and sound that the
    // click began.
    teleporter.UILaser = SceneObject::Create("Laser");
    Step();
    EXPECT_FALSE(teleporter.IsAiming() || teleporter.GetComponent<AudioSource>()->IsPlaying());
    teleporter.UILaser->SetActive(false);
    teleporter.teleportEnabled = false;
    Press(right, DeviceButton::StickClick);
    EXPECT_EQ(ObjectAt("Rig").Position(), Vec3::zero);
}

TEST_F(Teleporting, TheBeamBendsToTheFirstSpotUnlessSomethingIsInTheWay) {
    EXPECT_FALSE(FindSpot());
    test.Add(R"({ "name": "Far", "position": [1, 0, 4.5], "TeleportSpot": {} })");
    EXPECT_THAT(FindSpot()->VisibleCurve.back(), IsNear(Vec3{1, 0, 4.5f}, 1e-4));
    // With a box in the way there is still a result, but its Destination is empty.
    test.Add(R"({ "position": [0, 1, 2], "BoxCollider": {} })");
    EXPECT_FALSE(FindSpot()->Destination);

    // The hand is inside both from the very first point, and the wall lies beyond it.
    test.Add(R"({ "name": "Low", "TeleportSpot": {} })");
    // This spot is 0.8 below the hand and the other 1.
    test.Add(R"({ "name": "High", "position": [0, 0.2, 0], "TeleportSpot": {} })");
    EXPECT_EQ(FindSpot()->Destination->Name(), "High");
    EXPECT_THAT(FindSpot()->VisibleCurve, ElementsAre(IsNear(Vec3{0, 0.2f, 0}, 1e-5)));
}

TEST_F(Teleporting, APointLeadsToItsDestinationAndHides) {
    test.Add(R"({ "name": "Point", "position": [0, 1, 1], "BoxCollider": {}, "MeshRenderer": { "material": {} },
                  "TeleportPoint": { "destination": "Goal" }, "scale": 0.2,
                  "children": [{ "name": "Goal", "rotation": [0, -90, 0] }] })");
    // The stick points straight ahead, so the turn to the left comes from the goal's own yaw of
    // -90 degrees.
    PushStick(right, {0, 1});
    PushStick(right, {});
    EXPECT_THAT(ObjectAt("Head").Position(), IsNear(Vec3{0, 1.65f, 1}, 1e-3));
    EXPECT_THAT(ObjectAt("Head").Forward(), IsNear(Vec3::left, 1e-3));
    EXPECT_FALSE(At<Renderer>("Point").Enabled());
}

}  // namespace
}  // namespace Tavorin
