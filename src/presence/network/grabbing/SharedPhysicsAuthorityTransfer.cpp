/*
 * Requests the state authority over a shared body that this one strikes, so that the pushing peer
 * can go on to compute its motion. Each tick begins by recording the body's speed, which TakesOver
 * later compares for both bodies of a collision. The same step sets the kinematic flag of bodies
 * that nobody holds when allowProxyPhysics is on.
 */
#include "presence/network/grabbing/SharedPhysicsAuthorityTransfer.h"

#include "engine/net/Authority.h"
#include "engine/net/NetworkRigidBody.h"
#include "engine/physics/Collider.h"

namespace XR::Shared::Grabbing {

void SharedPhysicsAuthorityTransfer::Describe(Type<SharedPhysicsAuthorityTransfer>& type) {
    type.Base<NetworkComponent>();
    type.Requires<NetworkGrabbable>();
    type.Field("allowProxyPhysics", &SharedPhysicsAuthorityTransfer::allowProxyPhysics)
        .Tooltip("If true, proxies won't be forced to have kinematic rigidbodies");
    type.Field("transferOwnershipOnCollision", &SharedPhysicsAuthorityTransfer::transferOwnershipOnCollision);
}

void SharedPhysicsAuthorityTransfer::OnCreate() {
    grabbable = GetComponent<NetworkGrabbable>();
    networkRigidbody = GetComponent<NetworkRigidBody>();
    rb = GetComponent<RigidBody>();
    // The body's flag is set below, before every tick, in place of being held kinematic.
    if (networkRigidbody && allowProxyPhysics) networkRigidbody->followersSimulate = true;
}

void SharedPhysicsAuthorityTransfer::OnCollisionEnter(const Collision& hit) {
    if (!TakesOver(hit)) return;
    const auto other = hit.body->GetComponent<SharedPhysicsAuthorityTransfer>();
    // Both bodies get the same time, so neither starts another takeover at once: after one at
    // 10.0, a contact at 10.4 is ignored and one at 11.0 counts again.
    lastAuthorityTakeOver = other->lastAuthorityTakeOver = Time::Now();
    other->NetObject()->RequestStateAuthority();
}

// A hand gives a held body no speed of its own, so a held one pushes whatever it touches.
bool SharedPhysicsAuthorityTransfer::TakesOver(const Collision& hit) const {
    if (!transferOwnershipOnCollision || !IsSpawned() || !hit.body) return false;
    if (Time::Now() - lastAuthorityTakeOver < 1) return false;
    const auto other = hit.body->GetComponent<SharedPhysicsAuthorityTransfer>();
    if (!other || !other->IsSpawned()) return false;
    return TakesOverOnContact({speedBeforeContacts, IsGrabbed(), HasStateAuthority()},
                              {other->speedBeforeContacts, other->IsGrabbed(), other->HasStateAuthority()},
                              {.heldPushes = true});
}

void SharedPhysicsAuthorityTransfer::OnBeforeNetworkTick() {
    // Sampled ahead of the tick because the collision may already have changed the velocity when
    // OnCollisionEnter runs.
    speedBeforeContacts = rb ? rb->Velocity().Length() : 0;
    ApplyProxyPhysics();
}

void SharedPhysicsAuthorityTransfer::ApplyProxyPhysics() {
    // A held body is left out, since DidGrab made it kinematic and this would undo that on the
    // next tick.
    if (rb && allowProxyPhysics && !IsGrabbed()) rb->SetKinematic(grabbable->grabbable->expectedIsKinematic);
}

}  // namespace XR::Shared::Grabbing
