/*
 * Drives the mouse, a ray, a finger and a tracked hand over panels and colliders and checks who
 * hears which event, in which order. Most tests record the events of one object as words, act, and
 * then take the list, so a missing or doubled event shows in the sequence. The last two leave
 * events aside and look at what is seen: the beam of a hand and a panel that follows the head.
 */
#include "engine/render/renderers/LineRenderer.h"
#include "engine/ui/follow/Solver.h"
#include "engine/ui/pointer/EventSystem.h"
#include "engine/ui/pointer/PointerEvents.h"
#include "engine/ui/pointer/Sources.h"
#include "engine/ui/widgets/Button.h"
#include "engine/xr/Xr.h"
#include "support/ui/UiScene.h"

namespace engine::ui {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr Vec2 middle{640, 360};
constexpr const char* button = R"({ "template": "ui/primary-button", "name": "Go", "with": { "text": "Go" } })";

class Pointers : public testing::Test, protected support::UiScene {
protected:
    // The words go into one list without the object's name, so recordings of several objects would
    // mix.
    void Record(std::string_view name) {
        PointerEvents& events = *FindByName(name)->GetOrAddComponent<PointerEvents>();
        const auto note = [this](SceneEvent<const PointerEvent&>& event, std::string word) {
            event.Subscribe([this, word](const PointerEvent&) { heard.push_back(word); });
        };
        note(events.OnEnter, "enter");
        note(events.OnExit, "exit");
        note(events.OnDown, "down");
        note(events.OnUp, "up");
        note(events.OnClick, "click");
    }
    // Empties the list, so the next expectation sees only what came after this one.
    std::vector<std::string> Heard() { return std::exchange(heard, {}); }

    static std::vector<std::string> NamesAt(Vec2 pixel) {
        std::vector<std::string> names;
        for (const Hit& hit : EventSystem::CastAt(pixel)) names.push_back(hit.object->Name());
        return names;
    }

    std::vector<std::string> heard;
};

TEST_F(Pointers, AClickNeedsPressAndReleaseOnTheSameControl) {
    InWorld(button);
    Record("Go");
    Button& go = Get<Button>("Go");
    MoveMouse(middle);
    EXPECT_EQ(go.State(), SelectionState::Highlighted);
    Hold(MouseButton::Left);
    EXPECT_EQ(go.State(), SelectionState::Pressed);
    // The pointer leaves while the mouse is held: the button still hears the up, but no click.
    MoveMouse({100, 100});
    Release(MouseButton::Left);
    EXPECT_EQ(go.State(), SelectionState::Selected);
    EXPECT_THAT(Heard(), ElementsAre("enter", "down", "exit", "up"));

    go.OnClick.Subscribe([&] { go.GetCanvas()->Owner().Destroy(); });
    MoveMouse(middle);
    Press(MouseButton::Right);
    EXPECT_TRUE(Sees("Go"));
    Click("Go");
    Step();
    EXPECT_FALSE(Sees("Go"));
}

TEST_F(Pointers, ACastGivesAllHitsTopmostFirst) {
    const auto plate = [](const char* name) {
        return fmt::format(R"({{ "name": "{}", "Box": {{ "width": 200, "height": 200 }}, "Image": {{}} }})", name);
    };
    Canvas& near = InWorld(plate("Near back") + "," + plate("Near front"), 1);
    Canvas& far = InWorld(plate("Far"), 3);
    Canvas& screen = OnScreen(plate("Screen"));
    // The screen canvas comes first, then the world canvases by distance; within one canvas the
    // later sibling lies on top.
    EXPECT_THAT(NamesAt(middle), ElementsAre("Screen", "Near front", "Near back", "Far"));

    screen.SetEnabled(false);
    far.alwaysOnTop = true;
    FindByName("Near front")->AddComponent<Group>()->catchesPointer = false;
    EXPECT_THAT(NamesAt(middle), ElementsAre("Far", "Near back"));

    near.Owner().Rotate({0, 180, 0});
    // The pixel's ray now starts at a camera five units to the side and misses the plate, while
    // the near canvas has turned its back.
    far.eventCamera = test.Add(R"({ "position": [5, 0, 0], "Camera": {} })")->GetComponent<Camera>();
    EXPECT_THAT(NamesAt(middle), IsEmpty());
}

TEST_F(Pointers, ClippingAndWallsKeepThePointerOff) {
    Canvas& canvas = InWorld(R"({ "Box": { "width": 100, "height": 100, "clip": true }, "children": [
        { "name": "Wide", "Box": { "width": 600 }, "Image": {} }] })");
    EXPECT_THAT(NamesAt(middle + Vec2{40, 0}), ElementsAre("Wide"));
    // The clip ends between the two points, though Wide itself reaches far beyond both.
    EXPECT_THAT(NamesAt(middle + Vec2{60, 0}), IsEmpty());
    test.Add(R"({ "position": [0, 0, 0.8], "scale": 0.2, "BoxCollider": {} })");
    canvas.blockedBy = LayerMask::all;
    EXPECT_THAT(NamesAt(middle), IsEmpty());
}

