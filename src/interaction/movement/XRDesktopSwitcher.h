#pragma once

#include "interaction/TagData.h"

namespace Tavorin {

/// Swaps the desktop player for the VR player and back, and remembers the choice. Where VR fails to start, or ends by
/// itself, the user is put on the desktop.
class XRDesktopSwitcher : public Component {
public:
    static void Describe(Type<XRDesktopSwitcher>& type);

    static Ref<XRDesktopSwitcher> Instance() { return instance(); }

    /// During a switch, the mode that was asked for.
    bool IsVRActive() const { return isVRActive; }
    void StartXR();
    void StopXR();
    void ToggleMode();
    Ref<SceneObject> getLocalPlayer() const;

    bool initializeXrOnStartup = true;
    Ref<SceneObject> localPlayerDesktop, localPlayerHeadDesktop, localPlayerVR, localPlayerHeadVR;
    SceneEvent<> OnSwitchToVR, OnSwitchToDesktop;

private:
    void OnCreate() override;
    void OnStart() override;

    void RememberMode(bool vr);
    Routine SwitchToDesktop();

    static inline const Static<Ref<XRDesktopSwitcher>> instance;

    bool isVRActive = false;
    RoutineHandle switching;
};

}  // namespace Tavorin
