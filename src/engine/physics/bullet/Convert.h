#pragma once

#include <LinearMath/btTransform.h>

#include "engine/core/math/Quat.h"

namespace engine::bullet {

// Nothing is mirrored: the equations of motion read the same in a left-handed space.

inline btVector3 ToBullet(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btTransform ToBullet(const Pose& pose) {
    const Quat q = pose.rotation.Normalized();
    return btTransform({q.x, q.y, q.z, q.w}, ToBullet(pose.position));
}
inline Vec3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Pose FromBullet(const btTransform& transform) {
    const btQuaternion q = transform.getRotation();
    return {FromBullet(transform.getOrigin()), {q.x(), q.y(), q.z(), q.w()}};
}

}  // namespace engine::bullet
