/*
 * Lets a held object be deleted in three ways: by holding the primary button of an XR controller,
 * by the delete hotkey during a mouse grab, or at once when a mouse grab erases a drawing.
 * OnGrabbed picks the way and remembers the controller in interactor, and OnReleased undoes it.
 * The button and the eraser go through DeleteTimer, the hotkey does not, and they meet in
 * ReleaseAndForward. The object is not destroyed here: that is left to whoever listens to
 * OnForwardDelete.
 */
#include "workspace/objects/Deletable.h"

#include "engine/core/time/Time.h"
#include "engine/scene/Search.h"
#include "interaction/controllers/TOV_Mouse_Controller.h"
#include "interaction/controllers/TOV_XR_Controller.h"
#include "shell/input/HotkeyManager.h"
#include "workspace/objects/Collaborators.h"

namespace Orvane {

void DeleteHandler::Describe(Type<DeleteHandler>& type) {
    type.Field("Canvas", &DeleteHandler::Canvas);
    type.Field("progressCircle", &DeleteHandler::progressCircle);
    type.Field("followsHolder", &DeleteHandler::followsHolder);
}

// A handler of the controller's own wins. Otherwise the first one marked followsHolder is moved
// under this controller, keeping its local pose, so a single handler can serve several controllers
// in turn. With none found the deletion still runs, just without a display.
Ref<DeleteHandler> DeleteHandler::For(Tavorin::TOV_Controller& controller) {
    for (const Ref<DeleteHandler>& own : controller.Owner().GetComponentsInChildren<DeleteHandler>(Inactive::Include))
        if (!own->followsHolder) return own;
    for (const Ref<DeleteHandler>& handler : FindAll<DeleteHandler>(Inactive::Include)) {
        if (!handler->followsHolder) continue;
        handler->Owner().SetParent(&controller.Owner(), Keep::LocalPose);
        return handler;
    }
    return nullptr;
}

void Deletable::Describe(Type<Deletable>& type) {
    type.Field("deleteTimer", &Deletable::deleteTimer);
    type.Operation("MouseDelete", &Deletable::MouseDelete);
}

void Deletable::OnCreate() {
    // Kept because erasing a drawing sets deleteTimer to 0, and DeleteTimer puts this value back
    // at its end.
    defaultDeleteTimer = deleteTimer;
    grabbable = GetComponent<Tavorin::BaseGrabbable>();
}

void Deletable::OnEnable() {
    if (!grabbable) return;
    grabbable->OnGrabbed.Subscribe(this, &Deletable::OnGrabbed);
    grabbable->OnReleased.Subscribe(this, &Deletable::OnReleased);
}

void Deletable::OnDisable() {
    if (!grabbable) return;
    grabbable->OnGrabbed.Unsubscribe(this, &Deletable::OnGrabbed);
    grabbable->OnReleased.Unsubscribe(this, &Deletable::OnReleased);
}

void Deletable::OnGrabbed(Tavorin::TOV_Controller& controller, Tavorin::Interactable&) {
    interactor = controller;
    if (dynamic_cast<Tavorin::TOV_XR_Controller*>(&controller)) {
        controller.OnPrimaryButtonDown.Subscribe(this, &Deletable::HandleDeleteTimer);
    } else if (dynamic_cast<Tavorin::TOV_Mouse_Controller*>(&controller)) {
        const Ref<IDrawing> drawing = GetComponent<IDrawing>();
        if (drawing && drawing->IsErasedByMouseGrab()) {
            // A zero makes DeleteTimer skip its loop, so the drawing goes without any holding.
            deleteTimer = 0;
            HandleDeleteTimer();
        } else if (const Ref<HotkeyManager> hotkeys = HotkeyManager::Instance()) {
            hotkeys->OnDeleteHotkeyDown.Subscribe(this, &Deletable::MouseDelete);
        }
    }
}

void Deletable::OnReleased(Tavorin::TOV_Controller& controller, Tavorin::Interactable&) {
    // Both subscriptions are dropped whichever way the grab had chosen, so the controller's type
    // need not be checked again.
    controller.OnPrimaryButtonDown.Unsubscribe(this, &Deletable::HandleDeleteTimer);
    if (const Ref<HotkeyManager> hotkeys = HotkeyManager::Instance())
        hotkeys->OnDeleteHotkeyDown.Unsubscribe(this, &Deletable::MouseDelete);
    // A stopped routine does not reach its own reset, so the canvas, the circle and the active
    // flag are put back here.
    if (hold) {
        hold.Stop();
        ResetDeleteTimer();
    }
    interactor = nullptr;
}

void Deletable::HandleDeleteTimer() {
    // The flag keeps a second press from starting another countdown beside the running one.
    if (IsHeld() && !deleteTimerActive) hold = StartRoutine(DeleteTimer());
}

bool Deletable::IsButtonHeld() const {
    if (!interactor) return false;
    if (dynamic_cast<const Tavorin::TOV_XR_Controller*>(interactor.Get())) return interactor->PrimaryButtonPressed();
    // For controllers other than XR ones the grip counts as the button, so the countdown lasts as
    // long as the grab does. Without an interactor the answer is false, which cancels a countdown.
    return interactor->GripPressed();
}

Routine Deletable::DeleteTimer() {
    deleteHandler = interactor ? DeleteHandler::For(*interactor) : nullptr;
    if (deleteHandler && deleteHandler->Canvas) deleteHandler->Canvas->SetActive(true);
    deleteTimerActive = true;
    float elapsed = 0;
    while (elapsed < deleteTimer) {
        // Checked before each frame's wait, so letting go early hides the display and leaves the
        // object alone.
        if (!IsButtonHeld()) {
            ResetDeleteTimer();
            co_return;
        }
        co_await NextFrame();
        elapsed += Time::Delta();
        // With a deleteTimer of 2, half a second fills a quarter of the circle. The cap is for the
        // last frame, which usually overshoots the time.
        if (deleteHandler && deleteHandler->progressCircle)
            deleteHandler->progressCircle->fillAmount = std::min(elapsed / deleteTimer, 1.f);
    }
    ResetDeleteTimer();
    ReleaseAndForward();
    deleteTimer = defaultDeleteTimer;
}

void Deletable::ResetDeleteTimer() {
    if (deleteHandler) {
        if (deleteHandler->Canvas) deleteHandler->Canvas->SetActive(false);
        if (deleteHandler->progressCircle) deleteHandler->progressCircle->fillAmount = 0;
    }
    deleteTimerActive = false;
}

void Deletable::MouseDelete() {
    // The hotkey deletes without a countdown.
    if (IsHeld()) ReleaseAndForward();
}

void Deletable::ReleaseAndForward() {
    // The release needs interactor, so it comes before the reference is dropped. Listeners are
    // told last, when this component no longer refers to a controller.
    if (interactor) interactor->Release();
    ForgetInteractor();
    OnForwardDelete.Raise();
}

void Deletable::ForgetInteractor() {
    // Also unsubscribed here, so that the hotkey is let go whether or not the release above led to
    // OnReleased.
    if (const Ref<HotkeyManager> hotkeys = HotkeyManager::Instance())
        hotkeys->OnDeleteHotkeyDown.Unsubscribe(this, &Deletable::MouseDelete);
    interactor = nullptr;
}

}  // namespace Orvane
