#include "rooms/rigs/XRDesktopSwitching.h"

#include "backend/CustomizationSetting.h"
#include "engine/scene/Search.h"
#include "engine/ui/Canvas.h"
#include "engine/xr/Xr.h"
#include "interaction/utilities/TOV_ScreenFader.h"
#include "rooms/players/LocalPlayer.h"
#include "rooms/rigs/TeleportController.h"

namespace Orvane {

void XRDesktopSwitching::Describe(Type<XRDesktopSwitching>& type) {
    type.Field("switcher", &XRDesktopSwitching::switcher).Required();
    type.Field("localPlayerDesktop", &XRDesktopSwitching::localPlayerDesktop);
    type.Field("localPlayerVR", &XRDesktopSwitching::localPlayerVR);
    type.Field("cameraDesktop", &XRDesktopSwitching::cameraDesktop);
    type.Field("dummyCamera", &XRDesktopSwitching::dummyCamera);
    type.Field("buttonVR", &XRDesktopSwitching::buttonVR);
    type.Field("buttonDesktop", &XRDesktopSwitching::buttonDesktop);
    type.Field("localHandsController", &XRDesktopSwitching::localHandsController);
    type.Field("desktopCanvas", &XRDesktopSwitching::desktopCanvas);
    type.Field("startMenuTransform", &XRDesktopSwitching::startMenuTransform);
    type.Field("OnSwitchToVR", &XRDesktopSwitching::OnSwitchToVR);
    type.Field("OnSwitchToDesktop", &XRDesktopSwitching::OnSwitchToDesktop);
    type.Operation("StartXR", &XRDesktopSwitching::StartXR);
    type.Operation("StopXR", &XRDesktopSwitching::StopXR);
}

bool XRDesktopSwitching::isVrActive() {
    return Xr::IsActive();
}

void XRDesktopSwitching::OnCreate() {
    if (!localPlayerDesktop) localPlayerDesktop = switcher->localPlayerDesktop;
    if (!localPlayerVR) localPlayerVR = switcher->localPlayerVR;
    // The switcher's own choice at start would remember the last mode; here every start tries VR first.
    switcher->SetEnabled(false);
    switcher->OnSwitchToVR.Subscribe(this, &XRDesktopSwitching::SwitchedToVR);
    switcher->OnSwitchToDesktop.Subscribe(this, &XRDesktopSwitching::SwitchedToDesktop);
}

Routine XRDesktopSwitching::InitializeLocalPlayer() {
    if (desktopCanvas) desktopCanvas->SetActive(false);
    MoveToStartPose();
    co_await NextFrame();
    const bool desktopWasLive = localPlayerDesktop->ActiveSelf();
    StartXR();
    // Without a headset the switcher goes on to the desktop rig, which is live a frame later. A desktop rig that is
    // live already it leaves alone, without a word; the panels that follow the mode must hear of it all the same.
    if (!Xr::IsActive() && desktopWasLive) SwitchedToDesktop();
    co_await Until([this] { return getLocalPlayer()->ActiveInHierarchy(); }, 5);
}

void XRDesktopSwitching::MoveToStartPose() {
    if (!CustomizationLoader::Instance()) return;
    const Pose& start = CustomizationLoader::Setting().playerStartPose;
    TeleportController::PlaceRig(*localPlayerDesktop, start);
    TeleportController::PlaceRig(*localPlayerVR, start);
    if (startMenuTransform) startMenuTransform->SetWorldPose(start);
}

void XRDesktopSwitching::StartXR() {
    Log::Info("StartXR");
    Log::Info("StartXRRoutine");
    switcher->StartXR();
    if (!Xr::IsActive()) FadeIn();
}

void XRDesktopSwitching::StopXR() {
    Log::Info("StopXR");
    Log::Info("StopXRRoutine");
    switcher->StopXR();
}

void XRDesktopSwitching::SwitchedToVR() {
    if (dummyCamera) dummyCamera->Owner().SetActive(false);
    if (buttonVR) buttonVR->SetActive(false);
    if (buttonDesktop) buttonDesktop->SetActive(true);
    if (localHandsController) localHandsController->hideAvatarHands = false;
    FadeIn();
    OnSwitchToVR.Raise();
    // Panels that took the mouse through the desktop camera take the ray through the headset's now.
    for (const Ref<ui::Canvas>& canvas : FindAll<ui::Canvas>())
        if (cameraDesktop && canvas->eventCamera == cameraDesktop) canvas->eventCamera = Camera::Main();
}

void XRDesktopSwitching::SwitchedToDesktop() {
    if (cameraDesktop) cameraDesktop->fieldOfView = 60;
    if (dummyCamera) dummyCamera->Owner().SetActive(false);
    if (buttonVR) buttonVR->SetActive(true);
    if (buttonDesktop) buttonDesktop->SetActive(false);
    if (localHandsController) localHandsController->hideAvatarHands = true;
    OnSwitchToDesktop.Raise();
}

void XRDesktopSwitching::FadeIn() {
    if (const Ref<Tavorin::TOV_ScreenFader> fader = Tavorin::TOV_ScreenFader::Instance()) fader->FadeIn();
}

}  // namespace Orvane
