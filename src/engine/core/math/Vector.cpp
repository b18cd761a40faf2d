/*
 * Holds the vector functions that need square roots, trigonometry or formatting. Guards for zero
 * lengths keep the divisions here from producing NaN.
 */
#include "engine/core/math/Vector.h"

#include <fmt/format.h>

namespace engine {

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    const float distance = Distance(current, target);
    // The zero test matters for a negative `maxDistance`, which otherwise moves away from the
    // target.
    return distance <= maxDistance || distance == 0 ? target : current + (target - current) / distance * maxDistance;
}

Vec3 ClampLength(Vec3 v, float maxLength) {
    const float length = v.Length();
    return length > maxLength ? v * (maxLength / length) : v;
}

Vec3 Project(Vec3 v, Vec3 direction) {
    const float squared = direction.LengthSquared();
    // Dividing by the squared length lets `direction` have any length.
    return squared > 0 ? direction * (Dot(v, direction) / squared) : Vec3::zero;
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
    return v - Project(v, normal);
}

Vec3 Reflect(Vec3 v, Vec3 normal) {
    return v - normal * (2 * Dot(v, normal));
}

Vec3 Perpendicular(Vec3 v) {
    const Vec3 direction = v.Normalized();
    if (direction == Vec3::zero) return Vec3::right;
    // Switches the helper axis for steep directions, as a cross product with a nearly parallel one
    // would be close to zero.
    return Cross(std::abs(direction.y) < 0.9f ? Vec3::up : Vec3::back, direction).Normalized();
}

float Angle(Vec3 from, Vec3 to) {
    // Adding 0 turns a dot product of -0 into +0; `atan2(0, -0)` would make the angle to a zero
    // vector 180 degrees.
    return Degrees(std::atan2(Cross(from, to).Length(), Dot(from, to) + 0.f));
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    // Exactly opposite vectors have a zero cross product, which counts as positive and gives 180.
    return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}

std::string ToText(Vec2 v) {
    return fmt::format("({:.2f}, {:.2f})", v.x, v.y);
}

std::string ToText(Vec3 v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

}  // namespace engine
