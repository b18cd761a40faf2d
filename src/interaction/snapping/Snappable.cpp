/*
 * Swaps an item's grab behaviour for as long as a snap field holds it. A snap saves three settings
 * of the `Grabbable` and puts the field's in their place, and the release writes the saved ones
 * back, so the two calls have to come in pairs. In between, the object takes whatever pose it is
 * given, on a peer that may move it. The touched field is tracked apart from the holding one.
 */
#include "interaction/snapping/Snappable.h"

#include "engine/net/NetworkObject.h"
#include "interaction/snapping/SnapField.h"

namespace Tavorin {

void Snappable::Describe(Type<Snappable>& type) {
    // Qualified because inside this class plain `Grabbable` names the method, which hides the
    // type.
    type.Requires<Tavorin::Grabbable>();
    type.Field("identificationTags", &Snappable::identificationTags);
    type.Field("useAttachTransform", &Snappable::useAttachTransform);
    type.Field("OnSnappedEvent", &Snappable::OnSnappedEvent);
    type.Field("OnReleasedEvent", &Snappable::OnReleasedEvent);
    type.Field("OnSnapFieldEnteredEvent", &Snappable::OnSnapFieldEnteredEvent);
    type.Field("OnSnapFieldExitedEvent", &Snappable::OnSnapFieldExitedEvent);
}

void Snappable::OnCreate() {
    networkObject = GetComponent<NetworkObject>();
}

Ref<Grabbable> Snappable::Grabbable() const {
    return FindIfUnset(grabbable, LookIn::Object);
}

void Snappable::OnSnapped(SnapField& field) {
    Tavorin::Grabbable& item = *Grabbable();
    currentSnapField = field;
    // Each exchange saves the old value and sets the new one. A second snap without a release in
    // between would save the field's values as the originals.
    originalPositioningTime = std::exchange(item.attachEaseInTime, field.AttachEaseInTime());
    originalUseDynamicAttachPoint = std::exchange(item.useDynamicAttachPoint, false);
    originalThrowOnDetatch = std::exchange(item.throwOnDetach, false);
    item.GrabSettingsInstantaneous(field.Owner());
    OnSnappedEvent.Raise();
    OnSnappedInteraction.Raise(field, *this);
}

void Snappable::OnReleasedFromSnapfield(SnapField& field) {
    Tavorin::Grabbable& item = *Grabbable();
    item.attachEaseInTime = originalPositioningTime;
    item.useDynamicAttachPoint = originalUseDynamicAttachPoint;
    item.throwOnDetach = originalThrowOnDetatch;
    item.OnReleaseSettingsInstantaneous();
    OnReleasedEvent.Raise();
    OnReleasedInteraction.Raise(field, *this);
    // Cleared last, so listeners of both release events can still read the field from
    // `CurrentSnapField`.
    currentSnapField = nullptr;
}

void Snappable::OnSnapFieldEntered(SnapField& field) {
    currentTouchedSnapfield = field;
    OnSnapFieldEnteredEvent.Raise();
    OnSnapFieldEnteredInteraction.Raise(field, *this);
}

void Snappable::OnSnapFieldExited(SnapField& field) {
    // Fields may overlap: after entering A and then B, leaving A must not clear B.
    if (currentTouchedSnapfield == &field) currentTouchedSnapfield = nullptr;
    OnSnapFieldExitedEvent.Raise();
    OnSnapFieldExitedInteraction.Raise(field, *this);
}

void Snappable::UpdatePositionAndRotation(Vec3 position, Quat rotation) {
    // Without a `NetworkObject` this gate passes, so an object that isn't networked still moves.
    if (networkObject && !networkObject->HasStateAuthority()) return;
    if (HasNetworkAuthorityDelegate && !HasNetworkAuthorityDelegate()) return;
    Grabbable()->InstantaneousSetPositionAndRotation(position, rotation, useAttachTransform);
    Grabbable()->UpdateEaseInTimer();
}

}  // namespace Tavorin
