#pragma once

#include "engine/net/NetworkTransform.h"
#include "presence/avatars/AvatarGestures.h"
#include "presence/rig/HardwareRig.h"

namespace XR::Shared::Rig {

class NetworkRig;

/// A hand of a player object. Its drawn hand follows the local hardware on this peer and the network elsewhere.
class NetworkHand : public NetworkComponent, public Grabbing::IGrabbingNetworkHand, public Orvane::AvatarGestureHand {
public:
    static void Describe(Type<NetworkHand>& type);

    bool IsLocalNetworkRig() const override;
    /// Empty for a remote rig.
    Ref<HardwareHand> LocalHardwareHand() const;
    Ref<Grabbing::IGrabbingHardwareHand> LocalGrabbingHand() const override { return LocalHardwareHand(); }
    SceneObject& InterpolationTarget() const override;

    bool IsRightHand() const override { return side == RigPart::RightController; }
    bool HasLocalHardwareHand() const override { return bool(LocalHardwareHand()); }
    /// The local hardware hand's values, which the rig sends this tick.
    Orvane::GestureCommand ReadHandCommand() const override;
    void WriteHandCommand(const Orvane::GestureCommand& command) override;
    void RenderHand() override;

    Networked<Rig::HandCommand> HandCommand;
    Ref<NetworkTransform> networkTransform;
    RigPart side = RigPart::Undefined;
    Ref<NetworkRig> rig;
    IHandRepresentation* handRepresentation = nullptr;

private:
    void OnCreate() override;
    void OnNetworkRender() override;
    void OnHandCommandChange();

    Ref<Component> representation;  ///< Keeps `handRepresentation` from dangling.
};

class NetworkHeadset : public NetworkComponent {
public:
    static void Describe(Type<NetworkHeadset>& type);

    Ref<NetworkTransform> networkTransform;

private:
    void OnCreate() override { networkTransform = GetComponent<NetworkTransform>(); }
};

/// The root of a player object. On the peer with input authority it takes each tick's rig input; that peer draws its
/// own rig straight from the hardware.
class NetworkRig : public NetworkComponent {
public:
    static void Describe(Type<NetworkRig>& type);

    virtual bool IsLocalNetworkRig() const { return HasStateAuthority(); }
    virtual void ApplyInputToRigParts(const RigInput& input);
    virtual void ApplyInputToHandPoses(const RigInput& input);

    Ref<HardwareRig> hardwareRig;
    Ref<NetworkHand> leftHand, rightHand;
    Ref<NetworkHeadset> headset;
    Ref<NetworkTransform> networkTransform;

private:
    void OnCreate() override;
    void OnSpawned() override;
    void OnDespawned() override;
    void OnNetworkTick() override;
    void OnNetworkRender() override;
    void HideOwnHead();
    void ShowTrackedHandModels(bool shown);
};

/// Holds a remote rig's head and hands where they were, relative to its root, while the drawn root jumps ahead of
/// them, so that they do not trail visibly behind a teleport.
class RigPartSynchronization : public NetworkComponent {
public:
    enum class Status { Init, Normal, Resync, ResyncInterpolation };
    struct LocalPositions {
        Vec3 localHeadPosition, localLeftHandPosition, localRightPosition;
    };

    static void Describe(Type<RigPartSynchronization>& type);

    LocalPositions localInterpolationTargetsPositions;
    Vec3 previousHeadLocalPosition, previousHeadVisualLocalPosition;
    float teleportTriggerDistanceSqr = 0.25f, interpolationResyncDistanceSqr = 0.01f;  ///< Square metres.
    std::int32_t resyncTimeoutDelay = 2, resyncInterpolationTimeoutDelay = 2;          ///< Seconds.
    bool resyncEnabled = true;
    Ref<NetworkRig> rig;
    float startResyncTime = -1, startInterpolationResyncTime = -1;  ///< Seconds; -1 while none is under way.
    Status status = Status::Init;

private:
    void OnCreate() override { rig = GetComponent<NetworkRig>(); }
    void OnNetworkRender() override;

    /// False while the parts are held.
    bool UpdateStatus(Vec3 head, Vec3 drawnHead, float now);
    void Freeze();
    void Store(Vec3 head);
    SceneObject& RootTarget() const;
    SceneObject& Target(const NetworkComponent& part) const;
};

}  // namespace XR::Shared::Rig
