/*
 * Passes four events of the `BaseGrabbable` on the same object on to scene events, for as long as
 * this component is enabled.
 */
#include "interaction/grab/InteractionEvents.h"

namespace Tavorin {

void InteractionEvents::Describe(Type<InteractionEvents>& type) {
    type.Field("OnGrabbedEvent", &InteractionEvents::OnGrabbedEvent);
    type.Field("OnReleasedEvent", &InteractionEvents::OnReleasedEvent);
    type.Field("OnHoverStartEvent", &InteractionEvents::OnHoverStartEvent);
    type.Field("OnHoverEndEvent", &InteractionEvents::OnHoverEndEvent);
}

// Each handler is registered under `this`, the key by which `OnDisable` finds it again. Without a
// grabbable the method throws before it subscribes to anything.
void InteractionEvents::OnEnable() {
    Log::Warning(this, "This Class is DEPRECATED - please use Events on BaseGrabbable!");
    interactable = GetComponent<BaseGrabbable>();
    if (!interactable) throw Error("InteractionEvents needs a grabbable on its object");
    interactable->OnGrabbed.Subscribe(this, [this] { OnGrabbedEvent.Raise(); });
    interactable->OnReleased.Subscribe(this, [this] { OnReleasedEvent.Raise(); });
    interactable->OnHoverStart.Subscribe(this, [this] { OnHoverStartEvent.Raise(); });
    interactable->OnHoverEnd.Subscribe(this, [this] { OnHoverEndEvent.Raise(); });
}

void InteractionEvents::OnDisable() {
    // Empty if enabling found no grabbable; then there is nothing to undo.
    if (!interactable) return;
    // The handlers capture `this`, so they must not outlive the component.
    interactable->OnGrabbed.UnsubscribeAll(this);
    interactable->OnReleased.UnsubscribeAll(this);
    interactable->OnHoverStart.UnsubscribeAll(this);
    interactable->OnHoverEnd.UnsubscribeAll(this);
}

}  // namespace Tavorin
