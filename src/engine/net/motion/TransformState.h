#pragma once

#include "engine/core/math/Quat.h"
#include "engine/net/wire/Bytes.h"

namespace engine {

/// What travels for one networked transform: positions and speeds in steps of 0.001, rotations to about 0.05 degrees.
struct TransformState {
    Pose pose;
    Vec3 scale = Vec3::one;  ///< Local, a factor per axis.
    uint8_t teleports = 0;   ///< Counts modulo 16. Nothing is interpolated across a change.
    bool kinematic = false;
    /// The pose is the local one in the parent that the object was nested in, inside another network object.
    bool inParent = false;
    Vec3 velocity;         ///< Metres per second.
    Vec3 angularVelocity;  ///< Radians per second about each axis.

    bool operator==(const TransformState&) const = default;

    /// 9 to 15 bytes for an unscaled transform within a kilometre of its origin.
    void AppendTo(wire::Bytes& out) const;
    /// Throws wire::ProtocolError. What it returns is finite.
    static TransformState Read(wire::Reader& in);
};

}  // namespace engine
