#include "workspace/drawing/focus/DesktopFocusManager.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Search.h"
#include "rooms/Collaborators.h"

namespace Quendral::Orvane {
namespace {

void BindIfUnbound(InputAction& action, std::string_view key) {
    if (!action.HasBindings()) action.Bind(fmt::format("<Keyboard>/{}", key));
}

float TanHalf(float degrees) {
    return std::tan(degrees * 0.5f * std::numbers::pi_v<float> / 180);
}

}  // namespace

void DesktopFocus::Describe(Type<DesktopFocus>& type) {
    type.Field("focusManager", &DesktopFocus::focusManager);
    type.Field("_associatedCanvas", &DesktopFocus::_associatedCanvas);
    type.Field("_cameraAnchor", &DesktopFocus::_cameraAnchor);
    type.Field("resizeTarget", &DesktopFocus::resizeTarget);
    type.Field("hideRenderers", &DesktopFocus::hideRenderers);
    type.Field("closeOnClick", &DesktopFocus::closeOnClick);
    type.Field("nextFocus", &DesktopFocus::nextFocus);
    type.Field("previousFocus", &DesktopFocus::previousFocus);
    type.Operation("ActivateFocus", &DesktopFocus::ActivateFocus);
    type.Operation("DeactivateFocus", &DesktopFocus::DeactivateFocus);
    type.Operation("ToggleFocus", &DesktopFocus::ToggleFocus);
}

void DesktopFocus::OnCreate() {
    if (!focusManager) focusManager = FindFirst<DesktopFocusManager>(Inactive::Include);
    if (!_cameraAnchor) Log::Error(this, "Missing cameraAnchor");
    renderers = GetComponentsInChildren<Renderer>(Inactive::Include);
}

void DesktopFocus::ActivateFocus() {
    if (focusManager) focusManager->GiveFocus(this);
}

void DesktopFocus::DeactivateFocus() {
    if (focusManager) focusManager->RemoveFocus(this);
}

void DesktopFocus::ToggleFocus() {
    hasFocus ? DeactivateFocus() : ActivateFocus();
}

float DesktopFocus::FittedHeight(Vec3 targetScale, float aspect) {
    return std::max(targetScale.y, targetScale.x / aspect);
}

void DesktopFocus::FocusChanged(bool focused) {
    hasFocus = focused;
    if (hideRenderers)
        for (const Ref<Renderer>& renderer : renderers)
            if (renderer) renderer->SetEnabled(!focused);
    const Ref<Camera> camera = focusManager ? focusManager->DesktopCamera() : nullptr;
    if (!focused || !resizeTarget || !_cameraAnchor || !camera) return;
    const Vec3 scale = resizeTarget->WorldScale();
    const float tangent = TanHalf(camera->fieldOfView);
    Log::Info(this, "Frustum: {} {} {}", camera->fieldOfView, scale.y, tangent);
    const float height = FittedHeight(scale, camera->Aspect());
    if (height != scale.y) Log::Info(this, "Frustum: {} -> {}", scale.y, height);
    Vec3 local = _cameraAnchor->LocalPosition();
    local.z = -0.5f * height / tangent;
    _cameraAnchor->SetLocalPosition(local);
}

void DesktopFocus::OnFrame() {
    if (hasFocus && closeOnClick && focusManager && focusManager->mouseController &&
        focusManager->mouseController->TriggerPressed())
        DeactivateFocus();
}

void DesktopFocusManager::Describe(Type<DesktopFocusManager>& type) {
    type.Field("focusCamera", &DesktopFocusManager::focusCamera);
    type.Field("desktopCamera", &DesktopFocusManager::desktopCamera);
    type.Field("closeAction", &DesktopFocusManager::closeAction);
    type.Field("nextAction", &DesktopFocusManager::nextAction);
    type.Field("prevAction", &DesktopFocusManager::prevAction);
    type.Field("desktopControls", &DesktopFocusManager::desktopControls);
    type.Field("mouseController", &DesktopFocusManager::mouseController);
    type.Operation("DisableFocus", &DesktopFocusManager::DisableFocus);
}

void DesktopFocusManager::OnCreate() {
    if (!focusCamera) {
        Log::Error(this, "Missing focusCamera");
    } else {
        initialFocusCameraParent = focusCamera->Owner().Parent();
        focusCamera->Owner().SetActive(false);
    }
}

void DesktopFocusManager::OnStart() {
    if (!mouseController) mouseController = FindFirst<Tavorin::TOV_Mouse_Controller>(Inactive::Include);
    BindIfUnbound(closeAction, "escape");
    BindIfUnbound(nextAction, "rightArrow");
    BindIfUnbound(prevAction, "leftArrow");
    closeAction.Enable();
    nextAction.Enable();
    prevAction.Enable();
}

void DesktopFocusManager::GiveFocus(Ref<DesktopFocus> target) {
    if (!desktopCamera || !focusCamera || !target) return;
    // The welcome floats in front of the user and above everything else, so it would take the pointer from the
    // surface; whoever turns to a surface has read enough of it.
    if (const Ref<IFirstTimeHelp> help = FindFirst<IFirstTimeHelp>()) help->Close();
    RemoveCurrentFocus();
    currentFocus = target;
    desktopCamera->Owner().SetActive(false);
    if (mouseController) mouseController->screenPointToRayCamera = focusCamera;
    focusCamera->Owner().SetActive(true);
    if (const Ref<SceneObject> anchor = target->CameraAnchor()) {
        focusCamera->Owner().SetParent(anchor, Keep::LocalPose);
        focusCamera->Owner().SetLocalPose({Vec3{}, Quat::identity});
    }
    for (const Ref<ui::Canvas>& canvas : target->AssociatedCanvas()) {
        if (!canvas) continue;
        if (std::ranges::find(originalEventCameras, canvas, &std::pair<Ref<ui::Canvas>, Ref<Camera>>::first) ==
            originalEventCameras.end())
            originalEventCameras.emplace_back(canvas, canvas->eventCamera);
        canvas->eventCamera = focusCamera;
        canvas->Owner().SetActive(true);
    }
    controlsSwitch.Stop();
    controlsSwitch = StartRoutine(SwitchControlsLater(false));
    target->FocusChanged(true);
}

void DesktopFocusManager::DisableFocus() {
    if (!desktopCamera) return;
    RemoveCurrentFocus();
    desktopCamera->Owner().SetActive(true);
    if (focusCamera) {
        focusCamera->Owner().SetActive(false);
        focusCamera->Owner().SetParent(initialFocusCameraParent, Keep::LocalPose);
    }
    controlsSwitch.Stop();
    controlsSwitch = StartRoutine(SwitchControlsLater(true));
}

void DesktopFocusManager::RemoveFocus(Ref<DesktopFocus> target) {
    if (target && target == currentFocus) DisableFocus();
}

void DesktopFocusManager::RemoveCurrentFocus() {
    const Ref<DesktopFocus> focus = std::exchange(currentFocus, nullptr);
    if (!focus) return;
    for (const Ref<ui::Canvas>& canvas : focus->AssociatedCanvas()) {
        if (!canvas) continue;
        const auto original =
            std::ranges::find(originalEventCameras, canvas, &std::pair<Ref<ui::Canvas>, Ref<Camera>>::first);
        if (original != originalEventCameras.end()) canvas->eventCamera = original->second;
        canvas->Owner().SetActive(false);
    }
    if (mouseController) mouseController->screenPointToRayCamera = desktopCamera;
    focus->FocusChanged(false);
}

Routine DesktopFocusManager::SwitchControlsLater(bool activate) {
    co_await NextFrame();
    ActivateDesktopControls(activate);
}

void DesktopFocusManager::ActivateDesktopControls(bool activate) {
    for (const Ref<Component>& control : desktopControls)
        if (control) control->SetEnabled(activate);
}

void DesktopFocusManager::OnFrame() {
    if (!currentFocus) return;
    if (closeAction.Down()) {
        DisableFocus();
    } else if (nextAction.Down()) {
        if (const Ref<DesktopFocus> next = currentFocus->NextFocus()) GiveFocus(next);
    } else if (prevAction.Down()) {
        if (const Ref<DesktopFocus> previous = currentFocus->PreviousFocus()) GiveFocus(previous);
    }
}

void FocusManager::Describe(Type<FocusManager>& type) {
    type.Field("interactable", &FocusManager::interactable);
    type.Field("focusManager", &FocusManager::focusManager);
    type.Operation("ActivateFocus", &FocusManager::ActivateFocus);
    type.Operation("ResetFocus", &FocusManager::ResetFocus);
}

void FocusManager::OnCreate() {
    if (!focusManager) focusManager = FindFirst<DesktopFocusManager>(Inactive::Include);
}

void ScreenSharingFocusManager::Describe(Type<ScreenSharingFocusManager>& type) {
    type.Base<FocusManager>();
}

void ScreenSharingFocusManager::OnCreate() {
    FocusManager::OnCreate();
    if (!interactable) interactable = GetComponent<Tavorin::Interactable>();
}

}  // namespace Quendral::Orvane
