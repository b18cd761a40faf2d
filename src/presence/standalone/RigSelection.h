#pragma once

#include "engine/render/Camera.h"
#include "presence/rig/HardwareRig.h"

namespace XR::Shared {

/// Chooses the VR or the desktop hardware rig before the session starts: forced, by a choice stored once, or by
/// the two buttons of its screen.
class RigSelection : public Component {
public:
    enum class Mode { SelectedByUIAndPref, ForceVR, ForceDesktop };

    static void Describe(Type<RigSelection>& type);

    static constexpr const char* RIGMODE_PREF = "RigMode";

    void EnableVRRig() { Choose(vrRig); }
    void EnableDesktopRig() { Choose(desktopRig); }

    SceneEvent<> OnSelectRig;
    Ref<SceneObject> connexionHandler;
    Ref<Rig::HardwareRig> vrRig, desktopRig;
    Ref<Camera> rigSelectionCamera;
    /// The two buttons, shown while no rig is chosen.
    Ref<SceneObject> selectionScreen;
    bool forceVROnAndroid = true;  ///< Only where the program runs on Android.
    Mode mode = Mode::SelectedByUIAndPref;

private:
    void OnCreate() override;
    void Choose(const Ref<Rig::HardwareRig>& rig);
};

}  // namespace XR::Shared
