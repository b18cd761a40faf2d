/*
 * Lets the hands of a player object pick up shared objects directly. The local rig's hand turns
 * trigger contacts and the state of its tracked hand into Grab and Ungrab calls; the object waits
 * for the state authority and then writes the offsets and CurrentGrabber. A change of
 * CurrentGrabber runs DidUngrab and DidGrab, which switch the body's kinematic flag and raise the
 * events. The authority moves the object in the tick, and rendering places the drawn object at the
 * hand's interpolated pose. Until the networked fields are written, the grab lives in hold alone.
 */
#include "presence/network/grabbing/NetworkHandColliderGrabbing.h"

#include "engine/net/NetworkRigidBody.h"
#include "engine/physics/Collider.h"
#include "presence/network/grabbing/GrabSettings.h"

namespace XR::Shared::Grabbing::NetworkHandColliderBased {

void NetworkHandColliderGrabber::Describe(Type<NetworkHandColliderGrabber>& type) {
    type.Base<NetworkComponent>();
    type.Field("GrabbedObject", &NetworkHandColliderGrabber::GrabbedObject);
}

void NetworkHandColliderGrabber::OnCreate() {
    hand = GetComponentInParent<IGrabbingNetworkHand>(Inactive::Include);
}

void NetworkHandColliderGrabber::OnSpawned() {
    // Only the local user's hands grab; on everyone else's the trigger would only cost its overlap tests.
    if (hand && !hand->IsLocalNetworkRig())
        for (const Ref<Collider>& collider : GetComponents<Collider>())
            if (collider->IsTrigger()) collider->SetEnabled(false);
}

// Empty before the spawn, without a hand and on a remote rig, which turns both OnTriggerStay and
// OnFrame into no-ops there.
Ref<IGrabbingHardwareHand> NetworkHandColliderGrabber::LocalHand() const {
    if (!IsSpawned() || !hand || !hand->IsLocalNetworkRig()) return nullptr;
    return hand->LocalGrabbingHand();
}

void NetworkHandColliderGrabber::OnTriggerStay(Collider& other) {
    const Ref<IGrabbingHardwareHand> local = LocalHand();
    // The local hand is tested first, so GrabbedObject is read only once this component has
    // spawned.
    if (!local || GrabbedObject) return;
    const Ref<NetworkHandColliderGrabbable> grabbable = Resolve(other);
    if (grabbable && local->IsGrabbing()) Grab(*grabbable);
}

void NetworkHandColliderGrabber::OnFrame() {
    const Ref<IGrabbingHardwareHand> local = LocalHand();
    if (local && GrabbedObject && !local->IsGrabbing()) Ungrab(*GrabbedObject.Get());
}

void NetworkHandColliderGrabber::Grab(NetworkHandColliderGrabbable& grabbable) {
    Log::Info(this, "Try to grab object {} with {}", grabbable.Name(), Name());
    // Not awaited: GrabbedObject is set while the authority may still be on its way, so a hand
    // that opens during the wait has an object to release.
    grabbable.Grab(*this);
    GrabbedObject = grabbable;
}

void NetworkHandColliderGrabber::Ungrab(NetworkHandColliderGrabbable& grabbable) {
    Log::Info(this, "Try to ungrab object {} with {}", grabbable.Name(), Name());
    grabbable.Ungrab();
    GrabbedObject = nullptr;
}

Ref<NetworkHandColliderGrabbable> NetworkHandColliderGrabber::Resolve(Collider& collider) {
    if (lastCheckedCollider != &collider) {
        lastCheckedCollider = collider;
        lastCheckColliderGrabbable = collider.GetComponentInParent<NetworkHandColliderGrabbable>(Inactive::Include);
    }
    return lastCheckColliderGrabbable;
}

void NetworkHandColliderGrabbable::Describe(Type<NetworkHandColliderGrabbable>& type) {
    type.Base<NetworkComponent>();
    type.Field("CurrentGrabber", &NetworkHandColliderGrabbable::CurrentGrabber)
        .OnChange(&NetworkHandColliderGrabbable::OnGrabberChanged);
    type.Field("LocalPositionOffset", &NetworkHandColliderGrabbable::LocalPositionOffset);
    type.Field("LocalRotationOffset", &NetworkHandColliderGrabbable::LocalRotationOffset);
    DescribeGrabSettings(type);
    type.Field("onDidGrab", &NetworkHandColliderGrabbable::onDidGrab);
    type.Field("onDidUngrab", &NetworkHandColliderGrabbable::onDidUngrab);
    type.Field("extrapolateWhileTakingAuthority", &NetworkHandColliderGrabbable::extrapolateWhileTakingAuthority);
}

void NetworkHandColliderGrabbable::OnCreate() {
    networkTransform = GetComponent<NetworkTransform>();
    networkRigidbody = GetComponent<NetworkRigidBody>();
}

void NetworkHandColliderGrabbable::OnSpawned() {
    // An inactive object spawns before it is created.
    OnCreate();
    if (networkRigidbody) expectedIsKinematic = networkRigidbody->IsKinematicInState();
    hold.SetAuthority(AuthorityAccess::Of(Ref<NetworkComponent>(this)));
}

Task<> NetworkHandColliderGrabbable::Grab(NetworkHandColliderGrabber& newGrabber) {
    onWillGrab.Raise(newGrabber);
    // The offset is measured before the wait, while hand and object are still as the user closed
    // the hand. With the hand at x = 0 and the object at 0.1 it is 0.1; if the hand reached 0.5
    // during the wait, measuring afterwards would give -0.4.
    co_await hold.TakeAndAwait(newGrabber, GrabOffset::Between(newGrabber.Owner(), Owner()));
    // The object can be destroyed or despawned during the wait, and the networked fields may be
    // written only while it is spawned.
    if (IsDestroyed() || !IsSpawned()) co_return;
    LocalPositionOffset = hold.Offset().position;
    LocalRotationOffset = hold.Offset().rotation;
    // Empty when the hand opened while the authority was on its way: the object then stays free.
    CurrentGrabber = grabberWhileTakingAuthority();
}

// As for the grabbable of the local hands, the authority stays with the peer that let go.
void NetworkHandColliderGrabbable::Ungrab() {
    // Empties the holder in hold, so a Grab that is still waiting publishes nobody when it
    // resumes.
    hold.LetGo({.stayKept = true});
    if (IsSpawned()) CurrentGrabber = nullptr;
}

// From nobody to A only DidGrab runs, from A to nobody only DidUngrab. From A straight to B both
// run, release first, so the body ends kinematic in B's hand.
void NetworkHandColliderGrabbable::OnGrabberChanged() {
    if (CurrentGrabber.Networked::Previous()) DidUngrab();
    if (CurrentGrabber) DidGrab();
}

void NetworkHandColliderGrabbable::DidGrab() {
    if (networkRigidbody && networkRigidbody->Body()) networkRigidbody->Body()->SetKinematic(true);
    onDidGrab.Raise(CurrentGrabber.Get());
}

void NetworkHandColliderGrabbable::DidUngrab() {
    if (const Ref<RigidBody> body = networkRigidbody ? networkRigidbody->Body() : nullptr) {
        // Restored before the test below: a body that rests kinematic is not thrown, whatever
        // applyVelocityOnRelease says.
        body->SetKinematic(expectedIsKinematic);
        if (!body->IsKinematic() && applyVelocityOnRelease) velocities.Throw(*body);
    }
    velocities.Clear();
    onDidUngrab.Raise();
}

void NetworkHandColliderGrabbable::OnFrame() {
    if (IsSpawned()) velocities.Track(Owner(), Time::Delta());
}

void NetworkHandColliderGrabbable::OnNetworkTick() {
    if (HasStateAuthority() && IsGrabbed())
        Follow(Owner(), CurrentGrabber->Owner(), LocalPositionOffset, LocalRotationOffset);
}

void NetworkHandColliderGrabbable::OnNetworkRender() {
    // CurrentGrabber does not name this hand yet, so the pose comes from hold. Only the drawn
    // object moves; the object itself stays put until the authority moves it in a tick.
    if (hold.IsTakingAuthority() && extrapolateWhileTakingAuthority) {
        const Ref<NetworkHandColliderGrabber> pending = grabberWhileTakingAuthority();
        if (pending && pending->hand) hold.Offset().Place(Drawn(), pending->hand->InterpolationTarget());
        return;
    }
    if (IsGrabbed() && CurrentGrabber->hand)
        Follow(Drawn(), CurrentGrabber->hand->InterpolationTarget(), LocalPositionOffset, LocalRotationOffset);
}

// Without a NetworkTransform there is no separate drawn object, and rendering moves the object
// itself.
SceneObject& NetworkHandColliderGrabbable::Drawn() const {
    return networkTransform ? networkTransform->InterpolationTarget() : Owner();
}

}  // namespace XR::Shared::Grabbing::NetworkHandColliderBased
