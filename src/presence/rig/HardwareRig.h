#pragma once

#include "engine/input/InputAction.h"
#include "engine/input/InputDevice.h"
#include "engine/net/NetworkRunner.h"
#include "presence/network/grabbing/GrabbingHands.h"
#include "presence/rig/RigTypes.h"
#include "rooms/rigs/Fader.h"

namespace XR::Shared::Rig {

/// A tracked controller of the local VR rig: its pose values each frame and whether it grabs.
class HardwareHand : public Component, public Grabbing::IGrabbingHardwareHand {
public:
    static void Describe(Type<HardwareHand>& type);

    bool IsGrabbing() const override { return isGrabbing; }

    /// Looked up again on each use until one is found.
    InputDevice Device();
    /// Seconds. Nothing happens without a device that vibrates.
    void SendHapticImpulse(float amplitude, float duration, unsigned channel = 0);

    RigPart side = RigPart::Undefined;
    /// Rebuilt each frame; others may overwrite it after that.
    HandCommand handCommand;
    bool isGrabbing = false;
    InputAction thumbAction, gripAction, triggerAction, indexAction, grabAction;
    std::int32_t handPose = 0;
    float grabThreshold = 0.5f;  ///< 0..1.
    bool updateGrabWithAction = true;
    bool supportImpulse = false;

private:
    void OnCreate() override;
    void OnFrame() override;

    InputDevice device;
};

/// The tracked camera of the local VR rig.
class HardwareHeadset : public Component {
public:
    static void Describe(Type<HardwareHeadset>& type);

    /// `fader`, or else the first fader below the headset, which it then keeps.
    Ref<XR::Fader> Fader();

    /// The headset's screen fader.
    Ref<XR::Fader> fader;
};

/// The play area of the local VR rig. Each network tick it hands the runner the world poses of itself, both hands
/// and the headset, with the hands' values.
class HardwareRig : public Component {
public:
    static void Describe(Type<HardwareRig>& type);

    /// Degrees about the vertical through the headset.
    virtual void Rotate(float angle);
    /// Puts the play area where the headset stands above `position`, on its height.
    virtual void Teleport(Vec3 position);
    /// Through the headset's fader where there is one.
    virtual Routine FadedTeleport(Vec3 position);
    virtual Routine FadedRotate(float angle);
    virtual void OnInput(NetworkRunner& runner, TickInput& input);
    virtual RigInput PrepareRigInput() const;

    Ref<HardwareHand> leftHand, rightHand;
    Ref<HardwareHeadset> headset;
    Ref<NetworkRunner> runner;
    /// The play area's position before and after.
    SceneEvent<Vec3, Vec3> onTeleport;

private:
    void OnStart() override;
    Routine Faded(std::function<void()> move);
};

}  // namespace XR::Shared::Rig
