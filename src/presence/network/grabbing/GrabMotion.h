#pragma once

#include <array>

#include "engine/net/SharedHold.h"
#include "presence/network/Prelude.h"

namespace engine {
class RigidBody;
}

namespace XR::Shared::Grabbing {

/// Where a held object sits relative to the hand that holds it: the engine's one record of a shared hold.
using GrabOffset = engine::HoldOffset;

/// Puts `following` where the offset says, relative to `followed`.
void Follow(SceneObject& following, const SceneObject& followed, Vec3 localPositionOffsetToFollowed,
            Quat localRotationOffsetToFollowed);

/// The rotation from one pose to the next as an axis scaled by radians per second; zero for no time.
Vec3 AngularVelocityChange(Quat previousRotation, Quat newRotation, float elapsedTime);

/// The last five frames of a held object's motion, from which a release throws it.
class VelocityBuffer {
public:
    static constexpr int velocityBufferSize = 5;

    /// Once a frame, with the frame time.
    void Track(const SceneObject& object, float deltaTime);
    void Clear();
    /// The mean over the recorded frames, in metres per second.
    Vec3 Velocity() const;
    /// Radians per second.
    Vec3 AngularVelocity() const;
    /// Gives a free body the recorded speeds.
    void Throw(RigidBody& body) const;

private:
    Vec3 lastPosition;  ///< World metres.
    Quat previousRotation;
    std::array<Vec3, velocityBufferSize> lastMoves{}, lastAngularVelocities{};
    std::array<float, velocityBufferSize> lastDeltaTime{};
    int lastMoveIndex = 0;
};

}  // namespace XR::Shared::Grabbing
