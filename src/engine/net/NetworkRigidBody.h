#pragma once

#include "engine/net/NetworkTransform.h"
#include "engine/physics/RigidBody.h"

namespace engine {

/// A networked transform for a physics body. The state authority simulates it; the speeds and the kinematic flag travel
/// too, so that the next holder goes on where the last one stopped. On other peers the body is made kinematic before
/// every tick.
class NetworkRigidBody : public NetworkTransform {
public:
    static void Describe(Type<NetworkRigidBody>& type);

    Ref<RigidBody> Body() const { return GetComponent<RigidBody>(); }
    /// The kinematic flag as the state authority has it.
    bool IsKinematicInState() const { return Latest().kinematic; }

    /// Peers without authority simulate the body too; what the holder sends corrects
    /// them.
    bool followersSimulate = false;

private:
    void OnSpawned() override;
    void OnBeforeNetworkTick() override;
    void OnDespawned() override;
    TransformState Capture() const override;
    void OnStateApplied() override;

    void HoldIfFollowing();
    void TakeOverState();
};

}  // namespace engine
