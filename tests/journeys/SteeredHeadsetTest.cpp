#include <variant>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/keyboard/VirtualKeyboard.h"
#include "engine/xr/SteeredHeadset.h"
#include "engine/xr/Xr.h"
#include "interaction/controllers/TOV_Controller.h"
#include "support/app/Visitor.h"

namespace Orvane {
namespace {

using namespace support;

/// Someone without a headset who tries the VR mode: the mouse points the right hand, its left button is the trigger.
class MouseInHeadset : public Visitor {
public:
    MouseInHeadset()
        : Visitor({.vr = true, .provide = [](Engine& starting) {
                       starting.Provide<Headset>(std::make_shared<SteeredHeadset>());
                   }}) {
        WaitForText("Continue as a guest", 20);
        Wait(2);  // The welcome fades in.
    }

    /// Goes on as the guest "no", typed on the world keyboard, and enters the playground together with others.
    void EnterThePlaygroundAsAGuest() {
        ClickShown("Continue as a guest");
        WaitForText("space_bar");
        for (const std::string_view key : {"n", "o", "OK"}) ClickShown(key, FindFirst<ui::VirtualKeyboard>()->keys);
        WaitForText("no (Gast)");
        ClickShown("Rooms");
        Wait(1);
        ClickShown("Playground");
        WaitForText("Enter together");
        ClickShown("Enter together");
        WaitForText("Connected", 30);
        WaitUntilGone("Connected", 5);
    }

    /// Puts the mouse over the control that shows the text and clicks, as quickly as a hand does.
    void ClickShown(std::string_view text, const Ref<SceneObject>& within = {}) {
        Use();
        const Ref<ui::Element> shown = FindShown(text, within);
        if (!shown) throw Error("\"{}\" is not shown", text);
        ui::Canvas& canvas = *shown->GetComponentInParent<ui::Canvas>();
        PointAt(canvas.VisibleCenter(shown->Owner()).value());
        Press(MouseButton::Left);
        Wait(0.02);
    }

