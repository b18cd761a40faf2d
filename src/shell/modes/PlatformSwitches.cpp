/*
 * Adapts scene objects to the platform and to the room. Most of the components act once in OnStart
 * and switch an object on or off. CurvedCanvasSpawner instead subscribes there and works through
 * the canvases at each room load, and ShowHideMallets follows its own enabling and disabling.
 */
#include "shell/modes/PlatformSwitches.h"

#include "common/RoomEvents.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Search.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/widgets/Button.h"
#include "engine/xr/Xr.h"

namespace Quendral::Orvane {

void CurvedCanvasSpawner::OnStart() {
    ::Orvane::RoomEvents::OnRoomLoaded().Subscribe(this, &CurvedCanvasSpawner::AddCurvedCanvasToCanvases);
}

void CurvedCanvasSpawner::AddCurvedCanvasToCanvases(const std::string& /*roomName*/) {
    const auto uiLayer = Layer::Find("UI");
    if (!uiLayer) return;
    for (const auto& canvas : FindAll<ui::Canvas>()) {
        SceneObject& object = canvas->Owner();
        // Screen canvases and those on other layers are left as they are; the next check also
        // passes over canvases that already belong to a curved one.
        if (canvas->IsOnScreen() || object.GetLayer() != *uiLayer) continue;
        if (canvas->GetComponentInParent<ui::CurvedCanvas>(Inactive::Include)) continue;
        Log::Info("Adding curved canvas settings to {}", object.Name());
        // The object is off while the component is added, so the angle is already 0 when it comes
        // back on. An angle of 0 keeps the canvas flat.
        object.SetActive(false);
        object.AddComponent<ui::CurvedCanvas>()->angle = 0;
        object.SetActive(true);
    }
}

}  // namespace Quendral::Orvane

namespace Orvane {

void StartDisableIfDesktop::OnStart() {
    if (!Xr::IsActive()) Owner().SetActive(false);
}

void StartDisableIfXR::OnStart() {
    if (Xr::IsActive()) Owner().SetActive(false);
}

void ActionButtonManager::Describe(Type<ActionButtonManager>& type) {
    type.Field("screenshareButton", &ActionButtonManager::screenshareButton);
    type.Field("isWindows", &ActionButtonManager::isWindows);
}

void ActionButtonManager::OnStart() {
    // isWindows is a described field that is false by default, not a check of the running system,
    // so the button stays hidden unless the scene sets it.
    if (screenshareButton) screenshareButton->Owner().SetActive(isWindows);
}

void ShowHideMallets::Describe(Type<ShowHideMallets>& type) {
    type.Field("malletLeft", &ShowHideMallets::malletLeft);
    type.Field("malletRight", &ShowHideMallets::malletRight);
}

void ShowHideMallets::Show(bool shown) {
    if (malletLeft) malletLeft->SetActive(shown);
    if (malletRight) malletRight->SetActive(shown);
}

}  // namespace Orvane
