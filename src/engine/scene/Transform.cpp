/*
 * Keeps local poses as the source of truth and derives world poses from them when they are read.
 * Setters in world space convert into the parent's space and end in SetLocal, which marks the
 * object and everything below it stale. A later read refreshes the ancestors first, so a fresh
 * object never lies below a stale one, and InvalidatePose relies on that to stop early.
 */
#include "engine/scene/Component.h"

namespace engine {
namespace {

thread_local std::uint64_t poseChanges = 0;

Vec3 Unscale(Vec3 v, Vec3 scale) {
    for (int axis = 0; axis < 3; ++axis) v[axis] = scale[axis] == 0 ? 0 : v[axis] / scale[axis];
    return v;
}

}  // namespace

void SceneObject::SetLocal(Vec3 position, Quat rotation, Vec3 scale) {
    if (position == localPosition && rotation == localRotation && scale == localScale) return;
    if (!position.IsFinite() || !rotation.IsFinite() || !scale.IsFinite())
        throw Error("The pose of {} is not finite", Label());
    localPosition = position;
    localRotation = rotation;
    localScale = scale;
    InvalidatePose();
}

void SceneObject::InvalidatePose() {
    if (std::exchange(poseStale, true)) return;  // Everything below a stale object is stale already.
    // Counts only the step from fresh to stale: ten moves without a read in between add one at
    // most.
    ++poseChanges;
    for (std::size_t i = 0; poseWatched && i < components.size(); ++i) {
        if (components[i]->watchesPose) components[i]->OnPoseChanged();
    }
    for (const auto& child : children)
        if (!child->poseStale) child->InvalidatePose();
}

std::uint64_t SceneObject::PoseChanges() {
    return poseChanges;
}

void SceneObject::RefreshPose() const {
    const Mat4 local = Mat4::Compose(localPosition, localRotation, localScale);
    localToWorld = parent ? parent->LocalToWorld() * local : local;
    // The parent's field can be read directly because LocalToWorld on the line above has just
    // refreshed it.
    worldRotation = parent ? parent->worldRotation * localRotation : localRotation;
    poseStale = false;
}

Vec3 SceneObject::WorldScale() const {
    if (!parent) return localScale;
    const Mat4& matrix = LocalToWorld();
    // Projecting onto the rotated axes keeps the sign that a length would lose: an unrotated x
    // scale of -2 gives -2.
    return {Dot(Right(), matrix[0].XYZ()), Dot(Up(), matrix[1].XYZ()), Dot(Forward(), matrix[2].XYZ())};
}

void SceneObject::SetPosition(Vec3 position) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

void SceneObject::SetRotation(Quat rotation) {
    SetLocalRotation(parent ? parent->Rotation().Inverse() * rotation : rotation);
}

void SceneObject::SetWorldPose(const Pose& pose) {
    SetLocalPose(parent
                     ? Pose{parent->InverseTransformPoint(pose.position), parent->Rotation().Inverse() * pose.rotation}
                     : pose);
}

void SceneObject::LookAt(Vec3 point, Vec3 up) {
    if (!Approximately(point, Position())) SetRotation(Quat::Look(point - Position(), up));
}

void SceneObject::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat turn = Quat::AngleAxis(degrees, axis);
    // With point (1,0,0), position (3,0,0) and a half turn about up, the offset (2,0,0) becomes
    // (-2,0,0) and the object lands at (-1,0,0).
    SetWorldPose({point + turn * (Position() - point), turn * Rotation()});
}

Vec3 SceneObject::InverseTransformPoint(Vec3 point) const {
    return InverseTransformVector(point - Position());
}

Vec3 SceneObject::InverseTransformVector(Vec3 vector) const {
    // Undoes the outermost ancestor first, then this object's rotation and last its scale, the
    // reverse of how the matrices were multiplied.
    return Unscale(localRotation.Inverse() * (parent ? parent->InverseTransformVector(vector) : vector), localScale);
}

}  // namespace engine
