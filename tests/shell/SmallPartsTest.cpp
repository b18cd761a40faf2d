/*
 * Checks the shell's small components one by one: links, depth test, clock, battery, help, game
 * modes, thumbstick, visibility, dragging and floor marker. The fixture swaps the computer for one
 * that records launches and reads its power supplies from a temporary folder, so no browser opens
 * and no real battery matters. Most tests add a tiny scene, let a few frames pass for the
 * components to start, feed them events or key presses and then compare the resulting state. Where
 * a position, speed or angle is expected, it can be worked out from the scene's numbers.
 */
#include <cstdlib>
#include <ctime>

#include "ShellScene.h"
#include "engine/core/storage/Files.h"
#include "engine/input/Computer.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Localization.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Slider.h"
#include "interaction/buttons/VRButton.h"
#include "shell/help/FirstTimeUserHelpUI.h"
#include "shell/input/HotkeyManager.h"
#include "shell/links/Links.h"
#include "shell/modes/GamemodeManager.h"
#include "shell/utilities/Extensions.h"
#include "shell/widgets/Followers.h"
#include "shell/widgets/Thumbstick.h"
#include "shell/widgets/Widgets.h"
#include "support/core/TempFolder.h"

namespace Orvane {
namespace {

using Quendral::Orvane::OpenLink;
using testing::ElementsAre;
using testing::IsEmpty;

/// Small components that need a browser, a battery or a clock of their own.
class SmallParts : public ShellScene {
protected:
    SmallParts() {
        // The clock test compares a formatted time of day, so the zone is fixed. tzset() makes the
        // C library take up the changed variable.
        setenv("TZ", "UTC", 1);
        tzset();
        const auto launch = [this](const std::vector<std::string>& arguments) {
            // The comma operator stores the command line and then yields true, so callers believe
            // that the program started.
            return launched.push_back(arguments), true;
        };
        // The folder is empty at first, which stands for a computer without a battery.
        test.Use().Provide<Computer>(std::make_shared<Computer>(launch, supplies.Path()));
    }

