/*
 * Catches a fitting grabbable in its trigger, moves it to the socket's pose, and keeps it there
 * until it is grabbed again. An object is first a mere candidate in snappedObject; isItemInPlace
 * marks it as held, and holdInPlace marks the peer that pins its pose each frame. After a release
 * the object is remembered, with justReleased set, until it has been clear of the trigger for some
 * physics steps, so it is not caught again at once. SharedSocket carries the held object's id to
 * the other peers, which follow through OnRemoteSnap and OnRemoteRelease.
 */
#include "sync/sockets/NetworkSnapField.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Search.h"
#include "interaction/snapping/SnapField.h"
#include "interaction/snapping/Snappable.h"
#include "sync/SharedAuthorityExtensions.h"

namespace Orvane::Demo {

using Tavorin::Grabbable;

void NetworkSnapField::Describe(Type<NetworkSnapField>& type) {
    using Self = NetworkSnapField;
    type.Base<SharedSocket>();
    type.Field("snapOnContact", &Self::snapOnContact);
    type.Field("positioningDuration", &Self::positioningDuration).Unit("s");
    type.Field("itemsThatFit", &Self::itemsThatFit);
    type.Field("idsThatFit", &Self::idsThatFit);
    type.Field("snapObjectFromOtherSnapField", &Self::snapObjectFromOtherSnapField);
    type.Field("OnItemPlaced", &Self::OnItemPlaced);
    type.Field("OnItemRemoved", &Self::OnItemRemoved);
    type.Field("OnItemEntersVicinity", &Self::OnItemEntersVicinity);
    type.Field("OnItemExitsVicinity", &Self::OnItemExitsVicinity);
    type.Field("OnItemPositioned", &Self::OnItemPositioned);
    type.Operation("ExtSnapObject", &Self::ExtSnapObject);
    type.Operation("ExtFinalReleaseObject", &Self::ExtFinalReleaseObject);
    type.Operation("EnableSnapField", &Self::EnableSnapField);
    type.Operation("EnableGrabbing", &Self::EnableGrabbing);
}

// With both lists empty nothing fits. A networked object must be under this peer's state
// authority, so that of all peers whose trigger it touches only its owner snaps it.
bool NetworkSnapField::IsValidItem(Grabbable& grabbable) const {
    const auto identification = grabbable.GetComponent<Tavorin::Identification>();
    const bool fits = std::ranges::count(itemsThatFit, &grabbable.Owner()) > 0 ||
                      (identification && std::ranges::count(idsThatFit, identification->ID) > 0);
    const auto object = grabbable.GetComponent<NetworkObject>();
    if (!fits || (object && !object->HasStateAuthority())) return false;
    const auto snappable = grabbable.GetComponent<Tavorin::Snappable>();
    return snapObjectFromOtherSnapField || !snappable || !snappable->CurrentSnapField();
}

bool NetworkSnapField::IsCandidate(Collider& other) const {
    return snappedObject && other.GetComponentInParent<Grabbable>() == snappedObject;
}

void NetworkSnapField::OnTriggerEnter(Collider& other) {
    if (isItemInPlace || snappedObject) return;
    const auto grabbable = other.GetComponentInParent<Grabbable>();
    if (!grabbable || !IsValidItem(*grabbable)) return;
    snappedObject = grabbable;
    OnItemEntersVicinity.Raise();
    if (snapOnContact || !grabbable->IsGrabbed()) return SnapObject();
    // Still in a hand: the snap waits for the release, and ForgetOnceClear cancels this
    // subscription if the object leaves first.
    grabbable->OnReleased.Subscribe(this, &NetworkSnapField::SnapObject);
}

// Restarts the count in ForgetOnceClear: a contact at 3 puts it back to 0, so a released object
// that lingers in the trigger is not forgotten.
void NetworkSnapField::OnTriggerStay(Collider& other) {
    if (justReleased && IsCandidate(other)) framesNoStay = 0;
}

void NetworkSnapField::OnTriggerExit(Collider& other) {
    if (!isItemInPlace && IsCandidate(other)) AwaitExit();
}

void NetworkSnapField::AwaitExit() {
    // A second routine would share framesNoStay with the first and set it back.
    if (triggerExitCooldownRoutine.IsRunning() || !Owner().ActiveInHierarchy()) return;
    triggerExitCooldownRoutine = StartRoutine(ForgetOnceClear());
}

Routine NetworkSnapField::ForgetOnceClear() {
    for (framesNoStay = 0; framesNoStay < 5; ++framesNoStay) co_await NextPhysicsStep();
    if (snappedObject) snappedObject->OnReleased.Unsubscribe(this, &NetworkSnapField::SnapObject);
    snappedObject = nullptr;
    justReleased = false;
    OnItemExitsVicinity.Raise();
}

void NetworkSnapField::SnapObject() {
    if (!snappedObject) return;
    // Must come before ReleaseFromInteractor, whose release would otherwise call this method
    // again.
    snappedObject->OnReleased.Unsubscribe(this, &NetworkSnapField::SnapObject);
    snappedObject->ReleaseFromInteractor();
    if (snappedObject->connectedRigidbody) snappedObject->connectedRigidbody->SetKinematic(true);
    // Also ends a pending ForgetOnceClear, which would clear snappedObject while it is being
    // placed.
    StopAllRoutines();
    positioningRoutine = StartRoutine(Position());
    snappedObject->OnGrabbed.Subscribe(this, &NetworkSnapField::ReleaseObject);
    // Has to be set before ShareHeldObject, because HeldObject returns null until then.
    isItemInPlace = true;
    OnItemPlaced.Raise();
    ShareHeldObject();
}

// The blend starts at one half, so the object jumps half way at once and eases in over the rest:
// after 0.15 s of 0.3 s the input is 0.75 and the blend about 0.84. The socket's pose is read each
// frame, so a moving socket is followed. A duration of 0 skips the loop and goes straight to the
// final pose.
Routine NetworkSnapField::Position() {
    const Pose from = snappedObject->Owner().WorldPose();
    for (const double start = Time::Now(); snappedObject && Time::Now() - start < positioningDuration;) {
        const float blend =
            SmoothStep(0, 1, 0.5f + 0.5f * static_cast<float>(Time::Now() - start) / positioningDuration);
        snappedObject->Owner().SetWorldPose(
            {Lerp(from.position, Owner().Position(), blend), Lerp(from.rotation, Owner().Rotation(), blend)});
        co_await NextFrame();
    }
    if (!snappedObject) co_return;
    snappedObject->Owner().SetWorldPose(Owner().WorldPose());
    holdInPlace = true;
    OnItemPositioned.Raise();
}

void NetworkSnapField::OnLateFrame() {
    if (holdInPlace && isItemInPlace && snappedObject) snappedObject->Owner().SetWorldPose(Owner().WorldPose());
}

void NetworkSnapField::ReleaseObject() {
    if (!snappedObject) return Log::Warning(this, "ReleaseObject called, but no object snapped!");
    snappedObject->OnGrabbed.Unsubscribe(this, &NetworkSnapField::ReleaseObject);
    positioningRoutine.Stop();
    isItemInPlace = holdInPlace = false;
    justReleased = true;
    // The object may have left before the news came, and then no exit would ever free the socket.
    AwaitExit();
    // On a peer without the authority the release ends with a request; the authority then runs
    // this method itself, raises OnItemRemoved and clears the shared id.
    if (IsSpawned() && !HasStateAuthority()) return RequestRelease();
    OnItemRemoved.Raise();
    SyncOnItemReleased();
}

void NetworkSnapField::OnRemoteSnap() {
    Log::Info("Object snappedObject reference to {}", snappedNetworkObject->Name());
    if (snappedObject && !justReleased) {
        return Log::Error(this,
                          "We can a remote updated for the SnappedObjectSync - there should not be another object "
                          "being snapped already!");
    }
    // A wait left over from the previous object would otherwise forget the new one.
    triggerExitCooldownRoutine.Stop();
    justReleased = false;
    snappedObject = snappedNetworkObject->GetComponent<Grabbable>();
    isItemInPlace = bool(snappedObject);
    if (snappedObject) snappedObject->OnGrabbed.Subscribe(this, &NetworkSnapField::ReleaseObject);
}

void NetworkSnapField::OnStateAuthorityChanged() {
    Log::Info(this, "State Authority Changed");
    // From here on the new authority pins the object; two peers writing its pose would work
    // against each other.
    if (!HasStateAuthority()) holdInPlace = false;
    if (HasStateAuthority() && HeldObject()) TakeOverHolding();
}

Task<> NetworkSnapField::TakeOverHolding() {
    const auto held = HeldObject();
    co_await WaitForStateAuthority(held->GetComponent<NetworkObject>());
    // The item may have been taken or exchanged during the wait. A running Position sets
    // holdInPlace itself when it arrives.
    if (HeldObject() == held && !positioningRoutine.IsRunning()) holdInPlace = true;
}

void NetworkSnapField::OnDisable() {
    // A peer that is leaving the room must not empty the socket for those who stay.
    if (!Owner().ActiveSelf() || !Enabled()) ReleaseObject();
}

void NetworkSnapField::ExtSnapObject(Ref<Tavorin::BaseGrabbable> item) {
    if (snappedObject) return;
    snappedObject = item;
    SnapObject();
}

void NetworkSnapField::ExtReleaseObject() {
    // Ends a repeated release request: after the first one isItemInPlace is already false.
    if (isItemInPlace) ReleaseObject();
}

void NetworkSnapField::ExtFinalReleaseObject() {
    Log::Warning(this, "ExtFinalReleaseObject is DEPRACATED");
    ReleaseObject();
}

void NetworkSnapField::EnableSnapField(bool on) {
    GetComponent<Collider>()->SetEnabled(on);
}

void NetworkSnapField::EnableGrabbing(bool on) {
    // The setting goes to the object and not to the socket, so an item that arrives later is not
    // affected.
    if (snappedObject) snappedObject->SetIsInteractable(on);
}

}  // namespace Orvane::Demo
