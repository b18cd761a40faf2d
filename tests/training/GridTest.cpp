/*
 * Tests how a released part settles: on a grid, at a matching anchor point, or where it was let
 * go, and how a TransformResetter brings it back. Tests place a part near the table or an anchor,
 * run a few frames so that the overlaps are noticed, then call Release and compare poses.
 * Distances are chosen so that the grid, the anchor and the untouched pose give different results.
 */
#include "support/training/TrainingRoom.h"
#include "training/common/Resetters.h"
#include "training/common/SnapGrid.h"

namespace Orvane::Common {
namespace {

struct Grid : testing::Test {
    TestEngine engine{RegisterTrainingRoom};

    // The parts refer to these tags by path, so the files are added before a test loads its scene.
    Grid() {
        engine.AddFile("tags/socket.jsonc", R"({"type": "IdentificationTag", "name": "Socket"})");
        engine.AddFile("tags/box.jsonc", R"({"type": "IdentificationTag", "name": "Box"})");
        engine.AddFile("tags/lamp.jsonc", R"({"type": "IdentificationTag", "name": "Lamp"})");
    }

    /// A table top whose grid rounds x and z to 0.5 m and the yaw to 90 degrees.
    Ref<SnapGrid> Table() {
        // The trigger reaches 2 m from the centre along x and z, and from 0.9 to 1.1 in height.
        return engine
            .Add(R"({"name": "Table", "position": [0, 1, 0], "BoxCollider": {"size": [4, 0.2, 4], "trigger": true},
                "SnapGrid": {"snapX": true, "snapZ": true, "gridSizeX": 0.5, "gridSizeZ": 0.5, "snapRotation": true}})")
            ->GetComponent<SnapGrid>();
    }
    /// A socket at `where`, with what else the scene holds.
    Ref<SnapToGrid> Part(Vec3 where, const std::string& others = "") {
        // The text in others is pasted straight after the closing brace of the socket, so it has
        // to begin with a comma. The socket starts tilted and turned by 44 degrees, which gives
        // snapping something to straighten.
        engine.Load(fmt::format(R"({{"name": "Socket", "position": [{}, {}, {}], "rotation": [10, 44, 5],
            "RigidBody": {{"kinematic": true}}, "BoxCollider": {{"size": [0.2, 0.2, 0.2]}}, "Grabbable": {{}},
            "SnapToGrid": {{"snapHolo": "Holo", "snapPoint": "Bottom", "componentAnchorPoint": "Anchor"}},
            "children": [{{"name": "Holo"}}, {{"name": "Bottom", "position": [0, -0.1, 0]}},
                         {{"name": "Anchor", "SphereCollider": {{"radius": 0.1, "trigger": true}},
                           "ComponentAnchorPoint": {{"belongingComponentTag": "tags/socket"}}}}]}}{})",
                                where.x, where.y, where.z, others));
        engine.Step();
        return FindByName("Socket")->GetComponent<SnapToGrid>();
    }
    void Release(SnapToGrid& part) {
        // The flag is cleared before the event is raised, so listeners already find the part free.
        part.grabbable->SetIsGrabbed(false);
        part.grabbable->OnReleasedEvent.Raise();
    }
};

TEST_F(Grid, RoundsItsAxesAndTheYawHalvesToEven) {
    const auto grid = Table();
    grid->Owner().SetPosition({0, 0, 0});
    grid->snapZ = false;
    // In steps of 0.5, 1.25 is 2.5 steps and goes to the even 2, giving 1.0, while 1.75 is 3.5
    // steps and goes to 4, giving 2.0. Height and z pass through unchanged, as z snapping is off
    // here.
    for (const auto [x, expected] : {std::pair{1.25f, 1.f}, {1.75f, 2.f}, {1.3f, 1.5f}, {-1.25f, -1.f}}) {
        EXPECT_THAT(grid->GetPositionOnGrid({x, 0.3f, 0.7f}), IsNear(Vec3{expected, 0.3f, 0.7f}, 1e-5));
    }
    // Halves go to even here too: 135 is 1.5 quarter turns and becomes 2, and 225 is 2.5 and also
    // becomes 2, so both give 180. Pitch and roll are dropped.
    for (const auto [yaw, expected] : {std::pair{44.f, 0.f}, {46.f, 90.f}, {135.f, 180.f}, {225.f, 180.f}}) {
        SCOPED_TRACE(yaw);
        const Quat turned = grid->GetRotationOnGrid(Quat::Euler(12, yaw, -7));
        EXPECT_THAT(turned, IsNear(Quat::Euler(0, expected, 0), 0.01));
    }
    // Measured from the turned table, 46 would be 16 degrees, round to 0 and end at 30.
    grid->Owner().SetEulerAngles({0, 30, 0});
    EXPECT_THAT(grid->GetRotationOnGrid(Quat::Euler(0, 46, 0)), IsNear(Quat::Euler(0, 90, 0), 0.01))
        << "whatever the surface's own turn";
}