    std::vector<std::vector<std::string>> launched;
    TempFolder supplies;
};

TEST_F(SmallParts, ALinkOpensOnlyAWebAddressAndOnlyAfterAsking) {
    test.Load(R"({ "template": "shell/confirm-dialog" },
                 { "name": "Link", "OpenLink": { "url": "https://example.org/handbuch" } },
                 { "name": "Bad link", "OpenLink": { "url": "file:///etc/passwd" } },
                 { "name": "Empty link", "OpenLink": {} })");
    Step();
    Get<OpenLink>("Link").OpenConfirmDialog();
    Step();
    EXPECT_TRUE(Sees("https://example.org/handbuch"));
    EXPECT_THAT(launched, IsEmpty());
    Click("Open");
    EXPECT_THAT(launched, ElementsAre(ElementsAre("xdg-open", "https://example.org/handbuch")));

    // An address that is not a web address starts nothing and logs nothing. The missing address is
    // the one that logs, which is why a single error is expected below although two links fail.
    Get<OpenLink>("Bad link").OpenUrl();
    Get<OpenLink>("Empty link").OpenConfirmDialog();
    Step();
    Click("Open");
    // The count is still the one from the first link, so pressing "Open" again has launched
    // nothing more.
    EXPECT_EQ(launched.size(), 1u);
    EXPECT_THAT(test.TakeErrors(), ElementsAre("No url was assigned to open"));
}

TEST_F(SmallParts, ARoomsLinkMarkersBecomeButtonsThatAskBeforeTheyOpen) {
    test.Load(R"({ "template": "shell/confirm-dialog" },
                 { "LinkButtonSpawner": { "VRButtonPrefab": "shell/vr-link-button", "UIButtonPrefab": "shell/ui-link-button" } },
                 { "name": "Flat link", "position": [0.3, 1.65, 2], "scale": 3,
                   "LinkButton": { "url": "https://example.org/katalog", "label": "Katalog", "useBackground": false },
                   "children": [{ "name": "Placeholder" }] },
                 { "name": "Solid link", "position": [-0.6, 1.65, 2],
                   "LinkButton": { "type": "_3D", "url": "https://example.org/messe", "label": "Messe",
                                   "backgroundColor": "#ff0000", "useLabel": false },
                   "children": [{ "name": "Placeholder" }, { "name": "Post" }] })");
    Step();
    // The spawner acts on this event, so the markers stay as they are until the room is reported
    // loaded.
    RoomEvents::OnRoomLoaded().Raise("Fair");
    Step();
    // Just the children named as placeholders give way to the button. The "Post" of the solid link
    // is part of the room and stays.
    EXPECT_FALSE(FindByName("Placeholder", Inactive::Include));
    EXPECT_TRUE(FindByName("Solid link/Post"));

    const auto& flat = *FindByName("Flat link")->GetComponentInChildren<Quendral::Orvane::UILinkButton>();
    // The marker is scaled by 3, while the button spawned beneath it keeps a local scale of one.
    EXPECT_EQ(flat.Owner().LocalScale(), Vec3::one);
    // `useBackground` is false on this marker, and a flat button honours it by switching its image
    // off.
    EXPECT_FALSE(flat.buttonImage->Enabled());
    Click("Katalog");
    Step();
    EXPECT_TRUE(Sees("https://example.org/katalog"));
    EXPECT_THAT(launched, IsEmpty());
    Click("Open");

    // A solid one shows its face and label whatever the marker's use flags say.
    const auto& solid = *FindByName("Solid link")->GetComponentInChildren<Quendral::Orvane::VRLinkButton>();
    EXPECT_EQ(solid.Owner().Child(0).GetComponent<SpriteRenderer>()->color, Color::red);
    EXPECT_EQ(solid.label->GetText(), "Messe");
    // The solid button is clicked through its own handler instead of by pointer. It has to lead to
    // the same dialog as the flat one.
    solid.GetComponent<Tavorin::VRButton>()->HandleClick();
    Step();
    Click("Open");
    EXPECT_THAT(launched, ElementsAre(ElementsAre("xdg-open", "https://example.org/katalog"),
                                      ElementsAre("xdg-open", "https://example.org/messe")));
}

TEST_F(SmallParts, ZTestCopiesEachMaterialOnceWithTheNewDepthTest) {
    // The first canvas leaves all settings at their defaults, which covers every graphic below it
    // and draws it on top. The second one names its elements, so just "Chosen" may change.
    test.Load(R"({ "template": "ui/world-canvas", "name": "All", "ZTestUI": {}, "children": [
                   { "name": "Plate", "Image": {} }, { "name": "Badge", "Icon": { "sprite": "star" } },
                   { "name": "Label", "Text": { "text": "On top" } }] },
                 { "template": "ui/world-canvas", "name": "Some",
                   "ZTestUI": { "desiredUIComparison": "LessEqual", "uiElementsToApplyTo": ["Chosen"], "textElementsToApplyTo": [] },
                   "children": [{ "name": "Chosen", "Image": {} }, { "name": "Left alone", "Image": {} }] })");
    Step();
    const auto depthTest = [](std::string_view name) {
        return FindByName(name)->GetComponent<ui::Graphic>()->MaterialForRendering()->GetDepthTest();
    };
    for (const auto* name : {"Plate", "Badge", "Label"}) EXPECT_EQ(depthTest(name), DepthTest::Always) << name;
    // Image, icon and text start from the same material, so they must end up sharing one copy. A
    // copy for each graphic would show here as different materials and below as more than one
    // mapping.
    EXPECT_EQ(Get<ui::Image>("Plate").material, Get<ui::Text>("Label").material) << "one copy of a shared material";
    EXPECT_EQ(FindByName("All")->GetComponent<ZTestUI>()->materialMappings.size(), 1u);
    EXPECT_EQ(depthTest("Chosen"), DepthTest::LessOrEqual);
    // Without a material of its own the graphic still draws with the shared default, which shows
    // that the default was copied and not altered.
    EXPECT_FALSE(Get<ui::Image>("Left alone").material);
}

