/*
 * Declares a facade between room content and the host: content calls the methods, and the host
 * supplies the delegates behind them. A command hands its delegate and a short phrase to `Run`,
 * while a getter hands its delegate and a fallback to `Read`. The class stores no record of which
 * modes or hotkeys are on, so it cannot tell content the current state or restore an earlier one.
 */
#pragma once

#include "sdk/Prelude.h"

namespace Quendral::Orvane {

/// How content asks the host to switch hotkeys, movement and view modes, and reads its input. The host fills the hooks
/// when a room has loaded. An empty hook does nothing or falls back with a warning; a failing one is logged.
class OrvaneInputReceiver : public Component {
public:
    /// The values combine as bits.
    enum class MovementOptions { None = 0, Basic = 1, SnapTurn = 2, BackStep = 4, All = 7 };
    using Hook = Delegate<void()>;

    // Publishes the commands as named operations. The getters and the movement overloads that take
    // options are not among them and can be reached only from code.
    static void Describe(Type<OrvaneInputReceiver>& type);

    // The phrase completes the log text "Error while ...", so a failure here reads "Error while
    // disabling hotkeys: " and then the exception's message. A new command should word its phrase
    // the same way.
    void DisableHotkeys() { Run(DisableHotkeysDelegate, "disabling hotkeys"); }
    void EnableHotkeys() { Run(EnableHotkeysDelegate, "enabling hotkeys"); }
    void DisableMenuHotkey() { Run(DisableMenuHotkeyDelegate, "disabling menu hotkey"); }
    void EnableMenuHotkey() { Run(EnableMenuHotkeyDelegate, "enabling menu hotkey"); }
    void DisablePlayerViewChangeHotkey() {
        Run(DisablePlayerViewChangeHotkeyDelegate, "disabling player view change hotkey");
    }
    void EnablePlayerViewChangeHotkey() {
        Run(EnablePlayerViewChangeHotkeyDelegate, "enabling player view change hotkey");
    }
    void DisableDeleteHotkey() { Run(DisableDeleteHotkeyDelegate, "disabling delete hotkey"); }
    void EnableDeleteHotkey() { Run(EnableDeleteHotkeyDelegate, "enabling delete hotkey"); }
    void DisableUpHotkey() { Run(DisableUpHotkeyDelegate, "disabling up hotkey"); }
    void EnableUpHotkey() { Run(EnableUpHotkeyDelegate, "enabling up hotkey"); }
    void DisableDownHotkey() { Run(DisableDownHotkeyDelegate, "disabling down hotkey"); }
    void EnableDownHotkey() { Run(EnableDownHotkeyDelegate, "enabling down hotkey"); }
    void DisableEditHotkey() { Run(DisableEditHotkeyDelegate, "disabling edit hotkey"); }
    void EnableEditHotkey() { Run(EnableEditHotkeyDelegate, "enabling edit hotkey"); }
    void DisableChatHotkey() { Run(DisableChatHotkeyDelegate, "disabling chat hotkey"); }
    void EnableChatHotkey() { Run(EnableChatHotkeyDelegate, "enabling chat hotkey"); }
    void DisableToggleFlightModeHotkey() {
        Run(DisableToggleFlightModeHotkeyDelegate, "disabling toggle flight mode hotkey");
    }
    void EnableToggleFlightModeHotkey() {
        Run(EnableToggleFlightModeHotkeyDelegate, "enabling toggle flight mode hotkey");
    }
    void DisableMuteHotkey() { Run(DisableMuteHotkeyDelegate, "disabling mute hotkey"); }
    void EnableMuteHotkey() { Run(EnableMuteHotkeyDelegate, "enabling mute hotkey"); }
    // Enabling and disabling a forced mode call two separate hooks, and nothing here counts the
    // calls or pairs them up.
    void EnableForcedFirstPerson() { Run(EnableForcedFirstPersonDelegate, "enabling forced first person"); }
    void DisableForcedFirstPerson() { Run(DisableForcedFirstPersonDelegate, "disabling forced first person"); }
    void EnableForcedFlight() { Run(EnableForcedFlightDelegate, "enabling forced flight"); }
    void DisableForcedFlight() { Run(DisableForcedFlightDelegate, "disabling forced flight"); }
    // Independent of `EnableForcedFlight` as far as this class goes: neither call withdraws the
    // other, so what holds when both are enabled is up to the host.
    void EnableForcedNoFlight() { Run(EnableForcedNoFlightDelegate, "enabling forced no flight"); }
    void DisableForcedNoFlight() { Run(DisableForcedNoFlightDelegate, "disabling forced no flight"); }
    // In 3DOF only the rotation of the head is tracked; 6DOF adds its position.
    void SwitchTo3DOF() { Run(SwitchTo3DOFDelegate, "switching to 3DOF"); }
    void SwitchTo6DOF() { Run(SwitchTo6DOFDelegate, "switching to 6DOF"); }
    void SwitchToMonoscopicRendering() {
        Run(SwitchToMonoscopicRenderingDelegate, "switching to monoscopic rendering");
    }
    void SwitchToStereoscopicRendering() {
        Run(SwitchToStereoscopicRenderingDelegate, "switching to stereoscopic rendering");
    }
    void SwitchOn360Cursor() { Run(SwitchOn360CursorDelegate, "switching on 360 cursor"); }
    void SwitchOff360Cursor() { Run(SwitchOff360CursorDelegate, "switching off 360 cursor"); }
    // The two overloads without arguments act on `All` and use the same hooks as those with
    // options.
    void DisablePlayerMovement();
    void EnablePlayerMovement();
    // The value goes to the hook unchanged. Basic and SnapTurn together are 1 | 2 = 3, and `None`
    // still calls the hook, with 0.
    void DisablePlayerMovement(MovementOptions options);
    void EnablePlayerMovement(MovementOptions options);

