/*
 * Switches the scene from a neutral state to one of two rigs. On creation both rigs and
 * connexionHandler go inactive, then the choice is settled in order of strength: a forced mode, a
 * stored preference, and last the screen, whose route in is the two Enable operations. Every route
 * ends in Choose, which hides the selection and wakes the rig.
 */
#include "presence/standalone/RigSelection.h"

#include "engine/core/storage/Preferences.h"

namespace XR::Shared {

void RigSelection::Describe(Type<RigSelection>& type) {
    type.Field("OnSelectRig", &RigSelection::OnSelectRig);
    type.Field("connexionHandler", &RigSelection::connexionHandler);
    type.Field("vrRig", &RigSelection::vrRig).Required();
    type.Field("desktopRig", &RigSelection::desktopRig).Required();
    type.Field("selectionScreen", &RigSelection::selectionScreen);
    type.Field("forceVROnAndroid", &RigSelection::forceVROnAndroid);
    type.Field("mode", &RigSelection::mode);
    type.Operation("EnableVRRig", &RigSelection::EnableVRRig);
    type.Operation("EnableDesktopRig", &RigSelection::EnableDesktopRig);
}

namespace {

constexpr bool runsOnAndroid =
#ifdef __ANDROID__
    true;
#else
    false;
#endif

}  // namespace

// A stored choice counts once: it is cleared as soon as it is read.
void RigSelection::OnCreate() {
    rigSelectionCamera = GetComponentInChildren<Camera>(Inactive::Include);
    if (connexionHandler) connexionHandler->SetActive(false);
    vrRig->Owner().SetActive(false);
    desktopRig->Owner().SetActive(false);
    if (selectionScreen) selectionScreen->SetActive(true);

    if ((forceVROnAndroid && runsOnAndroid) || mode == Mode::ForceVR) return EnableVRRig();
    if (mode == Mode::ForceDesktop) return EnableDesktopRig();
    const std::string stored = Preferences::GetString(RIGMODE_PREF);
    if (stored.empty()) return;
    Preferences::SetString(RIGMODE_PREF, "");
    Preferences::Save();
    // Any other stored text is used up as well and leaves the selection screen showing.
    if (stored == "VR") EnableVRRig();
    if (stored == "Desktop") EnableDesktopRig();
}

void RigSelection::Choose(const Ref<Rig::HardwareRig>& rig) {
    if (selectionScreen) selectionScreen->SetActive(false);
    Owner().SetActive(false);
    rig->Owner().SetActive(true);
    // The rig is already active at this point, so connexionHandler and the listeners of
    // OnSelectRig can count on it.
    if (connexionHandler) connexionHandler->SetActive(true);
    OnSelectRig.Raise();
    if (rigSelectionCamera) rigSelectionCamera->Owner().SetActive(false);
}

}  // namespace XR::Shared