TEST_F(SmallParts, AnAngularVelocityTakesTheShorterWayRound) {
    // With 0.5 seconds between the rotations, a quarter turn gives 90 / 0.5 = 180 degrees per
    // second, about 3.14 rad/s. A turn of 270 degrees must come out as -90, the shorter way, and
    // so as -3.14. Equal rotations have no axis of turning and must still give a plain zero.
    const struct {
        Vec3 from, to, expected;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, Vec3::zero},
        {{0, 0, 0}, {0, 90, 0}, {0, Radians(90) / 0.5f, 0}},
        {{0, 0, 0}, {0, 270, 0}, {0, Radians(-90) / 0.5f, 0}},
    };
    for (const auto& [from, to, expected] : cases) {
        EXPECT_THAT(VelocityExtension::AngularVelocityChange(Quat::Euler(from), Quat::Euler(to), 0.5f),
                    IsNear(expected, 1e-3))
            << ToText(to);
    }
}

TEST_F(SmallParts, TheClockFollowsTheLanguage) {
    // `{0}` is replaced by the time in the style of the chosen language, 24-hour in German and
    // 12-hour in English. The words around it belong to the format and are not translated.
    auto& clock = *test.Add(R"({ "DateTimeDisplay": { "_timeValue": "Time", "_timeFormat": "Es ist {0}" },
                                 "children": [{ "name": "Time", "Text": {} }] })")
                       ->GetComponent<DateTimeDisplay>();
    Step();
    // No frame is run between the selection and the check, so the clock has to react to the
    // language change itself.
    Localization::Select(Language::German);
    EXPECT_EQ(clock._timeValue->GetText(), "Es ist 14:05");
    Localization::Select(Language::English);
    EXPECT_EQ(clock._timeValue->GetText(), "Es ist 2:05 PM");
}

TEST_F(SmallParts, TheBatteryShowsOnlyWhereThereIsOne) {
    // Added inactive, so that the first activation below is the moment when the component looks
    // for a battery.
    const auto status =
        test.Add(R"({ "active": false, "BatteryStatus": { "_batteryValue": "Value", "_spriteParent": "Icon" },
                                      "children": [{ "name": "Icon", "children": [{ "name": "Value", "Text": {} }] }] })");
    status->SetActive(true);
    EXPECT_FALSE(FindByName("Icon", Inactive::Include)->ActiveSelf());

    // This follows the layout Linux uses for power supplies: a folder for each supply, with its
    // kind and its charge in percent in small text files ending in a newline.
    WriteFile(supplies.Path() / "BAT0/type", "Battery\n");
    WriteFile(supplies.Path() / "BAT0/capacity", "42\n");
    // The files are noticed on activation, so the component is switched off and on again to make
    // it look once more.
    status->SetActive(false);
    status->SetActive(true);
    EXPECT_TRUE(FindByName("Icon")->ActiveSelf());
    EXPECT_EQ(Get<ui::Text>("Value").GetText(), "42 %");
}

TEST_F(SmallParts, TheFirstTimeHelpShowsOncePerRun) {
    test.Load(R"({ "template": "shell/first-time-help" })");
    Step();
    auto& help = *FindFirst<FirstTimeUserHelpUI>(Inactive::Include);
    help.Open();
    EXPECT_TRUE(help.helpScreenDesktop->ActiveSelf());
    help.Close();
    // The second Open() stands for entering another room. It must leave the screen hidden although
    // Close() has put the component back to its closed state.
    help.Open();
    EXPECT_FALSE(help.helpScreenDesktop->ActiveSelf()) << "a second room in the same run";
}

TEST_F(SmallParts, TheHelpKeyShowsAndHidesTheHints) {
    test.Load(R"({ "template": "shell/help-overlay" })");
    Step();
    // The ending of the room's name decides here: "Lab-single" brings up the hint for a single
    // user.
    RoomEvents::OnRoomLoaded().Raise("Lab-single");
    EXPECT_TRUE(FindByName("Single user hint")->ActiveSelf());
    Press(Key::H);
    EXPECT_FALSE(FindByName("Single user hint", Inactive::Include)->ActiveSelf());
    // The second press brings the hints back, so that the mode change below acts on a visible
    // overlay and its hint can be seen replacing the earlier one.
    Press(Key::H);
    GamemodeManager::Instance()->ChangeGamemode(GamemodeManager::Gamemode::Edit);
    EXPECT_TRUE(FindByName("Edit mode hint")->ActiveSelf());
    EXPECT_FALSE(FindByName("Single user hint", Inactive::Include)->ActiveSelf());
}

