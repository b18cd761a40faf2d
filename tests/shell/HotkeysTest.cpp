/*
 * Tests which keys and controller buttons the hotkey manager acts on, and when it ignores them:
 * with keys switched off singly or together, while a text field has the focus, in the start room
 * and in VR. The fixture notes the manager's events under short names and adds a player menu; the
 * tests then press keys and compare Heard, the menu and the recorded movement state. The manager
 * also controls walking and teleporting, so several tests check both sides of one call.
 */
#include "ShellScene.h"
#include "engine/input/Input.h"
#include "engine/ui/pointer/EventSystem.h"
#include "engine/ui/widgets/TextField.h"
#include "engine/xr/Xr.h"
#include "interaction/controllers/TOV_XR_Controller.h"
#include "interaction/grab/Grabbable.h"
#include "interaction/teleport/Teleporter.h"
#include "rooms/lifecycle/RoomController.h"
#include "sdk/bridge/OrvaneInputReceiver.h"
#include "shell/help/FirstTimeUserHelpUI.h"
#include "shell/input/HotkeyManager.h"
#include "shell/menu/PlayerMenu.h"

namespace Orvane {
namespace {

using Quendral::Orvane::OrvaneInputReceiver;
using testing::ElementsAre;
using testing::IsEmpty;

class Hotkeys : public ShellScene {
protected:
    Hotkeys() {
        // The flag is static and outlives the test. It is cleared because flight is refused in the
        // start room, and the destructor sets it back to true.
        RoomController::SetInStartroom(false);
        Note(hotkeys.OnEscapeDown, "escape");
        Note(hotkeys.OnClosePopup, "close popup");
        Note(hotkeys.OnToggleHelpDown, "help");
        Note(hotkeys.OnToggleChatDown, "chat");
    }
    ~Hotkeys() override { RoomController::SetInStartroom(true); }

    // Static and given the engine, since it runs while the members are still being initialised.
    // The step lets the new menu start before a test uses it.
    static Ref<SceneObject> AddMenu(TestEngine& engine) {
        const auto menu = engine.Add(
            R"({ "name": "Menu", "PlayerMenu": { "menuObject": "Panel" }, "children": [{ "name": "Panel" }] })");
        engine.Step();
        return menu;
    }

    // The base class has built the scene by now, so the instance exists and the reference can be
    // bound.
    HotkeyManager& hotkeys = *HotkeyManager::Instance();
    PlayerMenu& menu = *AddMenu(test)->GetComponent<PlayerMenu>();
};

TEST_F(Hotkeys, EscapeTogglesTheMenuUnlessAPopupHasTakenIt) {
    Press(Key::Escape);
    EXPECT_THAT(Heard(), ElementsAre("escape", "close popup"));
    EXPECT_TRUE(menu.MenuIsOpen());

    // Takes away the menu part of Escape only: "close popup" is still told, which lets a popup
    // close with the same key, while "escape" is not and the menu stays as it was.
    hotkeys.DisableMenuHotkey();
    Press(Key::Escape);
    EXPECT_THAT(Heard(), ElementsAre("close popup"));
    EXPECT_TRUE(menu.MenuIsOpen());
}

TEST_F(Hotkeys, TheMenuKeyPutsTheFirstTimeHelpAway) {
    test.Load(R"({ "template": "shell/first-time-help" })");
    Step();
    FindFirst<FirstTimeUserHelpUI>(Inactive::Include)->Open();
    // One press does both: it hides the help and opens the menu, so the user need not press twice.
    Press(Key::Escape);
    EXPECT_FALSE(FindByName("Help desktop", Inactive::Include)->ActiveSelf());
    EXPECT_TRUE(menu.MenuIsOpen());
}

TEST_F(Hotkeys, NoKeyActsWhileTheyAreOff) {
    hotkeys.DisableHotkeysAndRig();
    EXPECT_FALSE(Movement().walking);
    // One key each for the menu, help, chat and flight; none may leave an event, open the menu or
    // count as a flight toggle.
    for (const Key key : {Key::Escape, Key::H, Key::Return, Key::F}) Press(key);
    EXPECT_THAT(Heard(), IsEmpty());
    EXPECT_FALSE(menu.MenuIsOpen());
    EXPECT_EQ(Movement().flightToggles, 0);

    hotkeys.EnableHotkeysAndRig();
    EXPECT_TRUE(Movement().walking);
    Press(Key::H);
    Press(Key::Return);
    EXPECT_THAT(Heard(), ElementsAre("help", "chat"));
    // Switching off the chat key alone silences Return while the other keys stay on.
    hotkeys.DisableChatHotkey();
    Press(Key::Return);
    EXPECT_THAT(Heard(), IsEmpty());
}

TEST_F(Hotkeys, TypingIntoAnyFieldStopsWalkingAndTheKeysUntilItLosesFocus) {
    test.Load(R"({ "template": "ui/world-canvas", "position": [0, 1.6, 1.2],
                   "children": [{ "template": "ui/field", "name": "Field" }] })");
    Step();
    const auto field = FindByName("Field")->GetComponent<ui::TextField>();
    ui::EventSystem::Current()->SetSelected(field);
    // Focus is noticed during a frame, so a step is needed after selecting the field and again
    // after leaving it.
    Step();
    EXPECT_FALSE(Movement().walking);
    Press(Key::H);
    EXPECT_THAT(Heard(), IsEmpty());
    ui::EventSystem::Current()->SetSelected(nullptr);
    Step();
    EXPECT_TRUE(Movement().walking);
    Press(Key::H);
    EXPECT_THAT(Heard(), ElementsAre("help"));
}

TEST_F(Hotkeys, FlightTogglesOnlyOutsideTheStartRoom) {
    Press(Key::F);
    EXPECT_EQ(Movement().flightToggles, 1);
    RoomController::SetInStartroom(true);
    Press(Key::F);
    // The count stays at 1, so the second press was ignored.
    EXPECT_EQ(Movement().flightToggles, 1);
}

TEST_F(Hotkeys, MovementOptionsSwitchTheTeleportersBitByBit) {
    test.Add(R"({ "name": "Rig", "children": [{ "name": "Cam" },
                 { "template": "rigs/teleporter", "name": "Arc", "Teleporter": { "playerCamera": "Cam" } }] })");
    auto& teleporter = Get<Tavorin::Teleporter>("Arc");
    hotkeys.rightTeleporter = &teleporter;
    // Even with no option given, walking and teleporting stop. The options only add to that: snap
    // turn and back step go off when their own bit is set.
    hotkeys.DisablePlayerMovement(HotkeyManager::MovementOptions::None);
    EXPECT_FALSE(Movement().walking);
    EXPECT_FALSE(teleporter.teleportEnabled);
    EXPECT_TRUE(teleporter.snapTurnEnabled);
    EXPECT_TRUE(teleporter.backStepEnabled);

    // Comes on top of the first call: snap turn is now off too, and back step remains on because
    // its bit was not passed.
    hotkeys.DisablePlayerMovement(HotkeyManager::MovementOptions::SnapTurn);
    EXPECT_FALSE(teleporter.snapTurnEnabled);
    EXPECT_TRUE(teleporter.backStepEnabled);
    hotkeys.EnablePlayerMovement(HotkeyManager::MovementOptions::All);
    EXPECT_TRUE(Movement().walking);
    EXPECT_TRUE(teleporter.teleportEnabled && teleporter.snapTurnEnabled && teleporter.backStepEnabled);
}

