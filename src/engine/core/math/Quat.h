#pragma once

#include "engine/core/math/Vector.h"

namespace engine {

/// A rotation. Angles are degrees; a positive yaw turns right. All zeros, as in fresh network state, act as identity.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static const Quat identity;

    /// Turns about z, then x, then y.
    static Quat Euler(Vec3 degrees);
    static Quat Euler(float x, float y, float z) { return Euler({x, y, z}); }
    static Quat AngleAxis(float degrees, Vec3 axis);
    /// The shortest turn from one direction to another.
    static Quat FromTo(Vec3 from, Vec3 to);
    /// Points +z along `forward` and +y towards `up`. Identity for a zero `forward`.
    static Quat Look(Vec3 forward, Vec3 up = Vec3::up);

    /// Each in 0..360.
    Vec3 EulerAngles() const;
    /// The angle is in 0..360.
    void ToAngleAxis(float& degrees, Vec3& axis) const;
    Quat Normalized() const;
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    bool IsFinite() const { return Vec3{x, y, z}.IsFinite() && std::isfinite(w); }

    constexpr bool operator==(const Quat&) const = default;

    /// Applies `q` first.
    constexpr Quat operator*(Quat q) const {
        if (IsZero()) return q;
        if (q.IsZero()) return *this;
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Quat& operator*=(Quat q) { return *this = *this * q; }
    constexpr Vec3 operator*(Vec3 v) const {
        const Vec3 axis{x, y, z};
        const Vec3 twice = Cross(axis, v) * 2;
        return v + twice * w + Cross(axis, twice);
    }

private:
    constexpr bool IsZero() const { return w == 0 && x == 0 && y == 0 && z == 0; }
};

inline constexpr Quat Quat::identity{};

constexpr float Dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
/// The dot product is above 0.999999, so `q` and `-q` count as different.
constexpr bool Approximately(Quat a, Quat b) {
    return Dot(a, b) > 0.999999f;
}
/// Degrees, 0..180.
float Angle(Quat a, Quat b);
Quat Lerp(Quat a, Quat b, float t);
Quat Slerp(Quat a, Quat b, float t);
Quat SlerpUnclamped(Quat a, Quat b, float t);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
/// Turns the direction and blends the length.
Vec3 Slerp(Vec3 a, Vec3 b, float t);

std::string ToText(Quat q);

/// A position and a rotation.
struct Pose {
    Vec3 position;
    Quat rotation;

    constexpr bool operator==(const Pose&) const = default;
    constexpr Vec3 operator*(Vec3 point) const { return position + rotation * point; }
    constexpr Pose operator*(const Pose& local) const { return {*this * local.position, rotation * local.rotation}; }
    constexpr Pose Inverse() const { return {rotation.Inverse() * -position, rotation.Inverse()}; }
};

}  // namespace engine
