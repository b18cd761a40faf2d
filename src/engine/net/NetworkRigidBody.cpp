/*
 * Adds a body's speeds and kinematic flag to the networked transform. Unless followers simulate
 * too, a peer without authority holds its body kinematic after spawning, before each tick and
 * after each applied state.
 */
#include "engine/net/NetworkRigidBody.h"

namespace engine {

void NetworkRigidBody::Describe(Type<NetworkRigidBody>& type) {
    type.Base<NetworkTransform>();
    type.Requires<RigidBody>();
    type.Field("followersSimulate", &NetworkRigidBody::followersSimulate);
}

TransformState NetworkRigidBody::Capture() const {
    TransformState state = NetworkTransform::Capture();
    if (const Ref<RigidBody> body = Body()) {
        state.kinematic = body->IsKinematic();
        // A kinematic body sends zero speeds, so no leftover speed reaches the next holder.
        state.velocity = state.kinematic ? Vec3::zero : body->Velocity();
        state.angularVelocity = state.kinematic ? Vec3::zero : body->AngularVelocity();
    }
    return state;
}

void NetworkRigidBody::OnSpawned() {
    HoldIfFollowing();
}

// Repeated each tick, since a peer that has just lost the authority still has a freely simulated
// body.
void NetworkRigidBody::OnBeforeNetworkTick() {
    HoldIfFollowing();
}

void NetworkRigidBody::OnStateApplied() {
    if (HasStateAuthority() || followersSimulate) TakeOverState();
    HoldIfFollowing();
}

// A follower's body was perhaps held kinematic only for the session, so it gets the holder's last
// flag and speeds back before it goes on alone.
void NetworkRigidBody::OnDespawned() {
    if (!HasStateAuthority()) TakeOverState();
}

void NetworkRigidBody::HoldIfFollowing() {
    if (!HasStateAuthority() && !followersSimulate && Body()) Body()->SetKinematic(true);
}

void NetworkRigidBody::TakeOverState() {
    const Ref<RigidBody> body = Body();
    if (!body) return;
    // The flag goes first, so that a body held kinematic until now is dynamic again when its
    // speeds are set.
    body->SetKinematic(Latest().kinematic);
    body->SetVelocity(Latest().velocity);
    body->SetAngularVelocity(Latest().angularVelocity);
}

}  // namespace engine