TEST_F(Grid, APartLetGoOverTheGridLandsOnItTurnedAndOutsideStaysWhereItIs) {
    Table();
    const auto part = Part({0.3f, 1.2f, 0.6f});
    part->grabbable->SetIsGrabbed(true);
    engine.Step(3);
    ASSERT_TRUE(part->IsSnapping());
    EXPECT_TRUE(part->snapHolo->ActiveSelf()) << "the hologram shows while it is held";
    Release(*part);
    // The snap point is what lands on the grid, from about 0.3 and 0.6 to 0.5 and 0.5. Its height
    // is left out of the comparison.
    const Vec3 bottom = part->snapPoint->Position();
    EXPECT_THAT(Vec3(bottom.x, 0, bottom.z), IsNear(Vec3{0.5f, 0, 0.5f}, 1e-4)) << "its bottom on a grid point";
    EXPECT_THAT(part->Owner().Position(), IsNear(bottom + Vec3{0, 0.1f, 0}, 1e-4)) << "upright above it";
    EXPECT_THAT(part->Owner().Rotation(), IsNear(Quat::Euler(0, 0, 0), 0.01));

    // At x = 6 the part is well past the table's edge at 2, so letting go must not move it.
    part->Owner().SetPosition({6, 1.2f, 0});
    engine.Step(3);
    Release(*part);
    EXPECT_THAT(part->Owner().Position(), IsNear(Vec3{6, 1.2f, 0}, 1e-5));
}

TEST_F(Grid, NearAMatchingAnchorAPartConnectsThereAndAnUnmatchedOneIsIgnored) {
    Table();
    const auto socket = Part({0.95f, 1.2f, -0.4f}, R"(,
        {"name": "Box", "position": [0.9, 1.25, -0.4], "rotation": [0, 90, 0], "RigidBody": {"kinematic": true},
         "SphereCollider": {"radius": 0.1, "trigger": true},
         "ComponentAnchorPoint": {"belongingComponentTag": "tags/box", "canConnectWithComponentTag": "tags/socket"}},
        {"name": "Lamp", "position": [-0.9, 1.25, -0.4], "RigidBody": {"kinematic": true},
         "SphereCollider": {"radius": 0.1, "trigger": true},
         "ComponentAnchorPoint": {"belongingComponentTag": "tags/lamp", "canConnectWithComponentTag": "tags/lamp"}})");
    // The two anchor spheres have radius 0.1 and their centres are about 0.07 apart, so they
    // overlap. Only the tag can keep them from connecting.
    socket->Owner().SetPosition({-0.95f, 1.2f, -0.4f});
    engine.Step(3);
    EXPECT_FALSE(socket->componentAnchorPoint->OtherAnchorPoint()) << "the lamp's point takes lamps, not sockets";
    socket->Owner().SetPosition({0.95f, 1.2f, -0.4f});
    int connected = 0;
    socket->onSnapToAnchor.Subscribe([&] { ++connected; });
    engine.Step(3);
    // The grid alone would put the bottom at x 1.0 and z -0.5, so the pose checked below shows
    // that the anchor takes precedence.
    Release(*socket);
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(engine.Logged("KONNEKTIERE Anchor (Socket) MIT Box (Box)"), 1);
    // The bottom is the pivot, so it takes the box's anchor pose.
    EXPECT_THAT(socket->snapPoint->Position(), IsNear(Vec3{0.9f, 1.25f, -0.4f}, 1e-4));
    EXPECT_THAT(socket->Owner().Rotation(), IsNear(Quat::Euler(0, 90, 0), 0.01));
}

TEST_F(Grid, AResetGoesBackToTheStartPosesAndASecondOneReplacesTheFirst) {
    const auto part = Part({0.3f, 1.2f, 0.6f}, R"(, {"name": "Reset", "TransformResetter": {
        "transforms": ["/Socket"], "useStartPositions": true, "useSnapPoints": true}})");
    const auto resetter = FindByName("Reset")->GetComponent<TransformResetter>();
    part->Owner().SetPosition({3, 0, 3});
    resetter->DoReset(2);
    engine.Run(1);
    // Comes halfway through the first reset's two seconds and is due after 0.5, so the part is
    // back 0.7 seconds later.
    resetter->DoReset(0.5f);
    engine.Run(0.7);
    EXPECT_THAT(part->Owner().Position(), IsNear(Vec3{0.3f, 1.2f, 0.6f}, 1e-5)) << "the start pose, not a grid one";
    part->Owner().SetPosition({3, 0, 3});
    // Runs past the moment when the first reset would have ended. The part stays where it was put,
    // so nothing of that reset is left.
    engine.Run(2);
    EXPECT_THAT(part->Owner().Position(), IsNear(Vec3{3, 0, 3}, 1e-5)) << "the first reset was cancelled";
    EXPECT_FALSE(resetter->IsResetting());
}

TEST_F(Grid, AResetThroughTheGridPlacesTheSnapPointOnTheTarget) {
    const auto part = Part({0.3f, 1.2f, 0.6f}, R"(, {"name": "Target", "position": [1, 1, 1], "rotation": [0, 180, 0]},
        {"name": "Reset", "TransformResetter": {"transforms": ["/Socket"], "targetTransforms": ["/Target"], "useSnapPoints": true}})");
    const auto resetter = FindByName("Reset")->GetComponent<TransformResetter>();
    resetter->DoReset(0);
    engine.Step(2);
    // The snap point itself takes the target's position, which leaves the part's own origin 0.1
    // above it.
    EXPECT_THAT(part->snapPoint->Position(), IsNear(Vec3{1, 1, 1}, 1e-4));
    EXPECT_THAT(part->Owner().Rotation(), IsNear(Quat::Euler(0, 180, 0), 0.01));
}

}  // namespace
}  // namespace Orvane::Common
