/*
 * Drives a small physics scene through a simulated user and checks how mouse callbacks,
 * first-person movement and the cursor lock respond. The fixture builds the scene anew for each
 * test, with a component on the targets that records the mouse callbacks it gets. Tests aim the
 * pointer at world positions, hold or release buttons and keys, then read those records or the
 * walker's transform.
 */
#include "engine/input/Input.h"
#include "engine/input/firstperson/FirstPersonController.h"
#include "support/app/TestUser.h"

namespace engine {
namespace {

using support::TestUser;
using testing::ElementsAre;

struct MouseDiary : Component {
    void OnMouseEnter() override { entries.push_back("enter"); }
    // Counted, not logged, so that the entries stay the same however many frames the pointer
    // lingers.
    void OnMouseOver() override { ++framesOver; }
    void OnMouseExit() override { entries.push_back("exit"); }
    void OnMouseDown() override { entries.push_back("down"); }
    void OnMouseUp() override { entries.push_back("up"); }

    std::vector<std::string> entries;
    int framesOver = 0;
};

class Desktop : public testing::Test {
protected:
    static MouseDiary& DiaryOf(std::string_view name) { return *FindByName(name)->GetComponent<MouseDiary>(); }

    // Positions matter here. The ray from the eyes at (0, 1.6, 0) through Near at (-1, 1, 4) goes
    // on to (-1.5, 0.7, 6), the centre of Behind, so Near hides Behind until it is gone. Pane
    // stands in front of them all: its layer must let the pointer through while its collider still
    // stops the walker. Body has its collider on a child, so its events have to reach the rigid
    // body's object.
    TestUser user{{.scene = "yard",
                   .files = {{"yard.jsonc", R"({ "objects": [
        { "name": "Floor", "BoxCollider": { "size": [40, 1, 40], "center": [0, -0.5, 0] } },
        { "name": "Walker", "FirstPersonController": {}, "children": [{ "name": "Eyes", "position": [0, 1.6, 0], "Camera": {} }] },
        { "name": "Pane", "layer": "Ignore Raycast", "position": [0, 1, 3], "BoxCollider": { "size": [9, 9, 0.1] } },
        { "name": "Near", "position": [-1, 1, 4], "BoxCollider": { "size": 1 }, "MouseDiary": {} },
        { "name": "Behind", "position": [-1.5, 0.7, 6], "BoxCollider": { "size": 1 }, "MouseDiary": {} },
        { "name": "Body", "position": [1, 1, 4], "RigidBody": { "kinematic": true }, "MouseDiary": {},
          "children": [{ "BoxCollider": { "size": 1 } }] }] })"}},
                   .types = [](Registry& registry) { registry.Add<MouseDiary>(); }}};
};

TEST_F(Desktop, TheMouseComesUpOnWhatItWentDownOn) {
    user.PointAt({-1, 1, 4});
    user.Hold(MouseButton::Left);
    // The button is still down here, so Near gets its exit before its up, and Body is entered
    // without seeing either half of the click.
    user.PointAt({1, 1, 4});
    user.Release(MouseButton::Left);
    EXPECT_THAT(DiaryOf("Near").entries, ElementsAre("enter", "down", "exit", "up"));
    EXPECT_THAT(DiaryOf("Body").entries, ElementsAre("enter"));
    EXPECT_THAT(DiaryOf("Behind").entries, ElementsAre());

    const int framesOver = DiaryOf("Body").framesOver;
    user.Step(5);
    EXPECT_EQ(DiaryOf("Body").framesOver, framesOver + 5);
}

TEST_F(Desktop, AnObjectMayGoWhileItIsPressed) {
    user.PointAt({-1, 1, 4});
    user.Hold(MouseButton::Left);
    // With Near gone the same ray meets Behind, which is entered but gets no up, because the press
    // never belonged to it.
    FindByName("Near")->Destroy();
    user.Release(MouseButton::Left);
    EXPECT_THAT(DiaryOf("Behind").entries, ElementsAre("enter"));
}

TEST_F(Desktop, TheWalkerStopsAtWallsJumpsAndComesToRest) {
    const Ref<SceneObject> walker = FindByName("Walker"), eyes = FindByName("Eyes");
    user.Press(Key::W, 3);
    // The pane's near face is at 3 - 0.05 = 2.95, so stopping at 2.65 leaves 0.3 for the walker's
    // own extent.
    EXPECT_THAT(walker->Position(), IsNear(Vec3{0, 0, 2.65f}, 0.1));
    user.Press(Key::Space, 0.35);
    EXPECT_NEAR(walker->Position().y, 0.66, 0.08);
    user.Wait(2);
    EXPECT_NEAR(walker->Position().y, 0, 0.03);
    EXPECT_THAT(eyes->LocalPosition(), IsNear(Vec3{0, 1.6f, 0}, 1e-3));
}

TEST_F(Desktop, LookingAroundHoldsTheCursorOnlyWhileItLasts) {
    const Ref<SceneObject> walker = FindByName("Walker");
    user.MoveMouseBy({300, 300});
    user.Hold(MouseButton::Right);
    // 450 units turn the view by 90 degrees, or 0.2 per unit. Had the 300 moved before the button
    // went down counted too, the yaw would be 150. The pitch stops at its limit of 85 degrees.
    user.MoveMouseBy({450, 2000}, 0.5);
    EXPECT_THAT(FindByName("Eyes")->Rotation(), IsNear(Quat::Euler(-85, 90, 0), 0.1));
    EXPECT_TRUE(Input::IsCursorLocked());
    // The right button is still held, so disabling the controller must itself give the cursor
    // back.
    walker->GetComponent<FirstPersonController>()->SetEnabled(false);
    EXPECT_FALSE(Input::IsCursorLocked());
}

}  // namespace
}  // namespace engine
