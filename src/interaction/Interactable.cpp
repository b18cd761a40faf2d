/*
 * Gives objects that controllers hover over their common behaviour: fields described for scene
 * data, references filled in on creation, and hover changes passed on to listeners.
 */
#include "interaction/Interactable.h"

namespace Tavorin {

void Interactable::Describe(Type<Interactable>& type) {
    type.Field("connectedRigidbody", &Interactable::connectedRigidbody);
    type.Field("interactionPriority", &Interactable::interactionPriority);
    type.Field("grabPriority", &Interactable::interactionPriority);  // Its name in older content.
    type.Field("isInteractable", &Interactable::isInteractable);
    type.Field("audioSource", &Interactable::audioSource);
    type.Field("OnHoverStartEvent", &Interactable::OnHoverStartEvent);
    type.Field("OnHoverEndEvent", &Interactable::OnHoverEndEvent);
}

// An override has to call this, or references that the scene left unset stay empty.
void Interactable::OnCreate() {
    FindIfUnset(audioSource, LookIn::Object);
    FindIfUnset(connectedRigidbody, LookIn::Parents);
}

// Leaves isHovered alone; that flag changes through SetIsHovered.
void Interactable::OnControllerHoverStart(TOV_Controller& controller) {
    OnHoverStart.Raise(controller, *this);
    OnHoverStartEvent.Raise();
}

void Interactable::OnControllerHoverEnd(TOV_Controller& controller) {
    OnHoverEnd.Raise(controller, *this);
    OnHoverEndEvent.Raise();
}

}  // namespace Tavorin
