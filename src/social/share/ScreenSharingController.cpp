/*
 * Runs a screen-sharing panel and limits how many can be placed. The peer that holds state
 * authority over a panel begins sharing when the panel starts: a recorder is made from a template,
 * the emitter menu is shown and the receiver hidden, and cancelling turns this round. Deleting
 * asks first, releases the desktop focus and then despawns the network object. Panels raise
 * OnPanelsChanged when they start and end, and ScreensharingInstanceManager answers by recounting
 * and updating its place button.
 */
#include "social/share/ScreenSharingController.h"

#include "engine/net/NetworkRunner.h"
#include "engine/render/Camera.h"
#include "engine/scene/Search.h"
#include "engine/video/stream/ScreenRecorder.h"
#include "engine/video/stream/Screens.h"
#include "shell/controls/UiFeedback.h"
#include "shell/dialogs/ConfirmDialog.h"
#include "sync/SharedAuthorityExtensions.h"
#include "workspace/drawing/focus/DesktopFocusManager.h"

namespace Orvane {

void ScreenSharingPreviewController::Describe(Type<ScreenSharingPreviewController>& type) {
    type.Field("parent", &ScreenSharingPreviewController::parent);
}

// The panel

void ScreenSharingController::Describe(Type<ScreenSharingController>& type) {
    type.Field("networkObject", &ScreenSharingController::networkObject);
    type.Field("EmitterMenu", &ScreenSharingController::EmitterMenu);
    type.Field("Recorder", &ScreenSharingController::Recorder);
    type.Field("Receiver", &ScreenSharingController::Receiver);
    type.Field("confirmDialog", &ScreenSharingController::confirmDialog);
    type.Field("infoText", &ScreenSharingController::infoText);
    type.Field("startButton", &ScreenSharingController::startButton);
    type.Field("recorderTemplate", &ScreenSharingController::recorderTemplate).Required();
    type.Operation("InitScreenShare", &ScreenSharingController::InitScreenShare);
    type.Operation("CancelScreenShare", &ScreenSharingController::CancelScreenShare);
    type.Operation("OnDeleteButton", &ScreenSharingController::OnDeleteButton);
}

void ScreenSharingController::OnCreate() {
    if (!networkObject) networkObject = GetComponent<NetworkObject>();
    recorderEnabled = Screens::CanCapture();
}

void ScreenSharingController::OnStart() {
    using Quendral::Orvane::ConfirmDialog;
    if (!confirmDialog) confirmDialog = GetComponentInChildren<ConfirmDialog>(Inactive::Include);
    // A panel placed at run time has none of its own; the application's dialog asks instead.
    if (!confirmDialog) confirmDialog = FindFirst<ConfirmDialog>(Inactive::Include);
    // Both are hidden before the authority check below, because InitScreenShare shows the menu
    // again on the peer that shares.
    if (Recorder) Recorder->SetActive(false);
    if (EmitterMenu) EmitterMenu->Owner().SetActive(false);
    const Ref<NetworkRunner> runner = networkObject ? networkObject->Runner() : nullptr;
    if (runner && networkObject->StateAuthority() && networkObject->StateAuthority() == runner->LocalPlayer())
        InitScreenShare();
    if (infoText) infoText->SetActive(!recorderEnabled);
    if (startButton) startButton->SetInteractable(recorderEnabled);
    OnPanelsChanged().Raise();
}

void ScreenSharingController::OnDestroy() {
    OnPanelsChanged().Raise();
}

void ScreenSharingController::InitScreenShare() {
    Log::Info(this, "InitScreenShare");
    // One recorder at a time: a second call changes nothing until CancelScreenShare has cleared
    // madeRecorder.
    if (madeRecorder) return;
    madeRecorder = Instantiate(recorderTemplate, {.parent = &Owner(), .pose = Pose{}});
    // The preview renderer is set before the recorder is activated, so it is in place by the time
    // SetActive runs.
    ShowPreview(*madeRecorder);
    if (EmitterMenu) EmitterMenu->Owner().SetActive(true);
    madeRecorder->SetActive(true);
    if (Receiver) Receiver->SetActive(false);
}

// The search includes inactive objects because the emitter menu may still be hidden when
// InitScreenShare calls this. A renderer already set on the recorder is kept.
void ScreenSharingController::ShowPreview(SceneObject& recorder) {
    const Ref<ScreenRecorder> capture = recorder.GetComponentInChildren<ScreenRecorder>(Inactive::Include);
    const Ref<ScreenSharingPreviewController> preview =
        EmitterMenu ? EmitterMenu->GetComponentInChildren<ScreenSharingPreviewController>(Inactive::Include) : nullptr;
    if (capture && preview && !capture->previewRenderer)
        capture->previewRenderer = preview->GetComponentInChildren<Renderer>(Inactive::Include);
}

void ScreenSharingController::CancelScreenShare() {
    Log::Info(this, "CancelScreenShare");
    if (Recorder) Recorder->SetActive(false);
    // Only ending the recorder ends the capture and tells the others that the stream is over.
    if (madeRecorder) madeRecorder->Destroy();
    // Cleared so that InitScreenShare can make a new recorder.
    madeRecorder = nullptr;
    if (EmitterMenu) EmitterMenu->Owner().SetActive(false);
    if (Receiver) Receiver->SetActive(true);
}

// The dialog asks in German whether the screen share should really be deleted, with No and Yes. It
// may be the application's shared one and outlive this panel, so the callback holds a Ref and
// tests it before use.
void ScreenSharingController::OnDeleteButton() {
    if (!confirmDialog) return;
    const Ref<ScreenSharingController> self = this;
    confirmDialog->OpenObjectConfirmDialog(
        "Bildschirmübertragung wirklich löschen?", "Nein", "Ja",
        [self] {
            if (self) self->DestroySetup();
        },
        {}, false, " ", false);
}

Task<> ScreenSharingController::DestroySetup() {
    using namespace Quendral::Orvane;
    // The desktop view must not stay with a surface that is about to go.
    const Ref<ScreenSharingFocusManager> focus = GetComponentInChildren<ScreenSharingFocusManager>(Inactive::Include);
    if (focus && focus->isFocusActive && focus->focusManager) focus->focusManager->DisableFocus();
    // Any of its surfaces may hold the view, not only the first.
    for (const Ref<DesktopFocus>& surface : GetComponentsInChildren<DesktopFocus>(Inactive::Include))
        if (surface->HasFocus() && surface->focusManager) surface->focusManager->DisableFocus();
    // After the wait only this local is used, not a member, since the panel may be destroyed in
    // the meantime.
    const Ref<NetworkObject> object = networkObject;
    co_await WaitForStateAuthority(object);
    // The end of the wait is not taken as proof: the object must still exist and this peer must
    // hold authority before it despawns anything.
    if (!object || !object->HasStateAuthority()) co_return;
    if (const Ref<NetworkRunner> runner = object->Runner()) runner->Despawn(object);
}

// The place button

void ScreensharingInstanceManager::Describe(Type<ScreensharingInstanceManager>& type) {
    type.Field("maxInstancesAllowed", &ScreensharingInstanceManager::maxInstancesAllowed);
    type.Field("button", &ScreensharingInstanceManager::button);
    type.Field("notification", &ScreensharingInstanceManager::notification);
    type.Field("panelPrefab", &ScreensharingInstanceManager::panelPrefab);
    type.Field("placeDistance", &ScreensharingInstanceManager::placeDistance);
    type.Field("eyeHeight", &ScreensharingInstanceManager::eyeHeight);
    type.Operation("UpdateInstances", &ScreensharingInstanceManager::UpdateInstances);
    type.Operation("Place", &ScreensharingInstanceManager::Place);
}

void ScreensharingInstanceManager::OnCreate() {
    // A button that stays in view would otherwise keep the count of when it appeared.
    ScreenSharingController::OnPanelsChanged().Subscribe(this, [this] {
        // A hidden button needs no routine, as OnEnable recounts when it is shown again.
        if (Owner().ActiveInHierarchy()) recount = StartRoutine(RecountLater());
    });
}

void ScreensharingInstanceManager::OnEnable() {
    UpdateInstances();
}

Routine ScreensharingInstanceManager::RecountLater() {
    co_await NextFrame();  // A panel that ends is counted until its object is gone.
    UpdateInstances();
}

void ScreensharingInstanceManager::UpdateInstances() {
    instances = FindAll<ScreenSharingController>();
    // With maxInstancesAllowed at 2, the second panel already disables the button and shows the
    // notification.
    const bool full = instances.size() >= maxInstancesAllowed;
    if (button) button->SetInteractable(!full);
    if (notification) notification->SetActive(full);
}

void ScreensharingInstanceManager::Place() {
    // Counted afresh, because the number may have changed since the button was last updated.
    UpdateInstances();
    if (instances.size() >= maxInstancesAllowed || !panelPrefab) return;
    const Ref<Camera> eye = Camera::Main();
    Vec3 ahead = eye ? eye->Owner().Forward() : Vec3::forward;
    // Only the horizontal direction counts. Looking 60 degrees up leaves a flat length of 0.5,
    // which is normalised to 1, so the panel keeps its full placeDistance. Looking straight up or
    // down leaves almost nothing to normalise, and the world's forward is used instead.
    ahead.y = 0;
    ahead = ahead.Length() > 1e-3f ? ahead.Normalized() : Vec3::forward;
    // Without a camera the eyes are taken to be at 1.6; with eyeHeight also 1.6, the panel's y
    // becomes 0.
    const Vec3 from = eye ? eye->Owner().Position() : Vec3{0, 1.6f, 0};
    // The panel stands on the floor below the eyes, its screen at their height.
    const Pose pose{.position = from + ahead * placeDistance + Vec3::down * eyeHeight, .rotation = Quat::Look(ahead)};
    const Ref<NetworkRunner> runner = FindFirst<NetworkRunner>(Inactive::Include);
    // The panel is spawned through the runner, so without a running session nothing is placed and
    // only a warning is logged.
    if (runner && runner->IsRunning()) {
        runner->Spawn(panelPrefab, {.pose = pose});
    } else {
        Log::Warning(this, "A screen can only be shared in a session");
    }
}

}  // namespace Orvane
