/*
 * Lets a moving physics object take over the bodies it touches, so that one peer simulates both. A
 * collision or trigger contact starts a routine, which waits in TakeOver for authority over the
 * other object and then either deals the strike or wakes the body. Since the wait spans frames,
 * the state is checked again after it.
 */
#include "sdk/adapters/OrvaneNetworkPhysicsObject.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "interaction/snapping/Snappable.h"

namespace Quendral::Orvane {
namespace {

constexpr float handOverWaitTime = 2;

}  // namespace

void OrvaneNetworkPhysicsObject::Describe(Type<OrvaneNetworkPhysicsObject>& type) {
    type.Requires<OrvaneNetworkTransform>();
}

void OrvaneNetworkPhysicsObject::OnCreate() {
    rb = GetComponent<RigidBody>();
    networkIdentity = GetComponent<OrvaneNetworkIdentity>();
    networkTransform = GetComponent<OrvaneNetworkTransform>();
    // Gathered once: colliders added later are not considered in OnTriggerEnter.
    colliders = GetComponentsInChildren<Collider>();
}

// An object sitting in a snap field counts as held just like a grabbed one, so contact does not
// pull it away.
bool OrvaneNetworkPhysicsObject::IsHeld() const {
    const auto snappable = GetComponent<Tavorin::Snappable>();
    return networkTransform->targetIsGrabbed || (snappable && snappable->CurrentSnapField());
}

void OrvaneNetworkPhysicsObject::OnCollisionEnter(const Collision& collision) {
    if (!networkIdentity || !networkIdentity->requestAuthorityDelegate) return;
    const auto other = collision.body ? collision.body->GetComponent<OrvaneNetworkPhysicsObject>() : nullptr;
    if (!other || !other->networkIdentity) return;
    // A body that struck a kinematic one may have been stopped dead, so its speed is taken from before the impact.
    const Vec3 theirs = collision.body->Velocity();
    // The relative velocity is theirs minus ours: with theirs 0 and a relative velocity of -3
    // along x, ours was 3.
    const Vec3 ours = collision.body->IsKinematic() ? theirs - collision.relativeVelocity : rb->Velocity();
    // The strike sets both speeds itself, so it is dealt even when this peer simulates both already.
    if (TakesOverOnContact({ours.Length(), IsHeld(), networkIdentity->HasAuthority()},
                           {theirs.Length(), other->IsHeld(), other->networkIdentity->HasAuthority()},
                           {.alsoOwnBodies = true}))
        StartRoutine(Strike(other, collision.normal, collision.relativeVelocity));
}

void OrvaneNetworkPhysicsObject::OnTriggerEnter(Collider& other) {
    // An object without a trigger of its own wakes nothing, even if the other collider is one.
    if (std::ranges::none_of(colliders, [](const auto& own) { return own && own->IsTrigger(); })) return;
    const auto entering = other.GetComponentInParent<OrvaneNetworkPhysicsObject>();
    if (entering && !entering->IsHeld()) StartRoutine(Wake(entering));
}

Task<bool> OrvaneNetworkPhysicsObject::TakeOver(Ref<OrvaneNetworkPhysicsObject> other) {
    const bool granted = co_await other->networkIdentity->WaitForAuthority(handOverWaitTime);
    // During the wait either object may have been destroyed, or the other grabbed or snapped. This
    // has to come before anything below touches them.
    if (!other || IsDestroyed() || other->IsHeld()) co_return false;
    if (!granted) Log::Warning(this, "Failed to get authority for physics object.");
    if (granted && (!rb || !other->rb)) Log::Error(this, "One of the objects is missing a Rigidbody.");
    co_return granted&& rb && other->rb;
}

Routine OrvaneNetworkPhysicsObject::Strike(Ref<OrvaneNetworkPhysicsObject> other, Vec3 normal, Vec3 relativeVelocity) {
    if (!co_await TakeOver(other)) co_return;
    const float ownMass = rb->Mass(), otherMass = other->rb->Mass();
    // The normal enters twice, so its sign does not matter. With masses 1 and 3 and a relative
    // velocity of -3 along x, the impulse is 4.5; halved, it gives this body -2.25 and the other
    // 0.75, replacing their former velocities.
    const Vec3 impulse = normal * (-2 * Dot(relativeVelocity, normal) / (1 / ownMass + 1 / otherMass));
    // Must precede the new velocity, which would not move a kinematic body.
    other->rb->SetKinematic(false);
    rb->SetVelocity(-impulse / (2 * ownMass));
    other->rb->SetVelocity(impulse / (2 * otherMass));
}

Routine OrvaneNetworkPhysicsObject::Wake(Ref<OrvaneNetworkPhysicsObject> other) {
    if (!co_await TakeOver(other)) co_return;
    other->rb->SetKinematic(false);
    other->rb->WakeUp();
}

}  // namespace Quendral::Orvane
