/*
 * Checks how placeholders in a room turn into boards and pens, the arithmetic that fits a board to
 * a screen, the limits on a pen's grab menu and the names in the object list. The first test runs
 * a whole session and the menu test an engine of its own; the other two call static functions
 * only.
 */
#include "common/RoomEvents.h"
#include "interaction/grab/Grabbable.h"
#include "support/interaction/Interacting.h"
#include "support/workspace/DrawingSession.h"
#include "workspace/drawing/InteractiveMenu.h"
#include "workspace/drawing/RegisterDrawing.h"
#include "workspace/drawing/ScreenDrawing.h"
#include "workspace/drawing/Whiteboard.h"
#include "workspace/editmode/ObjectList.h"

namespace Quendral::Orvane {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

TEST(Whiteboards, PlaceholdersBecomeTheirTemplatesUntilOneLacksItsTemplate) {
    DrawingSession session;
    session.AddFile("small.jsonc", R"({ "NetworkObject": {}, "children": [{ "name": "Small board" }] })");
    session.AddFile("large.jsonc", R"({ "NetworkObject": {}, "children": [{ "name": "Large board" }] })");
    TestPeer& ann = session.Join(R"(
        { "WhiteboardSpawner": { "WhiteboardPrefab": "small", "WhiteboardLargePrefab": "large" } },
        { "name": "Spot", "position": [1, 0, 2], "scale": [2, 1, 1], "Whiteboard": { "size": "Large" } },
        { "DrawingPenSpawner": { "_3DPenPrefab": "pen-3d" } },
        { "DrawingPen": { "mode": "_3D", "color": "#d64545" } },
        { "DrawingPen": { "mode": "_3D", "allowColorChange": true } },
        { "DrawingPen": { "mode": "_3D" } })");
    session.Run(0.2);
    ::Orvane::RoomEvents::OnNewRoomLoaded().Raise();
    session.Run(0.2);
    ann.Use();
    const Ref<SceneObject> board = FindByName("Large board");
    ASSERT_TRUE(board);
    // "Large board" is a child in its template, so its parent, the root of the template, is what
    // takes over the position and scale of the spot.
    EXPECT_EQ(board->Parent()->LocalScale(), (Vec3{2, 1, 1}));
    EXPECT_THAT(board->Parent()->Position(), IsNear(Vec3{1, 0, 2}, 1e-5f));
    // The colour-changing pen has no template, so the loop stops there.
    const auto pens = FindAll<Drawer>();
    // The third pen placeholder has the same mode as the first and could be spawned, but it comes
    // after the one that ends the loop.
    ASSERT_THAT(pens, SizeIs(1));
    EXPECT_EQ(pens[0]->color, Color::Parse("#d64545"));
    EXPECT_THAT(ann.TakeErrors(), ElementsAre(testing::StartsWith("No prefab for drawing pen found, abort.")));
}

TEST(Whiteboards, FocusFitsTheBoardToTheScreen) {
    // A 2 x 1 m target seen at 60 degrees on a screen of aspect 1.5 fills its width.
    EXPECT_NEAR(DesktopFocus::FittedHeight({2, 1, 1}, 1.5f), 1.3333f, 1e-4f);
    // Half the height over the tangent of half the angle gives the distance, here with a minus
    // sign: 0.6667 / 0.5774 = 1.1547.
    EXPECT_NEAR(-0.5f * DesktopFocus::FittedHeight({2, 1, 1}, 1.5f) / std::tan(30 * 3.14159265f / 180), -1.1547f,
                1e-3f);
    EXPECT_NEAR(ScreenDrawing::OrthographicSize({2, 1, 1}, 1.5f, 0.01f), 2 / 1.5f / 2 + 0.01f, 1e-5f) << "wide board";
    // Filling the width would need 1.6 / 1.778 = 0.9 m of height, less than the board's own 1 m,
    // so the height decides: 0.5 plus the margin of 0.01.
    EXPECT_NEAR(ScreenDrawing::OrthographicSize({1.6f, 1, 1}, 16 / 9.f, 0.01f), 0.51f, 1e-5f) << "narrow board";
}

TEST(Whiteboards, TheGrabMenuShowsThreeTimesForThreeSecondsEach) {
    TestEngine test([](Registry& registry) {
        support::RegisterUpToInteraction(registry);
        RegisterDrawing(registry);
    });
    const Ref<SceneObject> pen = test.Add(R"({ "NetworkObject": {}, "RigidBody": { "kinematic": true }, "Grabbable": {},
        "InteractiveMenu": { "interactiveMenuGO": "Menu" }, "children": [{ "name": "Menu" }] })");
    const Ref<InteractiveMenu> menu = pen->GetComponent<InteractiveMenu>();
    const Ref<Tavorin::Grabbable> grabbable = pen->GetComponent<Tavorin::Grabbable>();
    const auto hold = [&](double seconds) {
        grabbable->SetIsGrabbed(true);
        test.Run(seconds);
    };
    const auto letGo = [&] {
        grabbable->SetIsGrabbed(false);
        test.Run(0.5);
    };
    std::vector<bool> shown;
    // The first grab is held 3.5 s in all, across two checks, and ends with letGo at the start of
    // the loop. The loop's grabs are then the second, third and fourth.
    hold(1);
    shown.push_back(menu->isInteractiveMenuDisplayed);
    test.Run(2.5);
    shown.push_back(menu->isInteractiveMenuDisplayed);
    for (int grab = 0; grab < 3; ++grab) {
        letGo();
        hold(0.5);
        shown.push_back(menu->isInteractiveMenuDisplayed);
    }
    EXPECT_THAT(shown, ElementsAre(true, false, true, true, false)) << "hidden after 3 s, and at most three times";
}

TEST(EditMode, AListedNameLeavesOutEveryCloneMark) {
    // The mark is cut out wherever it stands, and text after it stays: "Lamp(Clone)(Clone) 2"
    // becomes "Lamp 2".
    for (const auto [name, shown] :
         {std::pair{"Chair(Clone)", "Chair"}, {"Lamp(Clone)(Clone) 2", "Lamp 2"}, {"Desk", "Desk"}})
        EXPECT_EQ(::Orvane::ModifiableObjectListEntry::ShownName(name), shown);
}

}  // namespace
}  // namespace Quendral::Orvane