TEST_F(SmallParts, EditModeNeedsAConnectedSession) {
    std::vector<GamemodeManager::Gamemode> modes;
    auto& manager = *GamemodeManager::Instance();
    manager.OnGamemodeChanged.Subscribe([&](GamemodeManager::Gamemode mode) { modes.push_back(mode); });
    // This scene has no connected session, so neither the key nor leaving a mode that was not
    // entered may raise the event. Draw mode does not depend on a session and raises it once.
    Press(Key::Y);
    manager.DisableEditMode();
    EXPECT_THAT(modes, IsEmpty());
    manager.ChangeGamemode(GamemodeManager::Gamemode::Draw);
    EXPECT_THAT(modes, ElementsAre(GamemodeManager::Gamemode::Draw));
}

TEST_F(SmallParts, OnlyTheFirstPointerOverAViewScrollsIt) {
    auto& listener = *test.Add(R"({ "ThumbstickScrollListener": {} })")->GetComponent<ThumbstickScrollListener>();
    const auto pointer = [](int id) { return ui::PointerEvent{.pointerId = id}; };
    listener.OnPointerEnter(pointer(0));
    // Pointer 0 came first and keeps the view, so both the arrival and the departure of pointer 1
    // must be ignored. Otherwise the exit below would end the scrolling while pointer 0 is still
    // there.
    listener.OnPointerEnter(pointer(1));
    listener.OnPointerExit(pointer(1));
    EXPECT_EQ(listener.pointerID, 0);
    EXPECT_TRUE(listener.ScrollActionProperty.IsEnabled());
    listener.OnPointerExit(pointer(0));
    EXPECT_EQ(listener.pointerID, ThumbstickScrollListener::noPointer);
    // The input action is enabled just while a pointer owns the view, so a stick moved elsewhere
    // does not scroll it.
    EXPECT_FALSE(listener.ScrollActionProperty.IsEnabled());
}

// Added frame by frame as it stands, the stick would take the slider from end to end in a few frames.
TEST_F(SmallParts, TheStickMovesTheSliderUnderThePointerByItsSpeedPerSecond) {
    test.Add(R"({ "name": "Volume", "Slider": { "value": 0.2 },
                  "ThumbstickSlideListener": { "SlideActionProperty": [{ "negative": "<Keyboard>/a", "positive": "<Keyboard>/d" }],
                                               "speed": 0.5 } })");
    Step();
    auto& listener = Get<ThumbstickSlideListener>("Volume");
    const auto& slider = Get<ui::Slider>("Volume");
    // The key is held before any pointer arrives, to show that the stick alone moves nothing.
    Hold(Key::D);
    Wait(0.5);
    EXPECT_FLOAT_EQ(slider.Value(), 0.2f) << "no pointer is on it";
    listener.OnPointerEnter(ui::PointerEvent{.pointerId = 3});
    Wait(0.5);
    // From 0.2 at 0.5 per second, half a second adds 0.25 and gives 0.45. The tolerance allows for
    // the wait ending a frame early or late.
    EXPECT_NEAR(slider.Value(), 0.45f, 0.03f);
    // Two more seconds would add 1.0 and lead to 1.45, so the slider has to be held at its upper
    // end of 1.
    Wait(2);
    EXPECT_FLOAT_EQ(slider.Value(), 1) << "it stops at the end";
    Release(Key::D);
}

TEST_F(SmallParts, AVisibilityTrackerFollowsWhetherTheCameraSeesItsRenderer) {
    test.Add(R"({ "name": "Copy", "position": [0, 1.65, 3], "MeshRenderer": { "mesh": { "type": "QuadMesh" } },
                  "RendererVisible": {} })");
    auto& tracker = Get<RendererVisible>("Copy");
    std::vector<bool> changes;
    // Subscribed before the first frame, so the change to visible is noted too. The list must then
    // hold exactly one entry for each change, not one for each frame.
    tracker.onVisibleChange.Subscribe([&](bool visible) { changes.push_back(visible); });
    Step(2);
    EXPECT_TRUE(tracker.isVisible);
    FindByName("Copy")->SetPosition({0, 1.65, -3});
    Step(2);
    EXPECT_FALSE(tracker.isVisible) << "behind the camera";
    EXPECT_THAT(changes, ElementsAre(true, false));
}

