/*
 * Turns key presses into events and calls, and switches keys, movement, view, tracking and cursor
 * for the rest of the program. A frame first checks whether a text field has the focus, then stops
 * if the master flag is off, then tests the keys, many of which have a flag of their own. Room
 * content reaches the same switches through hooks that are filled in after a room has loaded. The
 * flags are shared and plain: whoever sets one last decides, for all callers.
 */
#include "shell/input/HotkeyManager.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/pointer/EventSystem.h"
#include "engine/ui/widgets/TextField.h"
#include "engine/xr/TrackedPose.h"
#include "engine/xr/Xr.h"
#include "interaction/controllers/TOV_XR_Controller.h"
#include "interaction/teleport/Teleporter.h"
#include "rooms/lifecycle/RoomController.h"
#include "rooms/players/LocalPlayer.h"
#include "shell/help/FirstTimeUserHelpUI.h"
#include "shell/menu/PlayerMenu.h"
#include "shell/modes/GamemodeManager.h"

namespace Orvane {

using Quendral::Orvane::OrvaneInputReceiver;

void HotkeyManager::Describe(Type<HotkeyManager>& type) {
    type.Field("menuHotkey", &HotkeyManager::menuHotkey);
    type.Field("muteHotkey", &HotkeyManager::muteHotkey);
    type.Field("editHotkey", &HotkeyManager::editHotkey);
    type.Field("toggleFlightModeHotkey", &HotkeyManager::toggleFlightModeHotkey);
    type.Field("changePlayerViewHotkey", &HotkeyManager::changePlayerViewHotkey);
    type.Field("deleteHotkey", &HotkeyManager::deleteHotkey);
    type.Field("toggleHelpHotkey", &HotkeyManager::toggleHelpHotkey);
    type.Field("toggleChatHotkey", &HotkeyManager::toggleChatHotkey);
    type.Field("closePopupHotkey", &HotkeyManager::closePopupHotkey);
    type.Field("upHotkey", &HotkeyManager::upHotkey);
    type.Field("downHotkey", &HotkeyManager::downHotkey);
    type.Field("muteBool", &HotkeyManager::muteBool);
    type.Field("desktopPlayerController", &HotkeyManager::desktopPlayerController);
    type.Field("xr_rig", &HotkeyManager::xr_rig);
    type.Field("vrBeam", &HotkeyManager::vrBeam);
    type.Field("vrCursor", &HotkeyManager::vrCursor);
    type.Field("vrCursor360", &HotkeyManager::vrCursor360);
    type.Field("rightTeleporter", &HotkeyManager::rightTeleporter);
    type.Field("leftTeleporter", &HotkeyManager::leftTeleporter);
    type.Field("firstTimeUserHelpUI", &HotkeyManager::firstTimeUserHelpUI);
    type.Operation("DisableHotkeysAndRig", &HotkeyManager::DisableHotkeysAndRig);
    type.Operation("EnableHotkeysAndRig", &HotkeyManager::EnableHotkeysAndRig);
    type.Operation("DisableHotkeys", &HotkeyManager::DisableHotkeys);
    type.Operation("EnableHotkeys", &HotkeyManager::EnableHotkeys);
    type.Operation("DisableMenuHotkey", &HotkeyManager::DisableMenuHotkey);
    type.Operation("EnableMenuHotkey", &HotkeyManager::EnableMenuHotkey);
    type.Operation("OnButtonMenu", &HotkeyManager::OnButtonMenu);
    type.Operation("ChangePlayerView", &HotkeyManager::ChangePlayerView);
    type.Operation("SwitchTo3DOF", &HotkeyManager::SwitchTo3DOF);
    type.Operation("SwitchTo6DOF", &HotkeyManager::SwitchTo6DOF);
}

// The handle is static, so it is shared by successive managers. The search may find nothing, so
// callers must test the result.
Ref<IMainMenu> HotkeyManager::MainMenu() {
    if (!mainMenu()) mainMenu() = FindCollaborator<IMainMenu>();
    return mainMenu();
}

void HotkeyManager::OnCreate() {
    Singleton::OnCreate();
    // A surplus instance stops here, before it looks up collaborators.
    if (!IsInstance()) return;
    movementModeController = FindCollaborator<IDesktopMovement>();
    playerViewChanger = FindCollaborator<IPlayerViewChanger>();
}

void HotkeyManager::OnStart() {
    RoomEvents::OnRoomLoaded().Subscribe(this, &HotkeyManager::ConnectInputReceivers);
    Scenes::OnLoaded().Subscribe(this, &HotkeyManager::ConnectInputReceiversOnSceneLoad);
    // Collected once, with inactive controllers included, so one that is switched off at start
    // still has its place. StickAxis and EscapeInput read places 0 and 1 of this list.
    controllers = FindAll<Tavorin::TOV_XR_Controller>(Inactive::Include);
}

// Hotkeys run before the user interface reads its input, so that a key which closes a dialog this frame does not
// also reach the menu once the dialog has switched the hotkeys back on.
void HotkeyManager::OnFrame() {
    // This must come before the return below: it is what sets the master flag again when typing
    // ends, and behind the return it would not run while the flag is off.
    GateWhileTyping();
    if (!enableHotkeys) return;
    if (Xr::IsActive() && playerMenu && enableMenuHotkey && playerMenu->GetPlayerMenuDown()) ToggleMenu();
    PollKeys();
}

void HotkeyManager::PollKeys() {
    // Listeners of OnEscapeDown run before the menu toggles, so they still see it in its old
    // state.
    if (Input::KeyDown(menuHotkey) && enableMenuHotkey) {
        OnEscapeDown.Raise();
        ToggleMenu();
    }
    if (Input::KeyDown(muteHotkey) && enableMuteHotkey && muteBool) muteBool->ChangeValue(!muteBool->Value());
    if (Input::KeyDown(editHotkey) && enableEditHotkey && GamemodeManager::Instance())
        GamemodeManager::Instance()->ToggleEditMode();
    if (Input::KeyDown(toggleFlightModeHotkey) && !RoomController::InStartroom() && enableToggleFlightModeHotkey) {
        if (const auto movement = Movement()) movement->ToggleMovementMode();
    }
    if (Input::KeyDown(changePlayerViewHotkey) && enableChangePlayerViewHotkey) OnChangePlayerViewHotkeyDown.Raise();
    if (Input::KeyDown(deleteHotkey) && enableDeleteHotkey) OnDeleteHotkeyDown.Raise();
    // The help key has no flag of its own; only the master flag silences it.
    if (Input::KeyDown(toggleHelpHotkey)) OnToggleHelpDown.Raise();
    // Content that switches the chat key off expects it to stay quiet.
    if (Input::KeyDown(toggleChatHotkey) && enableChatHotkey) OnToggleChatDown.Raise();
    // By default this is the same key as the menu's. An open popup has cleared the menu flag, so
    // Escape passes the first test and arrives here. The order matters: closing the popup sets the
    // menu flag again, and if this test came first, the same press would go on to toggle the menu.
    if (Input::KeyDown(closePopupHotkey)) OnClosePopup.Raise();
}

void HotkeyManager::GateWhileTyping() {
    const Ref<ui::EventSystem> events = ui::EventSystem::Current();
    const Ref<ui::Selectable> focused = events ? events->Selected() : nullptr;
    const bool typing = focused && dynamic_cast<ui::TextField*>(focused.Get());
    // The gate closes only if the keys were on. If a dialog has already switched them off,
    // focusing its field leaves typingGated false, and losing the focus does not switch them on
    // behind the dialog's back. If they were on, focus switches them off once and the end of
    // typing switches them on once; the frames in between enter neither branch.
    if (typing && !typingGated && enableHotkeys) {
        typingGated = true;
        DisableHotkeysAndRig();
    } else if (!typing && typingGated) {
        typingGated = false;
        EnableHotkeysAndRig();
    }
}

Ref<IDesktopMovement> HotkeyManager::Movement() {
    // The lookup in OnCreate can come too early, so an empty handle is searched again on use. The
    // result may still be null.
    if (!movementModeController) movementModeController = FindCollaborator<IDesktopMovement>();
    return movementModeController;
}

void HotkeyManager::DisableHotkeysAndRig() {
    Log::Info("Disable Hotkeys");
    // The flag is set before the VR test, so keys stop in VR too. It is no counter: one enable
    // undoes any number of disables.
    enableHotkeys = false;
    if (Xr::IsActive()) return;
    if (const auto movement = Movement()) movement->EnableMovement(false);
}

void HotkeyManager::EnableHotkeysAndRig() {
    Log::Info("Enable Hotkeys");
    enableHotkeys = true;
    if (Xr::IsActive()) return;
    Log::Info("Enable CharacterController");
    if (const auto movement = Movement()) movement->EnableMovement(true);
}

void HotkeyManager::DisablePlayerMovement(MovementOptions options) {
    SetMovement(options, false);
}
void HotkeyManager::EnablePlayerMovement(MovementOptions options) {
    SetMovement(options, true);
}

// The basic bit is not looked at: walking and teleporting switch for every value, `None` included.
void HotkeyManager::SetMovement(MovementOptions options, bool enabled) {
    if (const auto movement = Movement()) movement->EnableMovement(enabled);
    const auto bits = static_cast<int>(options);
    for (const auto& teleporter : {rightTeleporter, leftTeleporter}) {
        if (!teleporter) continue;
        teleporter->teleportEnabled = enabled;
        // With only the SnapTurn bit, teleporting and snap turn switch while back step keeps its
        // value. To undo a call, pass the same options again, or a turned-off bit stays off.
        if (bits & static_cast<int>(MovementOptions::SnapTurn)) teleporter->snapTurnEnabled = enabled;
        if (bits & static_cast<int>(MovementOptions::BackStep)) teleporter->backStepEnabled = enabled;
    }
}

void HotkeyManager::EnablePlayerMouseLook(bool enable) {
    if (const auto movement = Movement()) movement->EnableMouseLook(enable);
}

void HotkeyManager::ForceFirstPerson(bool forced) {
    if (!playerViewChanger) playerViewChanger = FindCollaborator<IPlayerViewChanger>();
    if (playerViewChanger) playerViewChanger->SetForcedFirstPersonView(forced);
}

void HotkeyManager::ForceFlight(bool forced) {
    if (const auto movement = Movement()) movement->SetForcedFlightMode(forced);
}

void HotkeyManager::ForceNoFlight(bool forced) {
    if (const auto movement = Movement()) movement->SetForcedNoFlightMode(forced);
}

void HotkeyManager::SwitchTo3DOF() {
    Log::Info("Switch to 3DOF");
    SetTracking(false);
}

void HotkeyManager::SwitchTo6DOF() {
    Log::Info("Switch to 6DOF");
    SetTracking(true);
}

void HotkeyManager::SetTracking(bool positional) {
    for (const auto& pose : FindAll<TrackedPose>(Inactive::Include)) {
        // Only head poses change; the others keep their tracking. Inactive ones are included, so a
        // head that is switched on later already has the chosen mode, but one created later does
        // not.
        if (pose->source != TrackedPose::Source::Head) continue;
        pose->tracking = positional ? TrackedPose::Tracking::RotationAndPosition : TrackedPose::Tracking::RotationOnly;
    }
}

void HotkeyManager::SwitchToMonoscopicRendering() {
    // A scale of 0 along x cancels the sideways offset of each eye: 0.03 times 0 is 0, so both see
    // from the same point. Height and depth keep their scale of 1.
    if (const auto camera = Camera::Main()) camera->Owner().SetLocalScale({0, 1, 1});
}

void HotkeyManager::SwitchToStereoscopicRendering() {
    if (const auto camera = Camera::Main()) camera->Owner().SetLocalScale({1, 1, 1});
}

void HotkeyManager::SwitchOn360Cursor() {
    if (!Xr::IsActive()) return;
    // The 360 cursor takes the place of both beam and cursor. The references are tested one by
    // one, so a rig may lack some of them.
    if (vrBeam) vrBeam->SetActive(false);
    if (vrCursor) vrCursor->SetActive(false);
    if (vrCursor360) vrCursor360->SetActive(true);
}

void HotkeyManager::SwitchOff360Cursor() {
    if (vrBeam) vrBeam->SetActive(true);
    if (vrCursor) vrCursor->SetActive(true);
    if (vrCursor360) vrCursor360->SetActive(false);
}

std::string HotkeyManager::GetPlayerName() const {
    const Ref<LocalPlayer> player = LocalPlayer::Instance();
    return player ? player->LocalUserName() : "";
}

void HotkeyManager::ToggleMenu() {
    const auto menu = MainMenu();
    // In the start room only the main menu is toggled, and the player menu is not reached.
    if (RoomController::InStartroom()) {
        if (!menu) return;
        menu->IsOpen() ? menu->CloseMenu() : menu->OpenMenu();
        return;
    }
    if (!firstTimeUserHelpUI) firstTimeUserHelpUI = FindFirst<FirstTimeUserHelpUI>(Inactive::Include);
    if (firstTimeUserHelpUI) firstTimeUserHelpUI->Close();
    // The call is a toggle, so it is made only while edit mode is shown; otherwise it would enter
    // the mode.
    const auto editMode = FindCollaborator<IEditMode>();
    if (editMode && editMode->IsEditModeShown() && GamemodeManager::Instance())
        GamemodeManager::Instance()->ToggleEditMode();
    // An open main menu uses up the call: the first one closes it, and the next one toggles the
    // player menu.
    if (menu && menu->IsOpen()) {
        menu->CloseMenu();
    } else if (playerMenu) {
        playerMenu->ToggleMenu();
    }
}

void HotkeyManager::ConnectInputReceivers(const std::string& /*roomName*/) {
    const auto receivers = FindAll<OrvaneInputReceiver>(Inactive::Include);
    // The list is rebuilt on each run, so scenes of earlier rooms drop out. Two receivers in one
    // scene enter its name twice, which does not affect the search. Connect assigns the hooks, so
    // connecting a receiver again replaces them.
    inputReceiverScenes.clear();
    for (const auto& receiver : receivers) {
        inputReceiverScenes.push_back(receiver->Owner().GetScene() ? receiver->Owner().GetScene()->Name() : "");
        Connect(*receiver);
    }
}

void HotkeyManager::ConnectInputReceiversOnSceneLoad(Scene& scene) {
    // A scene loaded again brings receivers whose hooks are not yet filled, so all are connected
    // anew. A name that is not in the list is left to the room's own loaded event.
    if (std::ranges::find(inputReceiverScenes, scene.Name()) != inputReceiverScenes.end()) ConnectInputReceivers({});
}

// Adds the keyboard and both sticks without clamping: a keyboard value of 1 with both sticks at
// 0.5 gives 2.
float HotkeyManager::StickAxis(float keyboard, float (*part)(Vec2)) const {
    // Fewer than two controllers make the hook fail, and the receiver falls back on the keyboard alone.
    return keyboard + part(controllers.at(0)->GetAxis()) + part(controllers.at(1)->GetAxis());
}

bool HotkeyManager::EscapeInput() const {
    // The key is tested before the controllers are read, so it works with fewer than two of them;
    // without the key, at() then throws. No hotkey flag is consulted, so content still sees Escape
    // while the hotkeys are off.
    if (Input::KeyDown(menuHotkey)) return true;
    const auto& first = *controllers.at(0);
    const auto& second = *controllers.at(1);
    return first.MenuButtonDown() || second.MenuButtonDown() || first.PrimaryButtonDown() || second.PrimaryButtonDown();
}

void HotkeyManager::Connect(OrvaneInputReceiver& receiver) {
    // The inner lambda picks the stick's component to match the keyboard axis. It captures
    // nothing, so it converts to the plain function pointer that StickAxis takes.
    receiver.Input_X = {this, [this] { return StickAxis(Input::Axis("Horizontal"), [](Vec2 v) { return v.x; }); }};
    receiver.Input_Y = {this, [this] { return StickAxis(Input::Axis("Vertical"), [](Vec2 v) { return v.y; }); }};
    receiver.Input_Escape = {this, [this] { return EscapeInput(); }};
    // These are the variants that change the flag alone: content that switches the hotkeys off
    // does not stop walking, for which it has the movement hooks below.
    receiver.DisableHotkeysDelegate = {this, &HotkeyManager::DisableHotkeys};
    receiver.EnableHotkeysDelegate = {this, &HotkeyManager::EnableHotkeys};
    receiver.DisablePlayerMovementDelegate = {this, &HotkeyManager::DisablePlayerMovement};
    receiver.EnablePlayerMovementDelegate = {this, &HotkeyManager::EnablePlayerMovement};
    // The rigs are read when the hook is called, so a rig assigned after connecting is still
    // returned.
    receiver.XR_Rig = {this, &HotkeyManager::GetXR_Rig};
    receiver.Desktop_Rig = {this, &HotkeyManager::GetDesktop_Rig};
    receiver.DisableMenuHotkeyDelegate = {this, &HotkeyManager::DisableMenuHotkey};
    receiver.EnableMenuHotkeyDelegate = {this, &HotkeyManager::EnableMenuHotkey};
    receiver.DisablePlayerViewChangeHotkeyDelegate = {this, &HotkeyManager::DisableChangePlayerViewHotkey};
    receiver.EnablePlayerViewChangeHotkeyDelegate = {this, &HotkeyManager::EnableChangePlayerViewHotkey};
    receiver.DisableDeleteHotkeyDelegate = {this, &HotkeyManager::DisableDeleteHotkey};
    receiver.EnableDeleteHotkeyDelegate = {this, &HotkeyManager::EnableDeleteHotkey};
    receiver.DisableUpHotkeyDelegate = {this, &HotkeyManager::DisableUpHotkey};
    receiver.EnableUpHotkeyDelegate = {this, &HotkeyManager::EnableUpHotkey};
    receiver.DisableDownHotkeyDelegate = {this, &HotkeyManager::DisableDownHotkey};
    receiver.EnableDownHotkeyDelegate = {this, &HotkeyManager::EnableDownHotkey};
    receiver.DisableEditHotkeyDelegate = {this, &HotkeyManager::DisableEditHotkey};
    receiver.EnableEditHotkeyDelegate = {this, &HotkeyManager::EnableEditHotkey};
    receiver.DisableChatHotkeyDelegate = {this, &HotkeyManager::DisableChatHotkey};
    receiver.EnableChatHotkeyDelegate = {this, &HotkeyManager::EnableChatHotkey};
    receiver.EnableToggleFlightModeHotkeyDelegate = {this, &HotkeyManager::EnableToggleFlightModeHotkey};
    receiver.DisableToggleFlightModeHotkeyDelegate = {this, &HotkeyManager::DisableToggleFlightModeHotkey};
    receiver.EnableForcedFirstPersonDelegate = {this, &HotkeyManager::EnableForcedFirstPerson};
    receiver.DisableForcedFirstPersonDelegate = {this, &HotkeyManager::DisableForcedFirstPerson};
    receiver.EnableForcedFlightDelegate = {this, &HotkeyManager::EnableForcedFlight};
    receiver.DisableForcedFlightDelegate = {this, &HotkeyManager::DisableForcedFlight};
    receiver.EnableForcedNoFlightDelegate = {this, &HotkeyManager::EnableForcedNoFlight};
    receiver.DisableForcedNoFlightDelegate = {this, &HotkeyManager::DisableForcedNoFlight};
    receiver.SwitchTo3DOFDelegate = {this, &HotkeyManager::SwitchTo3DOF};
    receiver.SwitchTo6DOFDelegate = {this, &HotkeyManager::SwitchTo6DOF};
    receiver.SwitchToMonoscopicRenderingDelegate = {this, &HotkeyManager::SwitchToMonoscopicRendering};
    receiver.SwitchToStereoscopicRenderingDelegate = {this, &HotkeyManager::SwitchToStereoscopicRendering};
    receiver.SwitchOn360CursorDelegate = {this, &HotkeyManager::SwitchOn360Cursor};
    receiver.SwitchOff360CursorDelegate = {this, &HotkeyManager::SwitchOff360Cursor};
    receiver.EnableMuteHotkeyDelegate = {this, &HotkeyManager::EnableMuteHotkey};
    receiver.DisableMuteHotkeyDelegate = {this, &HotkeyManager::DisableMuteHotkey};
    // The name is also fetched at the call, and is empty while there is no local player.
    receiver.GetPlayerNameDelegate = {this, &HotkeyManager::GetPlayerName};
}

}  // namespace Orvane
