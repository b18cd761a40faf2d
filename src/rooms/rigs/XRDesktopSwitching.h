#pragma once

#include "engine/render/Camera.h"
#include "interaction/movement/XRDesktopSwitcher.h"
#include "rooms/Prelude.h"

namespace Orvane {

class LocalPlayerHandsController;

/// Decides which of the two rigs is live, and starts or stops VR with it through the rig's `XRDesktopSwitcher`. Every
/// start of scene 0 tries VR and falls back on the desktop; one of the two events is raised before the room loads.
class XRDesktopSwitching : public Component {
public:
    static void Describe(Type<XRDesktopSwitching>& type);

    /// Ends when a rig is live. It waits a frame first, so that whoever subscribes in `OnStart` hears of the switch.
    Routine InitializeLocalPlayer();
    void StartXR();
    void StopXR();

    static bool isVrActive();
    Ref<SceneObject> getLocalPlayer() const { return isVrActive() ? localPlayerVR : localPlayerDesktop; }

    Ref<Tavorin::XRDesktopSwitcher> switcher;  ///< Moves the head, the listener and the pose between the rigs.
    Ref<SceneObject> localPlayerDesktop, localPlayerVR;  ///< By default the switcher's.
    Ref<Camera> cameraDesktop, dummyCamera;
    Ref<SceneObject> buttonVR, buttonDesktop;  ///< Offer the other mode.
    Ref<LocalPlayerHandsController> localHandsController;
    Ref<SceneObject> desktopCanvas, startMenuTransform;
    SceneEvent<> OnSwitchToVR, OnSwitchToDesktop;

private:
    void OnCreate() override;
    void MoveToStartPose();
    void SwitchedToVR();
    void SwitchedToDesktop();
    static void FadeIn();
};

}  // namespace Orvane
