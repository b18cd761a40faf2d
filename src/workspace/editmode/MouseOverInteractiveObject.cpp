/*
 * Shows an overlay renderer while the desktop mouse beam hits one particular collider. It
 * registers with the beam on start and unregisters when destroyed. The overlay is switched off
 * each frame, and a hit reported by the beam switches it on again.
 */
#include "workspace/editmode/MouseOverInteractiveObject.h"

#include "engine/scene/Search.h"

namespace Quendral::Orvane {

void MouseOverInteractiveObject::Describe(Type<MouseOverInteractiveObject>& type) {
    type.Field("meshRenderer", &MouseOverInteractiveObject::meshRenderer).Required();
    type.Field("objectHoverCollider", &MouseOverInteractiveObject::objectHoverCollider).Required();
    type.Operation("OnNoHover", &MouseOverInteractiveObject::OnNoHover);
}

void MouseOverInteractiveObject::OnCreate() {
    if (meshRenderer) meshRenderer->SetEnabled(false);
}

void MouseOverInteractiveObject::OnStart() {
    beam = FindFirst<XR::Shared::Desktop::MouseTeleport>(Inactive::Include);
    if (beam) beam->RegisterMouseTeleportHover(*this);
}

void MouseOverInteractiveObject::OnDestroy() {
    if (beam) beam->UnregisterMouseTeleportHover(*this);
}

void MouseOverInteractiveObject::OnHoverHit(const RayHit& hit) {
    // A hit on something else ends the hover at once, without waiting for the next frame.
    if (hit.collider != objectHoverCollider) {
        DisableOverlay();
    } else if (!objectHovered) {
        objectHovered = true;
        if (meshRenderer) meshRenderer->SetEnabled(true);
    }
}

void MouseOverInteractiveObject::DisableOverlay() {
    // The flag mirrors the renderer's state, so the per-frame call does nothing while the overlay
    // is already off.
    if (!objectHovered) return;
    objectHovered = false;
    if (meshRenderer) meshRenderer->SetEnabled(false);
}

void MouseOverInteractiveObject::OnFrame() {
    // The beam's hits of this frame switch it on again.
    DisableOverlay();
}

}  // namespace Quendral::Orvane