TEST_F(Pointers, OnlyOneOfSeveralEventSystemsWorksAndNoneUnderALockedCursor) {
    InWorld(button);
    Record("Go");
    const Ref<EventSystem> first = EventSystem::Current();
    test.Add(R"({ "template": "ui/events" })");
    Click("Go");
    // Taking the working system away ends the hover, hence the exit. The second one takes over
    // after the next step.
    first->Owner().SetActive(false);
    EXPECT_THAT(Heard(), ElementsAre("enter", "down", "up", "click", "exit"));

    Step();
    Hold(MouseButton::Left);
    // Locked in mid press: the up and the exit arrive but no click, and the press that follows is
    // not heard.
    Input::SetCursorLocked(true);
    Release(MouseButton::Left);
    Press(MouseButton::Left);
    EXPECT_THAT(Heard(), ElementsAre("enter", "down", "up", "exit"));
}

TEST_F(Pointers, CollidersHearThePointerUnlessAPanelIsInFront) {
    test.Add(R"({ "name": "Crate", "position": [0, 0, 3], "BoxCollider": {} })");
    Record("Crate");
    FindByName("Eye")->AddComponent<ObjectPicker>();
    ClickAt({0, 0, 3});
    EXPECT_FALSE(EventSystem::IsMouseOverUi());
    // The new panel covers the crate, which hears an exit and nothing of the next press.
    InWorld(button);
    Press(MouseButton::Left);
    EXPECT_TRUE(EventSystem::IsMouseOverUi());
    EXPECT_THAT(Heard(), ElementsAre("enter", "down", "up", "click", "exit"));
}

TEST_F(Pointers, AFingerClicksOnceAndOnlyFromTheFront) {
    InWorld(button, 1);
    Record("Go");
    const Ref<SceneObject> tip = test.Add(R"({ "FingerTip": {} })");
    const auto pass = [&](std::initializer_list<float> depths) {
        for (const float z : depths) {
            tip->SetPosition({0, 0, z});
            Step();
        }
    };
    // The panel stands at z = 1. The finger passes it at 1.001, and slipping back to 0.998 does
    // not end the press, or the return to 1.01 would press a second time.
    pass({0.96f, 1.001f, 0.998f, 1.01f, 0.98f, 0.5f});
    EXPECT_THAT(Heard(), ElementsAre("enter", "down", "up", "click", "exit"));
    // Coming from behind, the finger crosses the same plane but only hovers.
    pass({1.2f, 1.03f, 1.01f, 0.97f, 0.5f});
    EXPECT_THAT(Heard(), ElementsAre("enter", "exit"));
}

TEST_F(Pointers, ARayThatIsLostInMidPressDoesNotClick) {
    InWorld(button);
    Record("Go");
    PointerInput& input = Service<PointerInput>();
    input.method = PointerInput::Method::Ray;
    input.rayPressed = true;
    MoveMouse(middle);
    EXPECT_THAT(Heard(), IsEmpty());
    // Given once and not renewed, so the ray runs out within the three steps while rayPressed is
    // still true.
    input.SetRay({});
    Step(3);
    EXPECT_THAT(Heard(), ElementsAre("enter", "down", "up", "exit"));
}

TEST_F(Pointers, TheBeamReachesThePanelUnderTheRayAndIsGoneBesideIt) {
    InWorld(button, 2);
    Xr::Start();
    const Ref<SceneObject> hand =
        test.Add(R"({ "name": "Hand", "TrackedPose": { "source": "RightHand" }, "HandRay": {}, "PointerBeam": {} })");
    const auto beam = hand->FindDescendant("Pointer beam")->GetComponent<LineRenderer>();
    AimHand(HandSide::Right, {0, 0, 2});
    ASSERT_TRUE(beam->Enabled());
    EXPECT_THAT(hand->TransformPoint(beam->points.back()), IsNear(Vec3{0, 0, 2}, 0.01));
    AimHand(HandSide::Right, {0, 2, 2});
    EXPECT_FALSE(beam->Enabled());
}

TEST_F(Pointers, ABodyLockedPanelHoldsStillUntilTheHeadTurnsAway) {
    const Ref<SceneObject> panel = test.Add(R"({ "BodyLock": {} })"), head = FindByName("Eye");
    // Looking straight down does not change the heading, so the panel stays ahead at the height of
    // the eye.
    head->SetEulerAngles({90, 0, 0});
    Step();
    EXPECT_THAT(panel->Position(), IsNear(Vec3{0, 0, 2}, 1e-3));
    head->SetEulerAngles({-20, 30, 0});
    Wait(2);
    EXPECT_THAT(panel->Position(), IsNear(Vec3{0, 0, 2}, 1e-3));
    head->SetEulerAngles({0, 90, 0});
    Step();
    // One frame after the turn the panel has barely set out; it glides to its new place rather
    // than jumping.
    EXPECT_GT(panel->Position().z, 1.5f);
    Wait(2);
    EXPECT_THAT(panel->Position(), IsNear(Vec3{2, 0, 0}, 1e-2));
    EXPECT_THAT(panel->Rotation(), IsNear(Quat::Euler(0, 90, 0), 0.5));

    // Opened again, it comes straight to the front even within the tether.
    head->SetEulerAngles({0, 60, 0});
    // From 90 to 60 degrees is a turn of 30, which moved nothing above, so it takes Recenter to
    // bring the panel round.
    panel->GetComponent<BodyLock>()->Recenter();
    Step();
    EXPECT_THAT(panel->Rotation(), IsNear(Quat::Euler(0, 60, 0), 0.5));
}

}  // namespace
}  // namespace engine::ui
