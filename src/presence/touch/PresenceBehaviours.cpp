/*
 * Three independent components that update something from tracked poses in each frame: a hand
 * material's alpha from the gap between two hands, a body's pose from the head, and the shared
 * pointer input from an object's ray and a controller's buttons.
 */
#include "presence/touch/PresenceBehaviours.h"

#include "engine/ui/pointer/Sources.h"
#include "engine/xr/Xr.h"

namespace XR::Shared {

void ChangeVisibilityOnDistance::Describe(Type<ChangeVisibilityOnDistance>& type) {
    type.Field("vrHand", &ChangeVisibilityOnDistance::vrHand).Required();
    type.Field("avatarHand", &ChangeVisibilityOnDistance::avatarHand);
    type.Field("minHideDistance", &ChangeVisibilityOnDistance::minHideDistance);
    type.Field("maxVisibleDistance", &ChangeVisibilityOnDistance::maxVisibleDistance);
    type.Operation("Setup", &ChangeVisibilityOnDistance::Setup);
}

// Without a renderer the material is not set here, and UpdateVisibility does nothing while it is
// null.
void ChangeVisibilityOnDistance::Setup() {
    vrHandRenderer = vrHand->GetComponentInChildren<SkinnedMeshRenderer>(Inactive::Include);
    if (vrHandRenderer) fadeMaterialVRHand = vrHandRenderer->OwnMaterial();
}

// With the defaults, 0.325 m gives (0.325 - 0.15) / (0.5 - 0.15) = 0.5. The early return also
// means that equal limits never lead to 0 / 0.
float ChangeVisibilityOnDistance::AlphaAt(float distance) const {
    if (distance <= minHideDistance) return 0;
    return Clamp01((distance - minHideDistance) / (maxVisibleDistance - minHideDistance));
}

void ChangeVisibilityOnDistance::UpdateVisibility() {
    if (!vrHand || !avatarHand || !fadeMaterialVRHand) return;
    currentDistance = Distance(vrHand->Position(), avatarHand->Position());
    fadeMaterialVRHand->SetColor(Color{1, 1, 1, AlphaAt(currentDistance)});
}

}  // namespace XR::Shared

namespace Quendral::Orvane {

void BodyMovement::Describe(Type<BodyMovement>& type) {
    type.Field("headAnchor", &BodyMovement::headAnchor).Required();
    type.Field("neckModel", &BodyMovement::neckModel);
    type.Field("heightOffset", &BodyMovement::heightOffset);
}

void BodyMovement::OnLateFrame() {
    // The neck offset turns with the whole head, pitch and roll included, while heightOffset goes
    // straight down in the world. Under an upright, unscaled head the defaults put the pivot 0.55
    // m below it and 0.1 m behind.
    Owner().SetPosition(headAnchor->TransformPoint(neckModel) + Vec3::down * heightOffset);
    Owner().SetRotation(Quat::Euler(0, Repeat(headAnchor->EulerAngles().y, 360), 0));
}

}  // namespace Quendral::Orvane

namespace Tavorin {

void TavorinCurvedCanvasRay::Describe(Type<TavorinCurvedCanvasRay>& type) {
    type.Field("controller", &TavorinCurvedCanvasRay::controller);
    type.Operation("UpdateController", &TavorinCurvedCanvasRay::UpdateController);
}

void TavorinCurvedCanvasRay::OnEnable() {
    if (!instance()) {
        // The instance that is enabled again finds itself registered, matches neither branch and
        // stays.
        instance() = this;
    } else if (instance().Get() != this) {
        Owner().Destroy();
    }
}

void TavorinCurvedCanvasRay::OnFrame() {
    auto& pointer = Service<ui::PointerInput>();
    pointer.method = Xr::IsActive() ? ui::PointerInput::Method::Ray : ui::PointerInput::Method::Mouse;
    pointer.SetRay({Owner().Position(), Owner().Forward()});
    // With no controller the ray still points, but it never presses.
    pointer.rayPressed = controller && (controller->TriggerPressed() || controller->PrimaryButtonPressed());
}

}  // namespace Tavorin
