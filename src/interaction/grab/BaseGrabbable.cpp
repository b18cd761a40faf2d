/*
 * Keeps track of which controller holds an object and tells listeners when that changes. A grab
 * sets `interactor`, which the release needs and clears, so a second release does nothing. The
 * collider states saved for a grab stay until they are restored.
 */
#include "interaction/grab/BaseGrabbable.h"

namespace Tavorin {

void BaseGrabbable::Describe(Type<BaseGrabbable>& type) {
    type.Base<Interactable>();
    type.Field("grabButton", &BaseGrabbable::grabButton);
    type.Field("OnGrabbedEvent", &BaseGrabbable::OnGrabbedEvent);
    type.Field("OnReleasedEvent", &BaseGrabbable::OnReleasedEvent);
    type.Field("workingPoint", &BaseGrabbable::workingPoint);
    type.Operation("ReleaseFromInteractor", &BaseGrabbable::ReleaseFromInteractor);
}

void BaseGrabbable::OnGrab(TOV_Controller& controller) {
    if (!isInteractable) return;
    interactor = controller;
    isGrabbed = true;
    OnGrabbed.Raise(controller, *this);
    OnGrabbedEvent.Raise();
}

void BaseGrabbable::OnRelease() {
    if (!interactor) return;
    // Kept aside because `interactor` is cleared before the events, so that listeners already find
    // the object free.
    TOV_Controller& controller = *interactor;
    isGrabbed = false;
    isHovered = false;
    interactor = nullptr;
    OnReleased.Raise(controller, *this);
    OnReleasedEvent.Raise();
    OnControllerHoverEnd(controller);
}

void BaseGrabbable::ReleaseFromInteractor() {
    // Goes through the controller so that the hand lets go as well, not just the object.
    if (interactor) interactor->Release();
}

void BaseGrabbable::SaveColliderStatesAndSetTrigger() {
    const auto colliders = connectedRigidbody->GetComponentsInChildren<Collider>(Inactive::Include);
    // Only the first call records states; a second one would save the triggers set below as if
    // they were the original values.
    if (colliderStates.empty()) {
        for (const Ref<Collider>& collider : colliders) colliderStates.push_back({collider, collider->IsTrigger()});
    } else {
        Log::Warning(this,
                     "SaveColliderStates called while already holding SavedColliderStates. This should not happen!");
    }
    for (const Ref<Collider>& collider : colliders) {
        if (!collider.As<MeshCollider>()) collider->SetTrigger(true);
    }
}

void BaseGrabbable::RestoreColliderStates() {
    for (const ColliderStateBeforeGrab& state : colliderStates) state.Restore();
    colliderStates.clear();
}

void BaseGrabbable::ColliderStateBeforeGrab::Restore() const {
    if (collider) collider->SetTrigger(isTrigger);
}

}  // namespace Tavorin
