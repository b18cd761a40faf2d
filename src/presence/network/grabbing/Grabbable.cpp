/*
 * Lets a tracked hand pick up an object: a trigger contact with a closed hand leads from Grabber
 * to Grabbable::Grab, and the first frame with the hand open leads to Ungrab. Grab stores the
 * holder and the offset, Ungrab clears the holder. Both then pass to the NetworkGrabbable beside
 * the object, which calls DidGrab and DidUngrab back once the change takes effect, or call these
 * directly if there is none. Between those two calls the body is kinematic.
 */
#include "presence/network/grabbing/Grabbable.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Search.h"
#include "presence/network/grabbing/GrabSettings.h"
#include "presence/network/grabbing/NetworkGrabbable.h"

namespace XR::Shared::Grabbing {

void Grabbable::Describe(Type<Grabbable>& type) {
    DescribeGrabSettings(type);
}

void Grabbable::OnCreate() {
    networkGrabbable = GetComponent<NetworkGrabbable>();
    rb = GetComponent<RigidBody>();
    // A shared body takes the flag of the network state when it spawns; until then, as outside a session, its own.
    if (rb) expectedIsKinematic = rb->IsKinematic();
}

void Grabbable::OnFrame() {
    velocities.Track(Owner(), Time::Delta());
    if (currentGrabber && FollowsLocally())
        Follow(Owner(), currentGrabber->Owner(), localPositionOffset, localRotationOffset);
}

// Once spawned, the object is moved by the tick and the render of its NetworkGrabbable, so
// following here as well would write the pose twice.
bool Grabbable::FollowsLocally() const {
    return !networkGrabbable || !networkGrabbable->IsSpawned();
}

void Grabbable::Grab(Grabber& newGrabber, Ref<SceneObject> /*grabPointTransform*/) {
    onWillGrab.Raise(newGrabber);
    // Measured before anything moves, so the first Follow leaves the object where it was instead
    // of snapping it to the hand.
    const GrabOffset offset = GrabOffset::Between(newGrabber.Owner(), Owner());
    localPositionOffset = offset.position;
    localRotationOffset = offset.rotation;
    // Must be set before LocalGrab, which reads the holder and both offsets from here.
    currentGrabber = newGrabber;
    if (networkGrabbable) {
        networkGrabbable->LocalGrab();
    } else {
        DidGrab();
    }
}

void Grabbable::Ungrab() {
    currentGrabber = nullptr;
    if (networkGrabbable) {
        networkGrabbable->LocalUngrab();
    } else {
        DidUngrab();
    }
}

void Grabbable::DidGrab() {
    if (rb) rb->SetKinematic(true);
}

void Grabbable::DidUngrab() {
    if (rb) {
        // The flag comes back first because the throw is only for a body that is no longer
        // kinematic.
        rb->SetKinematic(expectedIsKinematic);
        if (!rb->IsKinematic() && applyVelocityOnRelease) velocities.Throw(*rb);
    }
    velocities.Clear();
}

void Grabbable::Follow(SceneObject& followingTransform, const SceneObject& followedTransform,
                       Vec3 localPositionOffsetToFollowed, Quat localRotationOffsetToFollowed) {
    Grabbing::Follow(followingTransform, followedTransform, localPositionOffsetToFollowed,
                     localRotationOffsetToFollowed);
}

void Grabber::Describe(Type<Grabber>&) {}

void Grabber::OnCreate() {
    hand = GetComponentInParent<IGrabbingHardwareHand>(Inactive::Include);
}

void Grabber::Grab(Grabbable& grabbable) {
    if (!networkGrabber) networkGrabber = FindNetworkGrabber();
    grabbable.Grab(*this);
    grabbedObject = grabbable;
}

void Grabber::Ungrab(Ref<Grabbable> /*grabbable*/) {
    if (grabbedObject) grabbedObject->Ungrab();
    grabbedObject = nullptr;
}

void Grabber::OnFrame() {
    if (grabbedObject && hand && !hand->IsGrabbing()) Ungrab(grabbedObject);
}

void Grabber::OnTriggerStay(Collider& other) {
    if (grabbedObject) return;
    const Ref<Grabbable> grabbable = Resolve(other);
    // Enter and stay both end here, so a hand that closes when already inside the object grabs it
    // too.
    if (grabbable && hand && hand->IsGrabbing()) Grab(*grabbable);
}

// A rig that was not live when the player object spawned, such as a headset put on later, is linked at its first grab.
Ref<NetworkGrabber> Grabber::FindNetworkGrabber() const {
    for (const Ref<NetworkGrabber>& candidate : FindAll<NetworkGrabber>()) {
        const Ref<IGrabbingNetworkHand>& player = candidate->hand;
        if (player && player->IsLocalNetworkRig() && player->LocalGrabbingHand().Get() == hand.Get()) return candidate;
    }
    return nullptr;
}

Ref<Grabbable> Grabber::Resolve(Collider& collider) {
    // Only a change of collider starts a parent search, and an empty result is remembered as well:
    // contacts A, A, B search twice.
    if (lastCheckedCollider != &collider) {
        lastCheckedCollider = collider;
        lastCheckColliderGrabbable = collider.GetComponentInParent<Grabbable>(Inactive::Include);
    }
    return lastCheckColliderGrabbable;
}

}  // namespace XR::Shared::Grabbing
