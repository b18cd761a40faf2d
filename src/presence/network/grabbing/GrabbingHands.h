#pragma once

#include "presence/network/Prelude.h"

// What grabbing asks of the hands of the rigs. The tracked hands of this device and the hands of every player object
// fill these; grabbing finds them among the parents of its own components.

namespace XR::Shared::Grabbing {

/// A tracked hand of this device.
class IGrabbingHardwareHand {
public:
    /// The user closes the hand now.
    virtual bool IsGrabbing() const = 0;

protected:
    ~IGrabbingHardwareHand() = default;
};

/// A hand of a player object, on every peer.
class IGrabbingNetworkHand {
public:
    /// The hand belongs to this peer's own player object.
    virtual bool IsLocalNetworkRig() const = 0;
    /// For the local rig, the tracked hand that drives it; empty for a remote rig.
    virtual Ref<IGrabbingHardwareHand> LocalGrabbingHand() const = 0;
    /// Where the hand is drawn in this frame: its interpolated pose.
    virtual SceneObject& InterpolationTarget() const = 0;

protected:
    ~IGrabbingNetworkHand() = default;
};

}  // namespace XR::Shared::Grabbing
