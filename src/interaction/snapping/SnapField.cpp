/*
 * Tracks one item through touching, snapped and clearing, driven by trigger contacts, grab and
 * release events and direct calls. A contact makes an item the touching one, and SnapObject turns
 * that into the snapped one, at once or when it is let go. Releasing makes it the touching item
 * again and starts a routine that counts physics steps without contact and then ends the touch.
 * The event subscriptions must match this state, which is why they are removed before the
 * reference to the item is replaced or cleared.
 */
#include "interaction/snapping/SnapField.h"

#include "engine/core/Text.h"

namespace Tavorin {

namespace {

constexpr float clearanceTime = 0.1f;

void SetTouchable(Snappable& item, bool touchable) {
    item.Grabbable()->SetEnabled(touchable);
    // Covers the colliders on the item's own object, not those on its children.
    for (const Ref<Collider>& collider : item.GetComponents<Collider>()) collider->SetEnabled(touchable);
}

std::vector<Shared<IdentificationTag>> TagsOf(const Snappable& item) {
    // Tags listed on the item itself take precedence; an Identification component counts only when
    // that list is empty.
    if (!item.GetIdentificationTags().empty()) return item.GetIdentificationTags();
    const auto identification = item.GetComponentInChildren<Identification>();
    if (identification && identification->ID) return {identification->ID};
    return {};
}

}  // namespace

void SnapField::Describe(Type<SnapField>& type) {
    type.Field("layerMask", &SnapField::layerMask);
    type.Field("snapOnContact", &SnapField::snapOnContact);
    type.Field("attachEaseInTime", &SnapField::attachEaseInTime);
    type.Field("itemsThatFit", &SnapField::itemsThatFit);
    type.Field("idsThatFit", &SnapField::idsThatFit);
    type.Field("HoloObject", &SnapField::HoloObject);
    type.Field("showHoloWhenUnlocked", &SnapField::showHoloWhenUnlocked);
    type.Field("OnSnapFieldEnterEvent", &SnapField::OnSnapFieldEnterEvent);
    type.Field("OnSnapFieldExitEvent", &SnapField::OnSnapFieldExitEvent);
    type.Field("OnItemPlaced", &SnapField::OnItemPlaced);
    type.Field("OnItemRemoved", &SnapField::OnItemRemoved);
    type.Field("OnItemPositioned", &SnapField::OnItemPositioned);
    type.Field("isLocked", &SnapField::isLocked);
    type.Field("lockOnSnap", &SnapField::lockOnSnap);
    type.Operation("SetIsLocked", &SnapField::SetIsLocked);
    type.Operation("ExtSnapObject", &SnapField::ExtSnapObject);
    type.Operation("ExtReleaseObject", &SnapField::ExtReleaseObject);
    type.Operation("YEET", &SnapField::YEET);
    type.Operation("ShowHolo", +[](SnapField& self, bool value) { self.ShowHolo(value); });
}

void SnapField::OnCreate() {
    if (!layerMask) layerMask = InteractableLayers();
}

void SnapField::OnFrame() {
    // The field's pose is passed on every frame, so a held item also follows a field that moves.
    if (snappedObject) snappedObject->UpdatePositionAndRotation(Owner().Position(), Owner().Rotation());
}

bool SnapField::IsValidItem(Snappable& otherSnappable) {
    // An item that sits in a field, this one included, is not valid, so a snapped item cannot be
    // taken over by mere contact.
    if (!otherSnappable.IsInteractable() || otherSnappable.CurrentSnapField()) return false;
    if (IsValidItemNetworkDelegate && !IsValidItemNetworkDelegate(otherSnappable)) {
        Log::Info(this, "Not a valid Network Item!");
        return false;
    }
    // Either the exact object or one shared tag is enough. With both lists empty nothing fits.
    return std::ranges::find(itemsThatFit, Ref(&otherSnappable.Owner())) != itemsThatFit.end() ||
           std::ranges::find_first_of(idsThatFit, TagsOf(otherSnappable)) != idsThatFit.end();
}

// Contact

Ref<Snappable> SnapField::SnappableOf(const Collider& collider) const {
    return layerMask.Contains(collider.Owner().GetLayer()) ? collider.GetComponentInParent<Snappable>() : nullptr;
}

void SnapField::OnTriggerEnter(Collider& other) {
    if (waitsForClearance || isLocked || isItemInPlace) return;
    const Ref<Snappable> item = SnappableOf(other);
    if (!item || !IsValidItem(*item)) return;
    if (snapOnContact) {
        TakeAsTouching(*item);
        SnapObject();
    } else if (!touchingSnappable || touchingSnappable == item) {
        if (!touchingSnappable) TakeAsTouching(*item);
        SnapWhenLetGo(true);
        framesSinceLastSnappableCollision = 0;
    }
}

void SnapField::OnTriggerStay(Collider& other) {
    if (!touchingSnappable && !snappedObject) return;
    const Ref<Snappable> item = SnappableOf(other);
    if (item && (item == snappedObject || (item == touchingSnappable && item->CurrentTouchedSnapfield() == this))) {
        // While a collider of the item is still inside, this keeps the count near zero, so an item
        // with several colliders counts as gone only after the last one has left.
        framesSinceLastSnappableCollision = 0;
    }
}

void SnapField::OnTriggerExit(Collider& other) {
    const Ref<Snappable> item = SnappableOf(other);
    if (!item || isItemInPlace || !IsValidItem(*item)) return;
    framesSinceLastSnappableCollision = 0;
    RestartClearance();
}

void SnapField::TakeAsTouching(Snappable& snappable) {
    const Ref<SnapField> previous = snappable.CurrentTouchedSnapfield();
    // An item can touch two neighbouring fields at once. The field entered last gets it, and the
    // earlier one gives it up, so that letting go snaps it in one place.
    if (previous && previous != this && previous->touchingSnappable == &snappable) previous->ClearTouchingSnappable();
    touchingSnappable = snappable;
    snappable.OnSnapFieldEntered(*this);
    OnSnapFieldEnterEvent.Raise();
}

void SnapField::ClearTouchingSnappable() {
    Log::Info(this, "ClearTouchingSnappable: {}", touchingSnappable->Name());
    // Has to come before the reference is cleared, because the event is reached through
    // touchingSnappable. The caller makes sure that there is a touching item.
    SnapWhenLetGo(false);
    touchingSnappable = nullptr;
    RestartClearance();
}

void SnapField::SnapWhenLetGo(bool snap) {
    if (!touchingSnappable) return;
    SceneEvent<>& released = touchingSnappable->Grabbable()->OnReleasedEvent;
    // Removing first keeps it to one subscription, however often this is called with true.
    released.Unsubscribe(this, &SnapField::SnapObject);
    if (snap) released.Subscribe(this, &SnapField::SnapObject);
}

void SnapField::RestartClearance() {
    StopAllRoutines();
    // On an inactive object no routine is started, so waitsForClearance may stay set; OnEnable
    // resets it.
    if (Owner().ActiveInHierarchy()) StartRoutine(SnapfieldExitCooldownRoutine());
}

Routine SnapField::SnapfieldExitCooldownRoutine() {
    if (showHoloWhenUnlocked && !isLocked) ShowHolo(true);
    // An item pulled out of the field and let go before it is clear snaps back in, even though new
    // contacts are ignored during the wait.
    if (!isItemInPlace && !isLocked) SnapWhenLetGo(true);
    // Contact keeps resetting the count.
    while (static_cast<float>(framesSinceLastSnappableCollision) < clearanceTime / Time::PhysicsStep()) {
        // With a physics step of 0.02 s, the 0.1 s of clearance come to about five steps without
        // contact.
        co_await NextPhysicsStep();
        ++framesSinceLastSnappableCollision;
    }
    if (touchingSnappable && !isItemInPlace) EndTouch();
    if (snappedObject) {
        Log::Info(this, "I lost my Snappable!");
        Log::Info(this, "SnapfieldExitCooldownRoutine triggered ReleaseObject");
        ReleaseObject();
    }
    StopAllRoutines();
    waitsForClearance = false;
}

void SnapField::EndTouch() {
    // The item is told while the field still refers to it, whereas listeners to the exit event
    // find both references already cleared.
    Guarded(this, [this] { touchingSnappable->OnSnapFieldExited(*this); });
    SnapWhenLetGo(false);
    touchingSnappable = snappedObject = nullptr;
    Guarded(this, [this] { OnSnapFieldExitEvent.Raise(); });
}

// Snapping and releasing

void SnapField::SnapObject() {
    if (!touchingSnappable || touchingSnappable == snappedObject) return;
    Snappable& item = *touchingSnappable;
    Grabbable& grabbable = *item.Grabbable();
    // Ends a clearance wait that is under way, which would otherwise drop the item shortly after
    // it was snapped.
    StopAllRoutines();
    snappedObject = item;
    isItemInPlace = true;
    waitsForClearance = false;

    // Done before the item is taken from the hand, so that this release does not call SnapObject a
    // second time.
    SnapWhenLetGo(false);
    grabbable.OnGrabbedEvent.Subscribe(this, &SnapField::ReleaseObject);
    grabbable.ReleaseFromInteractor();
    grabbable.OnFinalPositionReachedEvent.Subscribe(this, &SnapField::FinalPositionReached);
    // The item learns of its field before the lock is set, since SetIsLocked acts on the item only
    // if its CurrentSnapField is this field.
    item.OnSnapped(*this);
    if (lockOnSnap) SetIsLocked(true);
    ShowHolo(false);
    OnItemPlaced.Raise();
}

void SnapField::FinalPositionReached() {
    if (snappedObject) {
        // The subscription serves one snap, and the next one adds it again.
        snappedObject->Grabbable()->OnFinalPositionReachedEvent.Unsubscribe(this, &SnapField::FinalPositionReached);
    }
    OnItemPositioned.Raise();
}

void SnapField::SnapObjectRemote(Snappable& snappable) {
    if (snappedObject == &snappable) {
        Log::Warning(this, "Object is already snapped!");
        return;
    }
    if (snappedObject) {
        Log::Warning(this, "There is already an object in this Snapfield - replacing it!");
        // The release starts a clearance wait, but the snap that follows ends it at once, so the
        // replacement does not have to wait.
        ReleaseObject();
    }
    SnapFromAfar(snappable);
}

void SnapField::ExtSnapObject(Snappable& snappable) {
    Log::Info(this, "Snapfield.ExtSnapObject({})", snappable.Name());
    if (snappedObject) {
        Log::Error(this, "There is already a snapped object in this Snapfield!");
        return;
    }
    SnapFromAfar(snappable);
}

void SnapField::SnapFromAfar(Snappable& snappable) {
    // No other field may keep the object, or take it as it leaves the hand.
    if (const Ref<SnapField> holder = snappable.CurrentSnapField(); holder && holder->snappedObject == &snappable) {
        holder->ReleaseObject();
        holder->SnapWhenLetGo(false);
    }
    const Ref<SnapField> touched = snappable.CurrentTouchedSnapfield();
    if (touched && touched->touchingSnappable == &snappable) touched->SnapWhenLetGo(false);
    // Detaches the item touched so far. Once touchingSnappable is overwritten its event is out of
    // reach, and letting go of that item would still trigger this field.
    SnapWhenLetGo(false);
    touchingSnappable = snappable;
    SnapObject();
}

void SnapField::ReleaseObject() {
    Log::Info(this, "Snapfield.ReleaseObject({})", snappedObject ? snappedObject->Name() : "");
    if (const Ref<Snappable> item = snappedObject) {
        item->OnReleasedFromSnapfield(*this);
        item->Grabbable()->OnGrabbedEvent.Unsubscribe(this, &SnapField::ReleaseObject);
        item->Grabbable()->OnFinalPositionReachedEvent.Unsubscribe(this, &SnapField::FinalPositionReached);
        // Letting go inside the field can then snap it again, and the clearance routine knows
        // whose touch to end.
        touchingSnappable = item;
        // The item has already been told that it left, so SetIsLocked may no longer treat it as
        // its own; its grabbing and colliders are restored here.
        if (isLocked) SetTouchable(*item, true);
        if (lockOnSnap) SetIsLocked(false);
        framesSinceLastSnappableCollision = 0;
        // Listeners can still read the item from snappedObject, which is cleared right after.
        OnItemRemoved.Raise();
        snappedObject = nullptr;
    }
    isItemInPlace = false;
    waitsForClearance = true;
    RestartClearance();
}

void SnapField::ExtReleaseObject() {
    Log::Info(this, "Snapfield.ExtReleaseObject()");
    // An empty field is left alone, as ReleaseObject would start a clearance wait even without an
    // item.
    if (snappedObject) ReleaseObject();
}

void SnapField::YEET() {
    Log::Info(this, "Snapfield.YEET() ");
    if (!snappedObject) return;
    // Fetched before the release, which clears snappedObject.
    const Ref<RigidBody> body = snappedObject->GetComponent<RigidBody>();
    ReleaseObject();
    if (!body) return;
    body->SetKinematic(false);
    body->SetUsesGravity(true);
    // A velocity change does not depend on mass: light and heavy items both gain 1 m/s.
    body->AddForce(-body->Owner().Up(), Push::VelocityChange);
}

void SnapField::SetIsLocked(bool value) {
    isLocked = value;
    // A listener to a release may lock the field while it still names the object that has left.
    if (snappedObject && snappedObject->CurrentSnapField() == this) SetTouchable(*snappedObject, !value);
    // With its own collider off, a locked field gets no new trigger contacts.
    if (const auto collider = GetComponent<Collider>()) collider->SetEnabled(!value);
    if (showHoloWhenUnlocked) ShowHolo(!value && !snappedObject);
}

void SnapField::ShowHolo(bool value, bool force) {
    // Hiding is never refused, and force matters just when an item is snapped.
    if (value && snappedObject && !force) {
        Log::Info(this, "Won't activate Holo for {} because we have a snapped object.", Name());
    } else if (HoloObject) {
        HoloObject->SetActive(value);
        Log::Info(this, "Holo set to {} for {}", ToText(value), Name());
    }
}

}  // namespace Tavorin
