#pragma once

#include "presence/network/grabbing/NetworkGrabbable.h"

namespace XR::Shared::Grabbing {

/// On a shared physics object: when it hits another such object, the faster one (or a held one) takes the other's
/// state authority, so that the peer that simulates the collision owns both bodies.
class SharedPhysicsAuthorityTransfer : public NetworkComponent {
public:
    static void Describe(Type<SharedPhysicsAuthorityTransfer>& type);

    bool IsGrabbed() const { return grabbable && grabbable->IsGrabbed(); }

    Ref<NetworkGrabbable> grabbable;
    /// If true, proxies won't be forced to have kinematic rigidbodies
    bool allowProxyPhysics = true;
    bool transferOwnershipOnCollision = true;
    Ref<NetworkRigidBody> networkRigidbody;
    Ref<RigidBody> rb;
    /// Seconds of game time, at the last take-over that involved this object.
    double lastAuthorityTakeOver = -1;

private:
    void OnCreate() override;
    void OnCollisionEnter(const Collision& hit) override;
    void OnBeforeNetworkTick() override;
    void OnNetworkTick() override { ApplyProxyPhysics(); }

    bool TakesOver(const Collision& hit) const;
    void ApplyProxyPhysics();

    /// As of the last tick. Contacts are reported after the physics step has changed the speeds, so an impact would
    /// otherwise be judged by what is left after it.
    float speedBeforeContacts = 0;  ///< Metres per second.
};

}  // namespace XR::Shared::Grabbing
