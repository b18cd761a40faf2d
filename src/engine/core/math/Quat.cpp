/*
 * Makes rotations from angles, axes and directions, reads them back as angles, and blends between
 * them. Most functions normalise their inputs first, which also turns an all-zero quaternion into
 * identity. The blends share one weighted sum that normalises its result, so their weights need
 * not add up to 1.
 */
#include "engine/core/math/Quat.h"

#include <fmt/format.h>

namespace engine {
namespace {

Quat Blend(Quat a, float weightA, Quat b, float weightB) {
    return Quat{a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB, a.z * weightA + b.z * weightB,
                a.w * weightA + b.w * weightB}
        .Normalized();
}

// Each branch computes the quaternion times four times one of its own components, and normalising
// removes that factor. The tests pick a component that is well away from zero. A half turn about y
// has r.x = -1, u.y = 1, f.z = -1: the first formula would give all zeros, the third gives (0, 4,
// 0, 0).
Quat FromBasis(Vec3 r, Vec3 u, Vec3 f) {
    if (r.x + u.y + f.z > 0) return Quat{u.z - f.y, f.x - r.z, r.y - u.x, 1 + r.x + u.y + f.z}.Normalized();
    if (r.x >= u.y && r.x >= f.z) return Quat{1 + r.x - u.y - f.z, r.y + u.x, r.z + f.x, u.z - f.y}.Normalized();
    if (u.y > f.z) return Quat{r.y + u.x, 1 + u.y - r.x - f.z, u.z + f.y, f.x - r.z}.Normalized();
    return Quat{r.z + f.x, u.z + f.y, 1 + f.z - r.x - u.y, r.y - u.x}.Normalized();
}

/// Rounding noise just below zero reads as 0 and not as 360.
float PositiveDegrees(double radians) {
    // -30 degrees become 330, while -0.00005 becomes 0.
    const auto degrees = static_cast<float>(radians * 180 / std::numbers::pi);
    return degrees < -1e-4f ? degrees + 360 : std::max(0.f, degrees);
}

}  // namespace

Quat Quat::Euler(Vec3 degrees) {
    return AngleAxis(degrees.y, Vec3::up) * AngleAxis(degrees.x, Vec3::right) * AngleAxis(degrees.z, Vec3::forward);
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const float length = axis.Length();
    if (length == 0) return identity;
    // Rotating a vector applies the quaternion twice, so it holds half the angle: 90 degrees about
    // y is (0, 0.7071, 0, 0.7071).
    const float half = Radians(degrees) / 2;
    const Vec3 v = axis / length * std::sin(half);
    return {v.x, v.y, v.z, std::cos(half)};
}

Quat Quat::FromTo(Vec3 from, Vec3 to) {
    from = from.Normalized();
    to = to.Normalized();
    const float cosine = Dot(from, to);
    // For opposite directions the cross product and 1 + cosine both vanish, leaving no axis, so
    // any perpendicular one serves for the half turn.
    if (cosine < -0.999999f) return AngleAxis(180, Perpendicular(from));
    const Vec3 axis = Cross(from, to);
    // The sine and 1 + cosine of an angle are in the ratio of the sine and cosine of its half, so
    // normalising halves the angle without trigonometry. A zero direction ends up as identity.
    return Quat{axis.x, axis.y, axis.z, 1 + cosine}.Normalized();
}

Quat Quat::Look(Vec3 forward, Vec3 up) {
    forward = forward.Normalized();
    const Vec3 right = Cross(up.Normalized(), forward).Normalized();
    // `up` is parallel to `forward`, or one of them is zero. The roll is then undefined, and the
    // shortest turn is taken.
    if (right == Vec3::zero) return FromTo(Vec3::forward, forward);
    return FromBasis(right, Cross(forward, right), forward);
}

Vec3 Quat::EulerAngles() const {
    const Quat q = Normalized();
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    const double sinPitch = 2 * (w * x - y * z);
    const double sinYaw = 2 * (x * z + w * y), cosYaw = w * w + z * z - x * x - y * y;
    // With `atan2` on this length the pitch stays accurate near 90 degrees, and rounding cannot
    // leave the domain as it could with `asin`.
    const double cosPitch = std::hypot(sinYaw, cosYaw);
    const float pitch = PositiveDegrees(std::atan2(sinPitch, cosPitch));
    if (cosPitch < 1e-4) {  // Looking straight up or down, roll is the same turn as yaw.
        return {pitch, PositiveDegrees(std::atan2(2 * (w * y - x * z), w * w + x * x - y * y - z * z)), 0};
    }
    return {pitch, PositiveDegrees(std::atan2(sinYaw, cosYaw)),
            PositiveDegrees(std::atan2(2 * (x * y + w * z), w * w + y * y - x * x - z * z))};
}

void Quat::ToAngleAxis(float& degrees, Vec3& axis) const {
    const Quat q = Normalized();
    const Vec3 v{q.x, q.y, q.z};
    const float length = v.Length();
    degrees = Degrees(2 * std::atan2(length, q.w));
    // Without a turn any axis would do, but callers still get one of unit length.
    axis = length > 0 ? v / length : Vec3::right;
}

Quat Quat::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    return length > 1e-12f ? Quat{x / length, y / length, z / length, w / length} : identity;
}

float Angle(Quat a, Quat b) {
    const Quat turn = a.Normalized().Inverse() * b.Normalized();
    // `q` and `-q` are the same rotation; the absolute value picks the shorter turn, which keeps
    // the result within 180 degrees.
    return Degrees(2 * std::atan2(Vec3{turn.x, turn.y, turn.z}.Length(), std::abs(turn.w)));
}

Quat Lerp(Quat a, Quat b, float t) {
    a = a.Normalized();
    b = b.Normalized();
    t = Clamp01(t);
    // Flipping `b` when the dot product is negative takes the shorter way round.
    return Blend(a, 1 - t, b, t * Sign(Dot(a, b)));
}

Quat SlerpUnclamped(Quat a, Quat b, float t) {
    a = a.Normalized();
    b = b.Normalized();
    const float cosine = Dot(a, b);
    // Near-equal rotations make the sines below almost zero, so their sum would have hardly any
    // length to normalise; a linear blend is close enough here.
    if (std::abs(cosine) > 0.9995f) return Blend(a, 1 - t, b, t * Sign(cosine));
    const float angle = std::acos(std::abs(cosine));
    return Blend(a, std::sin((1 - t) * angle), b, std::sin(t * angle) * Sign(cosine));
}

Quat Slerp(Quat a, Quat b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    // The zero test guards the division when `maxDegrees` is negative. A negative limit otherwise
    // turns away from `to`.
    return angle <= maxDegrees || angle == 0 ? to : SlerpUnclamped(from, to, maxDegrees / angle);
}

Vec3 Slerp(Vec3 a, Vec3 b, float t) {
    // A zero vector has no direction to turn, so the blend goes straight.
    if (a.Normalized() == Vec3::zero || b.Normalized() == Vec3::zero) return Lerp(a, b, t);
    return Slerp(Quat::identity, Quat::FromTo(a, b), t) * a.Normalized() * Lerp(a.Length(), b.Length(), t);
}

std::string ToText(Quat q) {
    return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", q.x, q.y, q.z, q.w);
}

}  // namespace engine
