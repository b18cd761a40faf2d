/*
 * Places a held object relative to its holder and estimates the velocity it should have when
 * thrown. `Track` stores the move, angular velocity and duration of one step in a ring of slots,
 * overwriting the oldest once the ring is full. The velocity getters average over the filled
 * slots, and `Throw` passes both results to the body. A duration of 0 marks a slot as empty, which
 * is all that `Clear` needs to set.
 */
#include "presence/network/grabbing/GrabMotion.h"

#include "engine/physics/RigidBody.h"

namespace XR::Shared::Grabbing {

void Follow(SceneObject& following, const SceneObject& followed, Vec3 localPositionOffsetToFollowed,
            Quat localRotationOffsetToFollowed) {
    GrabOffset{localPositionOffsetToFollowed, localRotationOffsetToFollowed}.Place(following, followed);
}

Vec3 AngularVelocityChange(Quat previousRotation, Quat newRotation, float elapsedTime) {
    if (elapsedTime <= 0) return {};
    float degrees = 0;
    Vec3 axis;
    (newRotation * previousRotation.Inverse()).ToAngleAxis(degrees, axis);
    // Takes the short way round: 350 degrees become -10, so a slight backward turn is not read as
    // almost a full spin.
    if (degrees > 180) degrees -= 360;
    if (!axis.IsFinite()) return {};
    return axis * (degrees * (pi / 180) / elapsedTime);
}

void VelocityBuffer::Track(const SceneObject& object, float deltaTime) {
    const int i = lastMoveIndex;
    lastMoves[i] = object.Position() - lastPosition;
    lastAngularVelocities[i] = AngularVelocityChange(previousRotation, object.Rotation(), deltaTime);
    lastDeltaTime[i] = deltaTime;
    lastMoveIndex = (i + 1) % velocityBufferSize;
    lastPosition = object.Position();
    previousRotation = object.Rotation();
}

void VelocityBuffer::Clear() {
    lastDeltaTime.fill(0);
    lastMoveIndex = 0;
}

Vec3 VelocityBuffer::Velocity() const {
    Vec3 moved;
    float time = 0;
    for (int i = 0; i < velocityBufferSize; ++i) {
        if (lastDeltaTime[i] == 0) continue;
        moved += lastMoves[i];
        time += lastDeltaTime[i];
    }
    // Total move over total time weights each step by its duration. Two moves of 0.1 m in 0.01 s
    // and 0.03 s give 5 m/s, whereas the mean of their speeds would be 6.67.
    return time == 0 ? Vec3{} : moved / time;
}

Vec3 VelocityBuffer::AngularVelocity() const {
    Vec3 sum;
    int count = 0;
    for (int i = 0; i < velocityBufferSize; ++i) {
        if (lastDeltaTime[i] == 0) continue;
        sum += lastAngularVelocities[i];
        ++count;
    }
    return count == 0 ? Vec3{} : sum / static_cast<float>(count);
}

void VelocityBuffer::Throw(RigidBody& body) const {
    body.SetVelocity(Velocity());
    body.SetAngularVelocity(AngularVelocity());
}

}  // namespace XR::Shared::Grabbing
