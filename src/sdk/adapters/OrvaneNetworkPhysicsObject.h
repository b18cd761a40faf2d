#pragma once

#include "sdk/adapters/OrvaneNetworkTransform.h"

namespace Quendral::Orvane {

/// Lets shared bodies strike each other. Only the authority simulates a body, so the peer that simulates the faster
/// one takes the other over and makes up for the impact that it missed.
class OrvaneNetworkPhysicsObject : public Component {
public:
    static void Describe(Type<OrvaneNetworkPhysicsObject>& type);

private:
    void OnCreate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

    /// By a hand or a snap field; such an object is left alone.
    bool IsHeld() const;
    Routine Strike(Ref<OrvaneNetworkPhysicsObject> other, Vec3 normal, Vec3 relativeVelocity);
    Routine Wake(Ref<OrvaneNetworkPhysicsObject> other);
    /// False, with a log line, unless this peer can now simulate both.
    Task<bool> TakeOver(Ref<OrvaneNetworkPhysicsObject> other);

    Ref<RigidBody> rb;
    Ref<OrvaneNetworkIdentity> networkIdentity;
    Ref<OrvaneNetworkTransform> networkTransform;
    std::vector<Ref<Collider>> colliders;
};

}  // namespace Quendral::Orvane
