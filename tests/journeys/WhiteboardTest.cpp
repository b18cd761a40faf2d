/*
 * Draws on the whiteboards scene as simulated users, then checks the Draw objects and the Board's
 * state that result. The strokes come from a mouse user, whose work a second user on the same
 * stage must see, and from a headset user with the air pen. Board coordinates become world
 * positions before the pointer goes there. Lookups such as FindByName are global, so Use() comes
 * first to pick whose scene they search.
 */
#include <set>

#include "engine/scene/content/Template.h"
#include "rooms/Collaborators.h"
#include "support/app/TestUser.h"
#include "support/interaction/Interacting.h"
#include "workspace/drawing/Board.h"
#include "workspace/drawing/Draw.h"
#include "workspace/drawing/Drawer.h"
#include "workspace/objects/Deletable.h"

namespace support {
namespace {

using namespace engine;
using Quendral::Orvane::Board;
using Quendral::Orvane::Draw;

Vec3 OnBoard(TestUser& user, Vec2 at) {
    user.Use();
    const SceneObject& surface = *FindByName("Whiteboard")->FindDescendant("Surface");
    return surface.TransformPoint({at.x, at.y, 0});
}

/// Draws through the points, given on the board from -0.5 to 0.5 each way.
void Stroke(TestUser& user, std::initializer_list<Vec2> points) {
    // The pointer reaches the first point before the button goes down; otherwise the stroke would
    // start wherever the pointer was last. The list must not be empty, since its first element is
    // read unchecked.
    user.PointAt(OnBoard(user, *points.begin()));
    user.Hold(MouseButton::Left);
    for (const Vec2 point : points) user.PointAt(OnBoard(user, point), 0.15);
    user.Release(MouseButton::Left);
    user.Wait(0.2);
}

std::vector<Ref<Draw>> DrawsOf(TestUser& user) {
    user.Use();
    // Inactive drawings count too, so one that is merely hidden cannot pass for deleted.
    return FindAll<Draw>(Inactive::Include);
}

TEST(Whiteboard, AUserDrawsWithTheMouseAndTheOthersSeeIt) {
    TestUser ann({.scene = "workspace/drawing/whiteboards"});
    // Bob joins through ann's stage, so ann has to be constructed first.
    TestUser bob({.scene = "workspace/drawing/whiteboards", .stage = ann.options.stage});
    bob.Wait(1);

    // This click must leave no Draw behind: the count of 2 below is for the two strokes alone.
    ann.ClickAt(OnBoard(ann, {0.3f, 0.3f}));
    ann.Wait(0.3);
    Stroke(ann, {{-0.4f, 0.2f}, {-0.2f, 0.3f}, {0, 0.2f}, {0.2f, 0.3f}, {0.4f, 0.2f}});
    ann.Use();
    ann.Click(FindByName("Whiteboard")->FindDescendant("Pen colours")->Child(1));
    ann.Wait(0.2);
    Stroke(ann, {{-0.3f, -0.3f}, {-0.3f, 0}, {0.1f, 0}, {0.1f, -0.3f}, {-0.3f, -0.3f}});
    ann.Screenshot("whiteboard-focus");
    ann.Press(Key::Escape);
    bob.Wait(1);

    ASSERT_THAT(DrawsOf(bob), testing::SizeIs(2));
    for (const Ref<Draw>& draw : DrawsOf(bob)) EXPECT_THAT(draw->Lines(), testing::Not(testing::IsEmpty()));
    // In a set the order of the drawings does not matter, and two strokes of the same colour would
    // shrink to one entry and fail the comparison.
    std::set<std::string> colours;
    for (const Ref<Draw>& draw : DrawsOf(bob)) colours.insert(draw->CurrentColor.Get().ToHex());
    EXPECT_EQ(colours, (std::set<std::string>{"1F2430FF", "D64545FF"})) << "the second stroke is red";
    bob.Use();
    EXPECT_THAT(FindByName("Whiteboard")->GetComponentInChildren<Board>()->drawList, testing::SizeIs(2));
    bob.Screenshot("whiteboard");
}

TEST(Whiteboard, TheSpongeInTheTraySwitchesErasingOnAndOff) {
    TestUser ann({.scene = "workspace/drawing/whiteboards"});
    ann.Wait(0.5);
    const auto erasing = [&] {
        ann.Use();
        return FindByName("Whiteboard")->GetComponentInChildren<Board>()->isErasingMode;
    };
    // Records the mode after each click; the second click is what proves that the sponge also
    // switches erasing off.
    std::vector<bool> seen;
    for (int click = 0; click < 2; ++click) {
        ann.Use();
        ann.ClickAt(FindByName("Whiteboard")->FindDescendant("Sponge")->Position());
        ann.Wait(0.2);
        seen.push_back(erasing());
    }
    EXPECT_THAT(seen, testing::ElementsAre(true, false));
}

TEST(Whiteboard, TheWelcomeGivesWayToABoardThatTheUserTurnsTo) {
    TestUser ann({.scene = "workspace/drawing/whiteboards"});
    ann.Use();
    const Ref<SceneObject> welcome = Instantiate(Template::Parse(R"({ "template": "shell/first-time-help" })"));
    ann.Wait(0.2);
    ann.Use();
    welcome->GetComponent<Orvane::IFirstTimeHelp>()->Open();
    ann.Wait(0.3);
    // Without this check the later EXPECT_FALSE would also pass if the welcome had never opened.
    ASSERT_TRUE(ann.Sees("Welcome!"));

    ann.ClickAt(OnBoard(ann, {0.3f, 0.3f}));
    ann.Wait(0.3);
    Stroke(ann, {{-0.4f, 0.2f}, {0, 0.3f}, {0.4f, 0.2f}});
    EXPECT_FALSE(ann.Sees("Welcome!"));
    // Stops the test on an empty list, on which front() would be undefined.
    ASSERT_THAT(DrawsOf(ann), testing::SizeIs(1));
    EXPECT_THAT(DrawsOf(ann).front()->Lines(), testing::Not(testing::IsEmpty()));
}

TEST(Whiteboard, AHeadsetUserDrawsInTheAirAndDeletesTheDrawingByHoldingTheButton) {
    TestUser ann({.scene = "workspace/drawing/whiteboards", .vr = true});
    ann.Wait(1);
    ann.Use();
    const Vec3 pen = FindByName("Air pen")->Position();
    // The offset puts the head exactly 1 from the pen, as 0.36 + 0.64 = 1. The head moves before
    // it turns, because the direction to the pen depends on where it stands.
    ann.MoveHead(pen + Vec3{0.6f, 0.8f, 0}, 0);
    ann.LookAt(pen, 0);
    ann.Wait(0.5);
    TakeByHand(ann, pen);
    ann.Hold(HandSide::Right, DeviceButton::Trigger);
    ann.MoveHand(HandSide::Right, pen + Vec3{0, 0.4f, 0.3f}, 1);
    ann.Release(HandSide::Right, DeviceButton::Trigger);
    OpenHand(ann);
    ann.Wait(0.5);
    ASSERT_THAT(DrawsOf(ann), testing::SizeIs(1));
    ann.Screenshot("air-pen");

    ann.Use();
    TakeByHand(ann, DrawsOf(ann).front()->Owner().FindDescendant("Pin")->Position());
    ann.Hold(HandSide::Right, DeviceButton::Primary);
    ann.Wait(1.5);
    ann.Use();
    const Ref<Orvane::DeleteHandler> ring = FindFirst<Orvane::DeleteHandler>(Inactive::Include);
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->Canvas->ActiveInHierarchy()) << "the ring fills on the holding hand";
    // Half full after 1.5 s means about 3 s for the whole ring. The further 1.7 s below bring the
    // hold to 3.2 s, just past that, before the button is released.
    EXPECT_NEAR(ring->progressCircle->fillAmount, 0.5f, 0.1f);
    ann.Screenshot("delete-ring");
    ann.Wait(1.7);
    ann.Release(HandSide::Right, DeviceButton::Primary);
    ann.Wait(0.5);
    EXPECT_THAT(DrawsOf(ann), testing::IsEmpty());
    ann.Use();
    // ActiveSelf() asks whether the canvas itself was switched off, not whether an inactive parent
    // hides it.
    EXPECT_FALSE(ring->Canvas->ActiveSelf());
}

}  // namespace
}  // namespace support
