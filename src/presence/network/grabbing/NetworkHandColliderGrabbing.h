#pragma once

#include "engine/net/NetworkComponent.h"
#include "engine/net/NetworkedRef.h"
#include "presence/network/grabbing/GrabMotion.h"
#include "presence/network/grabbing/GrabbingHands.h"

namespace engine {
class Collider;
class NetworkRigidBody;
class NetworkTransform;
}  // namespace engine

// Grabbing by the trigger volumes of the hands of the player object, for shared objects without a local grabbable.
namespace XR::Shared::Grabbing::NetworkHandColliderBased {

class NetworkHandColliderGrabbable;

/// On a hand of a player object. Only the hand of this peer's own rig grabs; every peer sees what it holds.
class NetworkHandColliderGrabber : public NetworkComponent {
public:
    static void Describe(Type<NetworkHandColliderGrabber>& type);

    void Grab(NetworkHandColliderGrabbable& grabbable);
    void Ungrab(NetworkHandColliderGrabbable& grabbable);

    /// Written by the state authority of the player object.
    NetworkedRef<NetworkHandColliderGrabbable> GrabbedObject;
    Ref<IGrabbingNetworkHand> hand;

private:
    void OnCreate() override;
    void OnSpawned() override;
    void OnFrame() override;
    void OnTriggerEnter(Collider& other) override { OnTriggerStay(other); }
    void OnTriggerStay(Collider& other) override;

    /// The tracked hand that drives this one, when it belongs to the local rig.
    Ref<IGrabbingHardwareHand> LocalHand() const;
    Ref<NetworkHandColliderGrabbable> Resolve(Collider& collider);

    Ref<Collider> lastCheckedCollider;
    Ref<NetworkHandColliderGrabbable> lastCheckColliderGrabbable;
};

/// A shared object that the hands of players pick up. It takes the state authority first, on the engine's one road for
/// shared holds, and then publishes the holder and the offset; meanwhile the grabbing user sees it in the hand already.
class NetworkHandColliderGrabbable : public NetworkComponent {
public:
    static void Describe(Type<NetworkHandColliderGrabbable>& type);

    /// Waits for the authority (`authorityWaitSeconds`); if it does not come, the grab stays on this peer.
    Task<> Grab(NetworkHandColliderGrabber& newGrabber);
    /// Also cancels a grab that still waits for the authority.
    void Ungrab();

    bool IsGrabbed() const { return IsSpawned() && bool(CurrentGrabber); }
    Vec3 Velocity() const { return velocities.Velocity(); }
    Vec3 AngularVelocity() const { return velocities.AngularVelocity(); }

    NetworkedRef<NetworkHandColliderGrabber> CurrentGrabber;
    Networked<Quantised<Vec3>> LocalPositionOffset;
    Networked<Quantised<Quat>> LocalRotationOffset;

    Ref<NetworkTransform> networkTransform;
    Ref<NetworkRigidBody> networkRigidbody;
    bool expectedIsKinematic = true;
    /// For object with a rigidbody, if true, apply hand velocity on ungrab
    bool applyVelocityOnRelease = true;
    /// Called only for the local grabber, when they may wait for authority before grabbing. onDidGrab will be called
    /// on all users
    SceneEvent<Ref<NetworkHandColliderGrabber>> onWillGrab;
    SceneEvent<Ref<NetworkHandColliderGrabber>> onDidGrab;
    SceneEvent<> onDidUngrab;
    bool extrapolateWhileTakingAuthority = true;

    // The grab that waits for the authority. The grabber is empty once the hand has let go.
    bool isTakingAuthority() const { return hold.IsTakingAuthority(); }
    Vec3 localPositionOffsetWhileTakingAuthority() const { return hold.Offset().position; }
    Quat localRotationOffsetWhileTakingAuthority() const { return hold.Offset().rotation; }
    Ref<NetworkHandColliderGrabber> grabberWhileTakingAuthority() const {
        return hold.Holder().As<NetworkHandColliderGrabber>();
    }

private:
    void OnCreate() override;
    void OnSpawned() override;
    void OnFrame() override;
    void OnNetworkTick() override;
    void OnNetworkRender() override;
    void OnGrabberChanged();
    void DidGrab();
    void DidUngrab();

    SceneObject& Drawn() const;

    VelocityBuffer velocities;
    /// This peer's own grab, from the hand's closing until it opens.
    SharedHold hold;
};

}  // namespace XR::Shared::Grabbing::NetworkHandColliderBased
