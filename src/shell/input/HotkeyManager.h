#pragma once

#include "common/Singleton.h"
#include "engine/input/Key.h"
#include "sdk/bridge/OrvaneInputReceiver.h"
#include "shell/Collaborators.h"
#include "sync/syncvars/GenericVar.h"

namespace Tavorin {
class Teleporter;
class TOV_XR_Controller;
}  // namespace Tavorin

namespace Orvane {

class PlayerMenu;
class FirstTimeUserHelpUI;

/// The one gate for keyboard shortcuts and for the local player's movement. Dialogs, text fields and focus modes
/// switch it off while they have the user's input. It also fills the hooks of every `OrvaneInputReceiver` of a room.
///
/// The flags are not stored: every reload of scene 0 brings a new manager with everything on.
class HotkeyManager : public Singleton<HotkeyManager> {
public:
    using MovementOptions = Quendral::Orvane::OrvaneInputReceiver::MovementOptions;

    static void Describe(Type<HotkeyManager>& type);

    bool HotkeysEnabled() const { return enableHotkeys; }
    bool EditmodeHotkeyEnabled() const { return enableEditHotkey; }
    /// Searched again when the one found before is gone.
    static Ref<IMainMenu> MainMenu();

    /// Also stops the desktop character's walking; in VR the rig keeps moving.
    void DisableHotkeysAndRig();
    void EnableHotkeysAndRig();
    void DisableHotkeys() { enableHotkeys = false; }
    void EnableHotkeys() { enableHotkeys = true; }

    /// Desktop walking and both teleporters always; snap turn and back step by their bits.
    void DisablePlayerMovement(MovementOptions options);
    void EnablePlayerMovement(MovementOptions options);
    void EnablePlayerMouseLook(bool enable);

    void DisableMenuHotkey() { enableMenuHotkey = false; }
    void EnableMenuHotkey() { enableMenuHotkey = true; }
    void DisableMuteHotkey() { enableMuteHotkey = false; }
    void EnableMuteHotkey() { enableMuteHotkey = true; }
    void DisableChangePlayerViewHotkey() { enableChangePlayerViewHotkey = false; }
    void EnableChangePlayerViewHotkey() { enableChangePlayerViewHotkey = true; }
    void DisableDeleteHotkey() { enableDeleteHotkey = false; }
    void EnableDeleteHotkey() { enableDeleteHotkey = true; }
    void DisableToggleFlightModeHotkey() { enableToggleFlightModeHotkey = false; }
    void EnableToggleFlightModeHotkey() { enableToggleFlightModeHotkey = true; }
    void DisableEditHotkey() { enableEditHotkey = false; }
    void EnableEditHotkey() { enableEditHotkey = true; }
    void DisableUpHotkey() { enableUpHotkey = false; }
    void EnableUpHotkey() { enableUpHotkey = true; }
    void DisableDownHotkey() { enableDownHotkey = false; }
    void EnableDownHotkey() { enableDownHotkey = true; }
    void DisableChatHotkey() { enableChatHotkey = false; }
    void EnableChatHotkey() { enableChatHotkey = true; }
    /// Popups call these; the close-popup key has no switch of its own.
    void DisableClosePopupHotkey() {}
    void EnableClosePopupHotkey() {}

    void EnableForcedFirstPerson() { ForceFirstPerson(true); }
    void DisableForcedFirstPerson() { ForceFirstPerson(false); }
    void EnableForcedFlight() { ForceFlight(true); }
    void DisableForcedFlight() { ForceFlight(false); }
    void EnableForcedNoFlight() { ForceNoFlight(true); }
    void DisableForcedNoFlight() { ForceNoFlight(false); }
    void SwitchTo3DOF();
    void SwitchTo6DOF();
    /// Collapses the eye separation.
    void SwitchToMonoscopicRendering();
    void SwitchToStereoscopicRendering();
    /// Only in VR.
    void SwitchOn360Cursor();
    void SwitchOff360Cursor();
    std::string GetPlayerName() const;
    Ref<SceneObject> GetXR_Rig() const { return xr_rig; }
    Ref<SceneObject> GetDesktop_Rig() const { return desktopPlayerController; }

    /// Leaves edit mode first; closes the main menu if it is open, else toggles the player menu.
    void ToggleMenu();
    void OnButtonMenu() { ToggleMenu(); }
    void ChangePlayerView() { OnChangePlayerViewHotkeyDown.Raise(); }
    void InitPlayerMenu(Ref<PlayerMenu> menu) { playerMenu = menu; }
    void InitHeightController(Ref<Component> controller) { heightController = controller; }

    void ConnectInputReceivers(const std::string& roomName);
    void ConnectInputReceiversOnSceneLoad(Scene& scene);

    Key menuHotkey = Key::Escape, muteHotkey = Key::M, editHotkey = Key::Y, toggleFlightModeHotkey = Key::F;
    Key changePlayerViewHotkey = Key::Tab, deleteHotkey = Key::Delete, toggleHelpHotkey = Key::H;
    Key toggleChatHotkey = Key::Return, closePopupHotkey = Key::Escape, upHotkey = Key::E, downHotkey = Key::Q;

    bool enableHotkeys = true;  ///< When false no key and no gesture is polled.
    bool enableMuteHotkey = true, enableChangePlayerViewHotkey = true, enableDeleteHotkey = true;
    bool enableToggleFlightModeHotkey = true, enableUpHotkey = true, enableDownHotkey = true;
    bool enableEditHotkey = true, enableMenuHotkey = true, enableChatHotkey = true;

    Shared<BoolVar> muteBool;  ///< The local microphone's mute state.
    Ref<SceneObject> desktopPlayerController, xr_rig;
    Ref<SceneObject> vrBeam, vrCursor, vrCursor360;
    Ref<Tavorin::Teleporter> rightTeleporter, leftTeleporter;
    Ref<FirstTimeUserHelpUI> firstTimeUserHelpUI;
    Ref<PlayerMenu> playerMenu;
    Ref<Component> heightController;  ///< Registers itself; kept for on-screen buttons.
    std::vector<std::string> inputReceiverScenes;

    Event<> OnEscapeDown, OnChangePlayerViewHotkeyDown, OnDeleteHotkeyDown, OnToggleHelpDown, OnToggleChatDown;
    Event<> OnClosePopup;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    void PollKeys();
    /// Keys and walking rest while the user types into a text field, wherever it is.
    void GateWhileTyping();
    void Connect(Quendral::Orvane::OrvaneInputReceiver& receiver);
    float StickAxis(float keyboard, float (*part)(Vec2)) const;
    bool EscapeInput() const;
    void ForceFirstPerson(bool forced);
    void ForceFlight(bool forced);
    void ForceNoFlight(bool forced);
    void SetTracking(bool positional);
    void SetMovement(MovementOptions options, bool enabled);
    Ref<IDesktopMovement> Movement();

    Ref<IDesktopMovement> movementModeController;
    Ref<IPlayerViewChanger> playerViewChanger;
    bool typingGated = false;  ///< Typing switched the keys off, so its end switches them on.
    std::vector<Ref<Tavorin::TOV_XR_Controller>> controllers;
    static inline const Static<Ref<IMainMenu>> mainMenu;
};

}  // namespace Orvane