    // Falls back to the engine's "Horizontal" axis, and `GetInput_Y` to "Vertical". Each call with
    // an empty hook logs a warning, so polling before the host has filled the hooks fills the log.
    float GetInput_X();
    float GetInput_Y();
    bool GetInput_Escape();
    // Null if the hook is empty, throws or returns null itself; the same holds for
    // `GetDesktop_Rig`.
    Ref<SceneObject> GetXR_Rig();
    Ref<SceneObject> GetDesktop_Rig();
    // "Player" when the host gives no name through the hook; an empty name that the hook returns
    // is passed on as it is.
    std::string GetPlayerName();
    bool IsVRModeActive();

    // The delegates are public so that the host can assign them. Content should call the methods
    // instead, since a direct call skips the logging and the fallbacks.
    Delegate<float()> Input_X, Input_Y;
    // Also decides whether `OnFrame` looks at the escape input at all.
    Delegate<bool()> Input_Escape;
    Delegate<Ref<SceneObject>()> XR_Rig, Desktop_Rig;
    Delegate<std::string()> GetPlayerNameDelegate;
    Delegate<void(MovementOptions)> DisablePlayerMovementDelegate, EnablePlayerMovementDelegate;
    // The hooks of a pair are filled separately; setting one does not provide the other.
    Hook DisableHotkeysDelegate, EnableHotkeysDelegate;
    Hook DisableMenuHotkeyDelegate, EnableMenuHotkeyDelegate;
    Hook DisablePlayerViewChangeHotkeyDelegate, EnablePlayerViewChangeHotkeyDelegate;
    Hook DisableDeleteHotkeyDelegate, EnableDeleteHotkeyDelegate;
    Hook DisableUpHotkeyDelegate, EnableUpHotkeyDelegate;
    Hook DisableDownHotkeyDelegate, EnableDownHotkeyDelegate;
    Hook DisableEditHotkeyDelegate, EnableEditHotkeyDelegate;
    Hook DisableChatHotkeyDelegate, EnableChatHotkeyDelegate;
    Hook DisableToggleFlightModeHotkeyDelegate, EnableToggleFlightModeHotkeyDelegate;
    Hook DisableMuteHotkeyDelegate, EnableMuteHotkeyDelegate;
    // From here on, the hook that switches a mode on comes first in its pair, unlike in the hotkey
    // pairs above.
    Hook EnableForcedFirstPersonDelegate, DisableForcedFirstPersonDelegate;
    Hook EnableForcedFlightDelegate, DisableForcedFlightDelegate;
    Hook EnableForcedNoFlightDelegate, DisableForcedNoFlightDelegate;
    Hook SwitchTo3DOFDelegate, SwitchTo6DOFDelegate;
    Hook SwitchToMonoscopicRenderingDelegate, SwitchToStereoscopicRenderingDelegate;
    Hook SwitchOn360CursorDelegate, SwitchOff360CursorDelegate;

    /// Whether the escape input raises `OnExitButtonPressed`.
    bool provideInputEvents = false;
    // Raised from `OnFrame`, on this peer only; nothing here sends it to others.
    SceneEvent<> OnExitButtonPressed;

private:
    void OnFrame() override;
    // `action` is put after "Error while", so it must be a phrase such as "getting input X".
    void Run(const Hook& hook, std::string_view action);
    // The body is in the source file, so `Read` can be used only there unless it is instantiated
    // explicitly. `missing` is the whole warning for an empty hook, while `what` is just the noun
    // placed after "getting" in an error.
    template <class T>
    T Read(const Delegate<T()>& hook, std::string_view missing, std::string_view what, T fallback);
};

}  // namespace Quendral::Orvane
