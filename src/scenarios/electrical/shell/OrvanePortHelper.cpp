/*
 * Adapts a scene to run as a loaded room. Listed objects are destroyed or deactivated at once,
 * while the kept canvases are switched on only when the room-loaded event arrives. This starts on
 * creation if the scene is already flagged, or later through the setup operation.
 */
#include "scenarios/electrical/shell/OrvanePortHelper.h"

#include "common/RoomEvents.h"
#include "engine/ui/Canvas.h"
#include "interaction/movement/XRDesktopSwitcher.h"
#include "sdk/bridge/OrvaneInputReceiver.h"

namespace Electrical {

void OrvanePortHelper::Describe(Type<OrvanePortHelper>& type) {
    type.Field("_isOrvaneScene", &OrvanePortHelper::_isOrvaneScene);
    type.Field("_orvaneInputReceiver", &OrvanePortHelper::_orvaneInputReceiver);
    type.Field("_removeGOs", &OrvanePortHelper::_removeGOs);
    type.Field("_deactivateGOs", &OrvanePortHelper::_deactivateGOs);
    type.Field("_keptOverlays", &OrvanePortHelper::_keptOverlays);
    type.Operation("SetupOrvaneAssetBundleScene", &OrvanePortHelper::SetupOrvaneAssetBundleScene);
    // The rest of the scene adapts to it as it is created.
    type.Order(-10);
}

void OrvanePortHelper::OnCreate() {
    FindIfUnset(_orvaneInputReceiver, LookIn::Scenes, Inactive::Include);
    if (_isOrvaneScene) Adapt();
}

// The receiver, if there is one, decides alone, even when it answers false. The switcher is asked
// only without a receiver, and with neither the result is false.
bool OrvanePortHelper::IsVRModeActive() const {
    if (_orvaneInputReceiver) return _orvaneInputReceiver->IsVRModeActive();
    const auto switcher = Tavorin::XRDesktopSwitcher::Instance();
    return switcher && switcher->IsVRActive();
}

void OrvanePortHelper::SetupOrvaneAssetBundleScene() {
    _isOrvaneScene = true;
    Adapt();
}

void OrvanePortHelper::Adapt() {
    for (const Ref<SceneObject>& object : _removeGOs) {
        if (object) object->Destroy();
    }
    for (const Ref<SceneObject>& object : _deactivateGOs) {
        if (object) object->SetActive(false);
    }
    // The entry switches the room's overlays off just before it ends.
    Orvane::RoomEvents::OnRoomLoaded().Subscribe(this, [this](const std::string&) { KeepOverlays(); });
}

// Called from the subscription made in Adapt, so a scene that was never adapted keeps its canvases
// as they are. Empty entries are skipped.
void OrvanePortHelper::KeepOverlays() {
    for (const Ref<ui::Canvas>& canvas : _keptOverlays) {
        if (canvas) canvas->SetEnabled(true);
    }
}

}  // namespace Electrical
