#pragma once

#include "engine/net/NetworkComponent.h"
#include "engine/net/NetworkedRef.h"
#include "presence/network/grabbing/Grabbable.h"

namespace engine {
class NetworkRigidBody;
class NetworkTransform;
}  // namespace engine

namespace XR::Shared::Grabbing {

/// On each hand of a player object: what a shared grab names as the holder.
class NetworkGrabber : public NetworkComponent {
public:
    static void Describe(Type<NetworkGrabber>& type);

    Ref<IGrabbingNetworkHand> hand;

private:
    void OnSpawned() override;
};

/// Shares the grab of the `Grabbable` beside it. A grab takes the state authority first, on the engine's one road for
/// shared holds, and then publishes the holder and the offset; the authority moves the object with the hand each tick,
/// and every peer draws it in the hand.
class NetworkGrabbable : public NetworkComponent {
public:
    static void Describe(Type<NetworkGrabbable>& type);

    /// On the grabbing peer. Waits for the authority (`authorityWaitSeconds`); if it does not come, the grab stays on
    /// this peer.
    virtual Task<> LocalGrab();
    virtual void LocalUngrab();

    bool IsGrabbed() const { return IsSpawned() && bool(CurrentGrabber); }
    /// The grabbing peer asked for the authority and draws the object in the hand until it comes.
    bool isTakingAuthority() const { return hold.IsTakingAuthority(); }

    NetworkedRef<NetworkGrabber> CurrentGrabber;
    Networked<Quantised<Vec3>> LocalPositionOffset;
    Networked<Quantised<Quat>> LocalRotationOffset;

    Ref<NetworkTransform> networkTransform;
    Ref<NetworkRigidBody> networkRigidbody;
    Ref<Grabbable> grabbable;
    SceneEvent<Ref<NetworkGrabber>> onDidGrab;
    SceneEvent<> onDidUngrab;
    /// Draws the object in the hand of the grabbing user while the authority is on its way.
    bool extrapolateWhileTakingAuthority = true;

protected:
    virtual void HandleGrabberChange(Ref<NetworkGrabber> previousGrabber);
    virtual void DidGrab();
    virtual void DidUngrab();
    virtual void ExtrapolateWhileTakingAuthority();

private:
    void OnCreate() override;
    void OnSpawned() override;
    void OnNetworkTick() override;
    void OnNetworkRender() override;
    void OnGrabberChanged();
    void OnPlayerLeft(PlayerId player);
    bool HolderHasLeft() const;

    void FindParts();
    SceneObject& Drawn() const;

    /// This peer's own grab: its grabber and the local offsets, until the hand lets go.
    SharedHold hold;
};

}  // namespace XR::Shared::Grabbing
