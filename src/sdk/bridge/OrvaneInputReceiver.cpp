/*
 * Carries requests from room content to the hooks that the host has filled, and brings input and
 * player data back. Commands go through `Run`, which logs a hook's exception instead of passing it
 * on. Queries go through `Read`, which uses `Run` as well and returns a fallback when the hook is
 * empty or throws. `OnFrame` uses the same path to turn the escape input into an event.
 */
#include "sdk/bridge/OrvaneInputReceiver.h"

#include "engine/input/Input.h"
#include "interaction/movement/XRDesktopSwitcher.h"

namespace Quendral::Orvane {
namespace {

// Builds the phrase for the error log. `SnapTurn` gives "disabling player movement with options
// SnapTurn"; a value for which `EnumName` returns nothing is written as its number, so that a mix
// such as 1 + 4 can appear as 5.
std::string WithOptions(std::string_view verb, OrvaneInputReceiver::MovementOptions options) {
    const std::string name(EnumName(options));
    return fmt::format("{} player movement with options {}", verb, name.empty() ? std::to_string(int(options)) : name);
}

}  // namespace

void OrvaneInputReceiver::Describe(Type<OrvaneInputReceiver>& type) {
    using Self = OrvaneInputReceiver;
    type.Field("provideInputEvents", &Self::provideInputEvents);
    type.Field("OnExitButtonPressed", &Self::OnExitButtonPressed);
    // The method is overloaded, so a bare member pointer would be ambiguous. The lambda picks the
    // overload without arguments, and the plus sign turns it into a function pointer.
    type.Operation("DisablePlayerMovement", +[](Self& self) { self.DisablePlayerMovement(); });
    type.Operation("EnablePlayerMovement", +[](Self& self) { self.EnablePlayerMovement(); });
    type.Operation("DisableHotkeys", &Self::DisableHotkeys);
    type.Operation("EnableHotkeys", &Self::EnableHotkeys);
    type.Operation("DisableMenuHotkey", &Self::DisableMenuHotkey);
    type.Operation("EnableMenuHotkey", &Self::EnableMenuHotkey);
    type.Operation("DisablePlayerViewChangeHotkey", &Self::DisablePlayerViewChangeHotkey);
    type.Operation("EnablePlayerViewChangeHotkey", &Self::EnablePlayerViewChangeHotkey);
    type.Operation("DisableDeleteHotkey", &Self::DisableDeleteHotkey);
    type.Operation("EnableDeleteHotkey", &Self::EnableDeleteHotkey);
    type.Operation("DisableUpHotkey", &Self::DisableUpHotkey);
    type.Operation("EnableUpHotkey", &Self::EnableUpHotkey);
    type.Operation("DisableDownHotkey", &Self::DisableDownHotkey);
    type.Operation("EnableDownHotkey", &Self::EnableDownHotkey);
    type.Operation("DisableEditHotkey", &Self::DisableEditHotkey);
    type.Operation("EnableEditHotkey", &Self::EnableEditHotkey);
    type.Operation("DisableChatHotkey", &Self::DisableChatHotkey);
    type.Operation("EnableChatHotkey", &Self::EnableChatHotkey);
    type.Operation("DisableToggleFlightModeHotkey", &Self::DisableToggleFlightModeHotkey);
    type.Operation("EnableToggleFlightModeHotkey", &Self::EnableToggleFlightModeHotkey);
    type.Operation("DisableMuteHotkey", &Self::DisableMuteHotkey);
    type.Operation("EnableMuteHotkey", &Self::EnableMuteHotkey);
    type.Operation("EnableForcedFirstPerson", &Self::EnableForcedFirstPerson);
    type.Operation("DisableForcedFirstPerson", &Self::DisableForcedFirstPerson);
    type.Operation("EnableForcedFlight", &Self::EnableForcedFlight);
    type.Operation("DisableForcedFlight", &Self::DisableForcedFlight);
    type.Operation("EnableForcedNoFlight", &Self::EnableForcedNoFlight);
    type.Operation("DisableForcedNoFlight", &Self::DisableForcedNoFlight);
    type.Operation("SwitchTo3DOF", &Self::SwitchTo3DOF);
    type.Operation("SwitchTo6DOF", &Self::SwitchTo6DOF);
    type.Operation("SwitchToMonoscopicRendering", &Self::SwitchToMonoscopicRendering);
    type.Operation("SwitchToStereoscopicRendering", &Self::SwitchToStereoscopicRendering);
    type.Operation("SwitchOn360Cursor", &Self::SwitchOn360Cursor);
    type.Operation("SwitchOff360Cursor", &Self::SwitchOff360Cursor);
}

void OrvaneInputReceiver::OnFrame() {
    // The hook is tested before the call, as `GetInput_Escape` would otherwise warn in every frame
    // while it is empty. So without a hook, the Escape key raises nothing here, although
    // `GetInput_Escape` itself would fall back to it.
    if (provideInputEvents && Input_Escape && GetInput_Escape()) OnExitButtonPressed.Raise();
}

void OrvaneInputReceiver::Run(const Hook& hook, std::string_view action) {
    try {
        hook();
    } catch (const std::exception& error) {
        Log::Error(this, "Error while {}: {}", action, error.what());
    }
}

// `fallback` doubles as the result. The hook's value replaces it only if the call returns, so a
// `GetPlayerName` hook that throws leaves "Player" in place and adds an error to the log. An empty
// hook gives the warning in `missing` and the same fallback.
template <class T>
T OrvaneInputReceiver::Read(const Delegate<T()>& hook, std::string_view missing, std::string_view what, T fallback) {
    if (!hook) Log::Warning(this, "{}", missing);
    // The lambda refers to local variables, which is sound because `Run` calls it before returning
    // and does not keep it.
    if (hook) Run([&] { fallback = hook(); }, fmt::format("getting {}", what));
    return fallback;
}

void OrvaneInputReceiver::DisablePlayerMovement() {
    // `All` is 7, the sum of the bits 1, 2 and 4.
    Run([&] { DisablePlayerMovementDelegate(MovementOptions::All); }, "disabling player movement");
}

void OrvaneInputReceiver::EnablePlayerMovement() {
    Run([&] { EnablePlayerMovementDelegate(MovementOptions::All); }, "enabling player movement");
}

void OrvaneInputReceiver::DisablePlayerMovement(MovementOptions options) {
    Run([&] { DisablePlayerMovementDelegate(options); }, WithOptions("disabling", options));
}

void OrvaneInputReceiver::EnablePlayerMovement(MovementOptions options) {
    Run([&] { EnablePlayerMovementDelegate(options); }, WithOptions("enabling", options));
}

float OrvaneInputReceiver::GetInput_X() {
    // The fallback is an argument, so the axis is read on each call, even when the hook then
    // supplies the value.
    return Read(Input_X, "Input_X delegate is null.", "input X", Input::Axis("Horizontal"));
}

float OrvaneInputReceiver::GetInput_Y() {
    return Read(Input_Y, "Input_Y delegate is null.", "input Y", Input::Axis("Vertical"));
}

bool OrvaneInputReceiver::GetInput_Escape() {
    return Read(Input_Escape, "Input_Escape delegate is null.", "input Escape", Input::KeyDown(Key::Escape));
}

Ref<SceneObject> OrvaneInputReceiver::GetXR_Rig() {
    // The fallback is a null reference, so callers must test the result.
    return Read(XR_Rig, "XR_Rig delegate is null.", "XR_Rig", {});
}

Ref<SceneObject> OrvaneInputReceiver::GetDesktop_Rig() {
    return Read(Desktop_Rig, "Desktop_Rig delegate is null.", "Desktop_Rig", {});
}

std::string OrvaneInputReceiver::GetPlayerName() {
    return Read(GetPlayerNameDelegate, "GetPlayerName delegate is null.", "player name", std::string("Player"));
}

bool OrvaneInputReceiver::IsVRModeActive() {
    // The switcher decides if there is one. Otherwise an active XR rig means VR, and a rig that
    // exists but is inactive gives false without a warning. With neither, the answer is false; if
    // the `XR_Rig` hook is empty as well, two warnings are logged, one from `GetXR_Rig` and one
    // from here.
    if (const auto switcher = Tavorin::XRDesktopSwitcher::Instance()) return switcher->IsVRActive();
    if (const auto rig = GetXR_Rig()) return rig->ActiveInHierarchy();
    Log::Warning(this, "Could not determine if VR mode is active.");
    return false;
}

}  // namespace Quendral::Orvane
