#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "interaction/controllers/TOV_Mouse_Controller.h"
#include "interaction/grab/Grabbable.h"
#include "support/interaction/Interacting.h"
#include "support/xr/PersonAtEngine.h"

namespace Tavorin {
namespace {

using namespace support;

/// Someone at the desk whose frames take `frameTime` seconds, as on a loaded machine. Two 10 cm boxes lie side by
/// side in front of the camera, their faces touching.
class Mouse : public testing::Test, public PersonAtEngine {
protected:
    Mouse() : PersonAtEngine(RegisterUpToInteraction) {
        test.Load(R"(
            { "name": "Eye", "tag": "MainCamera", "Camera": {}, "children": [
              { "template": "rigs/mouse", "name": "Hand", "TOV_Mouse_Controller": { "screenPointToRayCamera": ".." } } ] },
            { "name": "Left box", "layer": "Interactable", "position": [-0.05, 0, 1], "Grabbable": {},
              "BoxCollider": { "size": 0.1 }, "RigidBody": { "gravity": false } },
            { "name": "Right box", "layer": "Interactable", "position": [0.05, 0, 1], "Grabbable": {},
              "BoxCollider": { "size": 0.1 }, "RigidBody": { "gravity": false } })");
        PersonAtEngine::Step(2);
        for (const char* name : {"Left box", "Right box"}) {
            At<Grabbable>(name).OnGrabbed.Subscribe(
                &listener, [this, name](TOV_Controller&, Interactable&) { grabbed.emplace_back(name); });
        }
    }

    void Step(int frames = 1) override {
        for (int i = 0; i < frames; ++i) {
            test.options.clock->Advance(frameTime);
            test.Use().Step();
        }
    }
    /// The pixel where a point of the world is seen.
    Vec2 Seen(Vec3 point) { return Camera::Main()->WorldToScreen(point).XY(); }
    /// Moves there and clicks before the next frame begins, as a quick hand does while a frame is drawn.
    void QuickClick(Vec3 point) {
        const Vec2 to = Seen(point);
        window->Post(MouseMoveEvent{to, to - Input::MousePosition()});
        window->Post(MouseButtonEvent{MouseButton::Left, true});
        window->Post(MouseButtonEvent{MouseButton::Left, false});
        Step(3);
    }

    double frameTime = 0.25;
    Object listener;
    std::vector<std::string> grabbed;
};

TEST_F(Mouse, AClickTakesWhatIsUnderThePointerThenEvenWhenItMovedThereWithinTheSameSlowFrame) {
    MoveMouse(Seen({0.5f, 0.3f, 1}));
    Step(2);
    QuickClick({-0.07f, 0, 0.95f});
    EXPECT_EQ(grabbed, std::vector<std::string>{"Left box"});

    // From one box straight onto the other, then a click, all between two frames.
    MoveMouse(Seen({-0.07f, 0, 0.95f}));
    Step(2);
    QuickClick({0.07f, 0, 0.95f});
    EXPECT_EQ(grabbed.back(), "Right box");
}

TEST_F(Mouse, APartLyingAgainstAnotherObjectTakesItsOwnObject) {
    for (const double frame : {1.0 / 60, 0.25}) {
        frameTime = frame;
        grabbed.clear();
        // The right box is touched first; the pointer then rests on the left one, 2 mm from their common face, where
        // the hand's own sphere still reaches the right one.
        MoveMouse(Seen({0.02f, 0, 0.95f}));
        Step(10);
        MoveMouse(Seen({-0.002f, 0, 0.95f}));
        Step(10);
        Press(MouseButton::Left);
        Step(2);
        EXPECT_EQ(grabbed, std::vector<std::string>{"Left box"}) << frame << " s a frame";
        EXPECT_EQ(At<TOV_Controller>("Eye/Hand").touchedInteractable.Get(), &At<Interactable>("Left box"));
    }
}

TEST_F(Mouse, AHeldButtonDraggedOntoSomethingTakesNothing) {
    frameTime = 1.0 / 60;
    MoveMouse(Seen({0.5f, 0.3f, 1}));
    Step(2);
    Hold(MouseButton::Left);
    Step(2);
    MoveMouse(Seen({-0.05f, 0, 0.95f}), 0.1);
    Step(10);
    EXPECT_FALSE(At<TOV_Controller>("Eye/Hand").touchedInteractable)
        << "Nothing new is touched while the button is held";
    Release(MouseButton::Left);
    Step(2);
    EXPECT_TRUE(grabbed.empty());
    EXPECT_TRUE(At<TOV_Controller>("Eye/Hand").touchedInteractable) << "Once it is up";
}

}  // namespace
}  // namespace Tavorin