TEST_F(SmallParts, ADragHandleSlidesItsTargetWithThePointerAtTheDistanceItHad) {
    test.Add(R"({ "name": "Note", "position": [0.2, 1.65, 2] },
                { "name": "Face", "DragHandle": { "dragTarget": "/Note" } })");
    Step();
    auto& handle = Get<DragHandle>("Face");
    const Camera& eye = *Camera::Main();
    // Builds the event a pointer would send when pointing at a world position, so that the drag
    // positions can be written in world coordinates.
    const auto at = [&](Vec3 point) {
        ui::PointerEvent event;
        event.screenPosition = eye.WorldToScreen(point).XY();
        return event;
    };
    int started = 0;
    handle.OnDragStart.Subscribe([&](const Ref<SceneObject>&) { ++started; });
    handle.OnBeginDrag(at({0, 1.65, 2}));
    handle.OnDrag(at({-0.5, 1.65, 2}));
    const SceneObject& note = *FindByName("Note");
    // At the distance it had from the camera, along the ray through the pointer, with the offset it had from it.
    const float distance = Distance(Vec3{0.2f, 0, 2}, Vec3::zero);
    // The handle keeps the gap between the target and the point on the pointer's ray, about 0.2 to
    // the right here. Without it the note would jump to the pointer when the drag begins.
    const Vec3 offset = Vec3{0.2f, 1.65f, 2} - eye.ScreenPointToRay(at({0, 1.65f, 2}).screenPosition).PointAt(distance);
    const Vec3 expected = eye.ScreenPointToRay(at({-0.5f, 1.65f, 2}).screenPosition).PointAt(distance) + offset;
    EXPECT_THAT(note.Position(), IsNear(expected, 1e-3));
    handle.OnEndDrag(at({-0.5, 1.65, 2}));
    // After the end of the drag this event must be ignored. The note stays near x = -0.29, whereas
    // following the pointer would take it to about 0.69.
    handle.OnDrag(at({0.5, 1.65, 2}));
    EXPECT_LT(note.Position().x, -0.2f) << "no longer dragged";
    EXPECT_EQ(started, 1);
}

TEST_F(SmallParts, AFloorMarkerHidesWhileItsObjectIsScaledAway) {
    // The box is 1 high and centred at y = -0.5, so its upper face, on which the marker should
    // lie, is at y = 0.
    test.Load(R"({ "name": "Floor", "position": [0, -0.5, 0], "BoxCollider": { "size": [20, 1, 20] } },
                 { "name": "Held", "position": [3, 1.2, 2] },
                 { "name": "Marker", "FloorProjection": { "referenceTransform": "/Held", "floorLayers": ["Default"] },
                   "children": [{ "name": "Disc", "MeshRenderer": { "mesh": { "type": "BoxMesh", "size": [0.3, 0.01, 0.3] } } }] })");
    Step(2);
    auto& held = *FindByName("Held");
    auto& marker = *FindByName("Marker");
    held.SetLocalScale(Vec3::zero);
    Step();
    // The disc's renderer is switched off rather than the marker object, which has to keep running
    // to notice when its object returns.
    EXPECT_FALSE(Get<Renderer>("Disc").Enabled());
    // The object is moved while it is still scaled to zero. When it reappears, the marker has one
    // frame to go from around x = 3 to x = -2, which a gliding marker would not manage.
    held.SetPosition({-2, 1, 0});
    held.SetLocalScale(Vec3::one);
    Step();
    EXPECT_TRUE(Get<Renderer>("Disc").Enabled());
    EXPECT_THAT(marker.Position(), IsNear(Vec3(-2, 0, 0), 1e-3)) << "it jumps instead of gliding";
}

}  // namespace
}  // namespace Orvane
