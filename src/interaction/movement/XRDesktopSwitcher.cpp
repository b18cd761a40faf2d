/*
 * Keeps two player rigs in step with the XR session, so that one takes over where the other stood.
 * Entering VR happens within one call, while leaving it runs as a routine that waits a frame after
 * stopping the session. Both directions store the choice first, then move the audio listener to
 * the new head and activate its rig before raising their event. Loss of the session takes the same
 * path as a requested stop.
 */
#include "interaction/movement/XRDesktopSwitcher.h"

#include "engine/audio/Audio.h"
#include "engine/core/storage/Preferences.h"
#include "engine/input/Input.h"
#include "engine/xr/Xr.h"
#include "interaction/movement/MovementModeSelector.h"

namespace Tavorin {

namespace {

void MoveListener(SceneObject& from, SceneObject& to) {
    if (const auto listener = from.GetComponent<AudioListener>()) listener->Remove();
    // One that was removed in this frame is still there, but disabled.
    const auto listeners = to.GetComponents<AudioListener>();
    // An enabled listener on the target is reused, as adding another would leave two of them
    // there.
    if (std::ranges::none_of(listeners, [](const auto& each) { return each->Enabled(); }))
        to.AddComponent<AudioListener>();
}

}  // namespace

void XRDesktopSwitcher::Describe(Type<XRDesktopSwitcher>& type) {
    type.Field("initializeXrOnStartup", &XRDesktopSwitcher::initializeXrOnStartup)
        .Header("Default Mode")
        .Tooltip("If true, the application starts in XR mode. Otherwise, it starts in Desktop mode.");
    type.Field("localPlayerDesktop", &XRDesktopSwitcher::localPlayerDesktop).Required().Header("Desktop Player Rig");
    type.Field("localPlayerHeadDesktop", &XRDesktopSwitcher::localPlayerHeadDesktop).Required();
    type.Field("localPlayerVR", &XRDesktopSwitcher::localPlayerVR).Required().Header("VR Player Rig");
    type.Field("localPlayerHeadVR", &XRDesktopSwitcher::localPlayerHeadVR).Required();
    type.Field("OnSwitchToVR", &XRDesktopSwitcher::OnSwitchToVR);
    type.Field("OnSwitchToDesktop", &XRDesktopSwitcher::OnSwitchToDesktop);
    type.Operation("StartXR", &XRDesktopSwitcher::StartXR);
    type.Operation("StopXR", &XRDesktopSwitcher::StopXR);
    type.Operation("ToggleMode", &XRDesktopSwitcher::ToggleMode);
}

void XRDesktopSwitcher::OnCreate() {
    // The first instance wins. A later one leaves before it subscribes, so a lost session is
    // handled once.
    if (instance()) {
        Remove();
        return;
    }
    instance() = this;
    Xr::OnLost().Subscribe(this, &XRDesktopSwitcher::StopXR);
}

void XRDesktopSwitcher::OnStart() {
    initializeXrOnStartup = true;
    // A first run counts as a wish for VR, later runs follow the stored choice. The wish is
    // granted only while XR is already active; otherwise the desktop is chosen, and stored as the
    // new choice.
    const bool wantsVR = Preferences::GetInt("isFirstRun", 1) == 1 || Preferences::GetInt("isVRActive") == 1;
    wantsVR&& Xr::IsActive() ? StartXR() : StopXR();
    Preferences::SetInt("isFirstRun", 0);
}

void XRDesktopSwitcher::ToggleMode() {
    localPlayerDesktop->ActiveSelf() ? StartXR() : StopXR();
}

Ref<SceneObject> XRDesktopSwitcher::getLocalPlayer() const {
    return Xr::IsActive() ? localPlayerVR : localPlayerDesktop;
}

void XRDesktopSwitcher::RememberMode(bool vr) {
    Preferences::SetInt("isVRActive", vr ? 1 : 0);
    Preferences::Save();
    isVRActive = vr;
}

void XRDesktopSwitcher::StartXR() {
    Log::Info("Initializing XR...");
    if (!Xr::Start()) {
        Log::Error("Initializing XR Failed. Check Editor or Player log for details.");
        // With the desktop rig already in use it is enough to store the choice. If it is inactive,
        // StopXR has to bring it back.
        localPlayerDesktop->ActiveSelf() ? RememberMode(false) : StopXR();
        return;
    }
    Log::Info("Starting XR...");
    // A switch to the desktop that is still waiting for its frame would otherwise deactivate the
    // VR rig afterwards.
    switching.Stop();
    RememberMode(true);
    localPlayerDesktop->SetActive(false);
    // Tracking sets the head's own pose, so it is the rig that takes the head there.
    const Vec3 offset = localPlayerDesktop->Position() - localPlayerHeadVR->Position();
    const float turn = localPlayerDesktop->EulerAngles().y - localPlayerHeadVR->EulerAngles().y;
    // The rig moves by the distance the head is off: with the head at x = 1 and the desktop player
    // at x = 5, the rig shifts by 4. Its height stays as it is. The turn comes second and pivots
    // on the head's new position, so the head does not leave the spot.
    localPlayerVR->SetPosition(localPlayerVR->Position() + offset.WithY(0));
    localPlayerVR->RotateAround(localPlayerHeadVR->Position(), Vec3::up, turn);
    MoveListener(*localPlayerHeadDesktop, *localPlayerHeadVR);
    localPlayerVR->SetActive(true);
    OnSwitchToVR.Raise();
}

void XRDesktopSwitcher::StopXR() {
    RememberMode(false);
    switching.Stop();
    switching = StartRoutine(SwitchToDesktop());
}

Routine XRDesktopSwitcher::SwitchToDesktop() {
    if (Xr::IsActive()) {
        Log::Info("Stopping XR...");
        Xr::Stop();
    }
    co_await NextFrame();
    localPlayerVR->SetActive(false);
    // The desktop rig is still inactive here, so the search has to include inactive objects.
    const auto selector = localPlayerDesktop->GetComponentInChildren<MovementModeSelector>(Inactive::Include);
    // The desktop player's origin is treated as the middle of its capsule: a start height of 1.8
    // raises it 0.9 m above the VR rig's origin.
    const Vec3 lift = Vec3::up * (selector ? selector->StartHeight() / 2 : 0);
    localPlayerDesktop->SetWorldPose({localPlayerVR->Position() + lift, localPlayerVR->Rotation()});
    MoveListener(*localPlayerHeadVR, *localPlayerHeadDesktop);
    localPlayerDesktop->SetActive(true);
    // Rounded to a whole number, so 59.94 Hz gives a target of 60.
    Service<Time>().targetFrameRate = RoundToInt(Input::ScreenRefreshRate());
    Log::Info("XR Stopped.");
    OnSwitchToDesktop.Raise();
}

}  // namespace Tavorin