TEST_F(Hotkeys, ARoomWiresItsInputReceiversToTheManager) {
    // The receiver has to exist before the event below is raised, since that is when the room's
    // receivers are connected to the manager.
    auto& receiver = *test.Add(R"({ "OrvaneInputReceiver": {} })")->GetComponent<OrvaneInputReceiver>();
    RoomEvents::OnRoomLoaded().Raise("Lab");

    // Differs from DisableHotkeysAndRig, which would stop walking as well.
    receiver.DisableHotkeys();
    EXPECT_FALSE(hotkeys.HotkeysEnabled());
    EXPECT_TRUE(Movement().walking) << "content that switches the keys off leaves walking on";
    receiver.EnableHotkeys();
    receiver.DisableMenuHotkey();
    EXPECT_FALSE(hotkeys.enableMenuHotkey);
    receiver.EnableForcedFlight();
    EXPECT_TRUE(Movement().forcedFlight);
    EXPECT_FALSE(receiver.GetInput_Escape()) << "without two controllers it falls back on the keyboard";
    // The failed controller lookup is logged as an error but does not escape to the caller, who
    // simply gets false.
    EXPECT_THAT(test.TakeErrors(), ElementsAre(testing::HasSubstr("Error while getting input Escape")));
}

TEST_F(Hotkeys, InVRAnEmptyHandOpensTheMenu) {
    ASSERT_TRUE(Xr::Start());
    test.Add(R"({ "name": "Hands", "children": [
                   { "name": "Left", "TrackedPose": { "source": "LeftHand" }, "TOV_XR_Controller": {} },
                   { "name": "Right", "TrackedPose": { "source": "RightHand" }, "TOV_XR_Controller": { "isRightHand": true } },
                   { "name": "Cup", "Grabbable": {}, "BoxCollider": {}, "RigidBody": {} } ] })");
    // Gives the tracked hands a few frames to start up before a button is pressed.
    Step(3);
    Press(HandSide::Right, DeviceButton::Menu);
    EXPECT_FALSE(menu.MenuIsOpen()) << "the right hand's menu button belongs to the system";

    auto& left = Get<Tavorin::TOV_XR_Controller>("Left");
    // Set directly instead of by a real grab; it is enough to make the left hand count as full.
    left.grabbedBaseGrabbable = Get<Tavorin::Grabbable>("Cup");
    Press(HandSide::Left, DeviceButton::Menu);
    EXPECT_FALSE(menu.MenuIsOpen()) << "a hand that holds something";
    left.grabbedBaseGrabbable = nullptr;
    Press(HandSide::Left, DeviceButton::Menu);
    EXPECT_TRUE(menu.MenuIsOpen());

    hotkeys.DisableHotkeysAndRig();
    EXPECT_TRUE(Movement().walking) << "in VR the rig keeps moving";
    Press(HandSide::Left, DeviceButton::Primary);
    // The menu was already open, so this shows that a controller press with the keys off does not
    // close it.
    EXPECT_TRUE(menu.MenuIsOpen());
}

}  // namespace
}  // namespace Orvane