    Ref<ui::Element> FindShown(std::string_view text, const Ref<SceneObject>& within) {
        for (const Ref<ui::Canvas>& canvas : FindAll<ui::Canvas>()) {
            for (const Ref<ui::Element>& element : canvas->ShownElements()) {
                if (element->ShownText() == text && (!within || element->Owner().IsInside(*within))) return element;
            }
        }
        return {};
    }
};

// The hand's ray lands where the mouse shows, whatever the distance: on the welcome 1.5 m away and on the keys of the
// world keyboard at arm's length, the outer ones too. Its beam is drawn up to the panel.
TEST(SteeredHeadset, TheMouseRayEntersAsAGuestOnTheWorldKeyboard) {
    MouseInHeadset nora;
    nora.Use();
    ASSERT_TRUE(Xr::IsActive());
    nora.ClickShown("Continue as a guest");
    nora.WaitForText("space_bar");
    const Ref<SceneObject> keys = FindFirst<ui::VirtualKeyboard>()->keys;
    for (const std::string_view key : {"arrow_upward", "N", "o", "r", "a", "_", "q", "p", "1", "0"})
        nora.ClickShown(key, keys);
    nora.Use();
    EXPECT_EQ(FindFirst<ui::VirtualKeyboard>()->GetText(), "Nora_qp10");
    EXPECT_TRUE(FindByName("Pointer beam")->GetComponent<LineRenderer>()->Enabled());
    nora.ClickShown("backspace", keys);
    nora.ClickShown("OK", keys);
    nora.WaitForText("Nora_qp1 (Gast)");
}

// A name typed on the desktop's keys goes into the field; its letters W, A, S and D do not walk.
TEST(SteeredHeadset, TypingANameDoesNotWalk) {
    MouseInHeadset nora;
    nora.ClickShown("Continue as a guest");
    nora.WaitForText("space_bar");
    nora.Use();
    const Vec3 standing = Camera::Main()->Owner().Position();
    nora.Type("wasdrv");
    nora.Hold(Key::W);  // As a slow typist does.
    nora.Wait(0.5);
    nora.Release(Key::W);
    nora.Use();
    EXPECT_THAT(Camera::Main()->Owner().Position(), IsNear(standing, 0.001));
    nora.Press(Key::Return);
    nora.WaitForText("wasdrv (Gast)");
}

// A guest comes into the playground with the mouse alone: the welcome's message goes again, the menu opens straight
// ahead with its chat, and the hand reaches out to a cube under the mouse and takes it.
/// Whether the tracked right hand's own model is drawn.
bool TrackedHandShown(Visitor& visitor) {
    visitor.Use();
    const auto controller = FindByName("VR/Right hand")->GetComponent<Tavorin::TOV_Controller>();
    return controller->renderModel->GetComponentInChildren<Renderer>(Inactive::Include)->Enabled();
}

TEST(SteeredHeadset, AGuestOpensTheMenuAndTakesACubeWithMouseAndKeys) {
    MouseInHeadset nora;
    EXPECT_TRUE(TrackedHandShown(nora)) << "alone in the start room the tracked hands are the only ones";
    nora.EnterThePlaygroundAsAGuest();
    nora.ClickShown("Let's go");
    EXPECT_FALSE(TrackedHandShown(nora)) << "the own player's hands and the avatar's stand in for them";

    nora.Hold(MouseButton::Right);  // Looks a little to the right, less than makes the menu come round.
    nora.MoveMouseBy({150, 0}, 0.3);
    nora.Release(MouseButton::Right);
    nora.Press(Key::Digit1);
    nora.WaitForText("Back to the start");
    nora.Use();
    const SceneObject& head = Camera::Main()->Owner();
    const SceneObject& menu = *FindByName("Player menu");
    EXPECT_LT(Angle(head.Forward().WithY(0), (menu.Position() - head.Position()).WithY(0)), 5.f);
    nora.ClickShown("Chat");
    nora.WaitForText("Message to everyone");
    nora.Press(Key::Digit1);
    nora.WaitUntilGone("Back to the start");

    nora.GoTo("Stations/Grabbing", 0.9f);
    nora.Hold(MouseButton::Right);  // Looks ahead again, and down at the table.
    nora.MoveMouseBy({-150, -150}, 0.3);
    nora.Release(MouseButton::Right);
    const Vec3 onTable = nora.Where("Newton cube");
    nora.PointAt(onTable);
    nora.Scroll(-8);
    nora.Hold(Key::Space);
    nora.Wait(0.5);
    EXPECT_GT(nora.Where("Newton cube").y, onTable.y + 0.02f)
        << "the gripping hand draws back from the table, so that what it holds rides over it";
    nora.MoveMouseBy({0, 100}, 0.3);
    nora.Use();
    EXPECT_TRUE(FindByName("VR/Right hand")->GetComponent<Tavorin::TOV_Controller>()->grabbedBaseGrabbable);
    EXPECT_GT(nora.Where("Newton cube").y, onTable.y + 0.05f) << "it is lifted off the table";
    EXPECT_THAT(nora.UnexpectedErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace Orvane

namespace Orvane {
namespace {

/// How the steered hand holds on: the trigger is the left button, the grip is Space.
struct Hold {
    const char* name;
    std::variant<MouseButton, Key> control;
};

class GrabBench : public testing::TestWithParam<Hold> {};

// Every cube of the grab bench, the force-pulled one too, comes off the table in the steered hand, held with the
// trigger or with the grip, and is let go again.
TEST_P(GrabBench, EachCubeRisesInTheSteeredHand) {
    MouseInHeadset nora;
    nora.EnterThePlaygroundAsAGuest();
    nora.ClickShown("Let's go");
    nora.GoTo("Stations/Grabbing", 0.9f);
    nora.Hold(MouseButton::Right);  // Looks down at the table.
    nora.MoveMouseBy({0, -150}, 0.3);
    nora.Release(MouseButton::Right);

    const auto control = GetParam().control;
    const auto hold = [&] { std::visit([&](auto button) { nora.Hold(button); }, control); };
    const auto letGo = [&] { std::visit([&](auto button) { nora.Release(button); }, control); };
    for (const char* cube : {"Instant cube", "Kinematic cube", "Force cube", "Newton cube"}) {
        SCOPED_TRACE(cube);
        const Vec3 onTable = nora.Where(cube);
        nora.PointAt(onTable);
        nora.Scroll(-8);
        hold();
        nora.Wait(0.5);
        nora.MoveMouseBy({0, 100}, 0.3);
        nora.Wait(0.6);
        nora.Use();
        const auto& hand = *FindByName("VR/Right hand")->GetComponent<Tavorin::TOV_Controller>();
        EXPECT_TRUE(hand.grabbedBaseGrabbable);
        EXPECT_GT(nora.Where(cube).y, onTable.y + 0.05f) << "it is lifted off the table";
        letGo();
        nora.Wait(0.2);
        EXPECT_FALSE(hand.grabbedBaseGrabbable);
        nora.Scroll(8);
        nora.MoveMouseBy({0, -100});
        nora.Wait(1);
    }
    EXPECT_THAT(nora.UnexpectedErrors(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(SteeredHeadset, GrabBench,
                         testing::Values(Hold{"Trigger", MouseButton::Left}, Hold{"Grip", Key::Space}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Orvane
