#include <set>

#include "engine/scene/content/Template.h"
#include "rooms/Collaborators.h"
#include "support/app/TestUser.h"
#include "workspace/drawing/Board.h"
#include "workspace/drawing/Draw.h"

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
    user.PointAt(OnBoard(user, *points.begin()));
    user.Hold(MouseButton::Left);
    for (const Vec2 point : points) user.PointAt(OnBoard(user, point), 0.15);
    user.Release(MouseButton::Left);
    user.Wait(0.2);
}

std::vector<Ref<Draw>> DrawsOf(TestUser& user) {
    user.Use();
    return FindAll<Draw>(Inactive::Include);
}

TEST(Whiteboard, AUserDrawsWithTheMouseAndTheOthersSeeIt) {
    TestUser ann({.scene = "workspace/drawing/whiteboards"});
    TestUser bob({.scene = "workspace/drawing/whiteboards", .stage = ann.options.stage});
    bob.Wait(1);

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
    std::set<std::string> colours;
    for (const Ref<Draw>& draw : DrawsOf(bob)) colours.insert(draw->CurrentColor.Get().ToHex());
    EXPECT_EQ(colours, (std::set<std::string>{"1F2430FF", "D64545FF"})) << "the second stroke is red";
    bob.Use();
    EXPECT_THAT(FindByName("Whiteboard")->GetComponentInChildren<Board>()->drawList, testing::SizeIs(2));
    bob.Screenshot("whiteboard");
}

TEST(Whiteboard, TheWelcomeGivesWayToABoardThatTheUserTurnsTo) {
    TestUser ann({.scene = "workspace/drawing/whiteboards"});
    ann.Use();
    const Ref<SceneObject> welcome = Instantiate(Template::Parse(R"({ "template": "shell/first-time-help" })"));
    ann.Wait(0.2);
    ann.Use();
    welcome->GetComponent<Orvane::IFirstTimeHelp>()->Open();
    ann.Wait(0.3);
    ASSERT_TRUE(ann.Sees("Welcome!"));

    ann.ClickAt(OnBoard(ann, {0.3f, 0.3f}));
    ann.Wait(0.3);
    Stroke(ann, {{-0.4f, 0.2f}, {0, 0.3f}, {0.4f, 0.2f}});
    EXPECT_FALSE(ann.Sees("Welcome!"));
    ASSERT_THAT(DrawsOf(ann), testing::SizeIs(1));
    EXPECT_THAT(DrawsOf(ann).front()->Lines(), testing::Not(testing::IsEmpty()));
}

}  // namespace
}  // namespace support
