/*
 * Supplies the small vector types and the arithmetic on them that the rest of the maths builds on.
 * They are plain values: operators return new vectors, and the compound forms assign the result of
 * the binary ones. Lengths, normalising and tolerant comparison share one threshold, below which a
 * vector counts as having no direction and normalises to zero. Callers can therefore test a
 * normalised vector against zero instead of checking lengths themselves.
 */
#pragma once

#include <string>

#include "engine/core/math/Scalar.h"

namespace engine {

/// Vectors of this length or less have no direction.
inline constexpr float shortestVector = 1e-5f;

// Two floats with the same conventions as `Vec3`: products and quotients of two vectors go
// component by component, and `Dot` is a separate function.
struct Vec2 {
    float x = 0, y = 0;

    float LengthSquared() const { return x * x + y * y; }
    float Length() const { return std::sqrt(LengthSquared()); }
    // The result has length 1 or is exactly zero, never NaN for a zero vector.
    Vec2 Normalized() const { return Length() > shortestVector ? *this / Length() : Vec2(); }

    // Indices are not checked: anything but 0 means y.
    constexpr float& operator[](int axis) { return axis == 0 ? x : y; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : y; }
    constexpr bool operator==(const Vec2&) const = default;
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator+(Vec2 v) const { return {x + v.x, y + v.y}; }
    constexpr Vec2 operator-(Vec2 v) const { return {x - v.x, y - v.y}; }
    constexpr Vec2 operator*(Vec2 v) const { return {x * v.x, y * v.y}; }
    constexpr Vec2 operator/(Vec2 v) const { return {x / v.x, y / v.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // A zero divisor is not caught and gives infinities or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    friend constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }
    constexpr Vec2& operator+=(Vec2 v) { return *this = *this + v; }
    constexpr Vec2& operator-=(Vec2 v) { return *this = *this - v; }
    constexpr Vec2& operator*=(float s) { return *this = *this * s; }
    // The divisor is passed by value, so `v /= v.x` divides both components by the old x.
    constexpr Vec2& operator/=(float s) { return *this = *this / s; }
};

/// Left-handed: +x right, +y up, +z forward. `==` is exact; see `Approximately`.
struct Vec3 {
    float x = 0, y = 0, z = 0;

    // Only declared here, because `Vec3` is still incomplete inside its own body; the definitions
    // follow the struct.
    static const Vec3 zero, one, right, left, up, down, forward, back;

    // Enough for comparing lengths, and it spares the square root. Compare it with a squared
    // limit.
    float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(LengthSquared()); }
    Vec3 Normalized() const {
        const float length = Length();
        // (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). A NaN length fails the comparison, so
        // it too gives zero.
        return length > shortestVector ? *this / length : Vec3();
    }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
    // Returns a changed copy; the vector itself stays as it is.
    constexpr Vec3 WithX(float value) const { return {value, y, z}; }
    constexpr Vec3 WithY(float value) const { return {x, value, z}; }
    constexpr Vec3 WithZ(float value) const { return {x, y, value}; }
    constexpr Vec2 XY() const { return {x, y}; }

    // Any index other than 0 and 1 means z, without a check.
    constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    // Compares component by component, so -0 equals 0, and a vector containing NaN does not equal
    // even itself.
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator+(Vec3 v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr Vec3 operator-(Vec3 v) const { return {x - v.x, y - v.y, z - v.z}; }
    // Component by component, as for applying a scale per axis; it is neither `Dot` nor `Cross`.
    constexpr Vec3 operator*(Vec3 v) const { return {x * v.x, y * v.y, z * v.z}; }
    constexpr Vec3 operator/(Vec3 v) const { return {x / v.x, y / v.y, z / v.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    friend constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
    constexpr Vec3& operator+=(Vec3 v) { return *this = *this + v; }
    constexpr Vec3& operator-=(Vec3 v) { return *this = *this - v; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr Vec3& operator/=(float s) { return *this = *this / s; }
};

// `inline` allows these definitions in a header that many sources include, and `constexpr` makes
// them usable in constant expressions although they were declared `const`.
inline constexpr Vec3 Vec3::zero{0, 0, 0}, Vec3::one{1, 1, 1}, Vec3::right{1, 0, 0}, Vec3::left{-1, 0, 0},
    Vec3::up{0, 1, 0}, Vec3::down{0, -1, 0}, Vec3::forward{0, 0, 1}, Vec3::back{0, 0, -1};

// `Mat4` copies this struct byte for byte into a register of four floats, so it must stay exactly
// x, y, z, w in that order, with no further members.
struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;

    // Drops w without dividing by it.
    constexpr Vec3 XYZ() const { return {x, y, z}; }
    constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : axis == 2 ? z : w; }
    // `Mat4::Transposed` reads rows through this index; anything above 2 means w.
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : axis == 2 ? z : w; }
    constexpr bool operator==(const Vec4&) const = default;
    constexpr Vec4 operator+(Vec4 v) const { return {x + v.x, y + v.y, z + v.z, w + v.w}; }
    constexpr Vec4 operator-(Vec4 v) const { return {x - v.x, y - v.y, z - v.z, w - v.w}; }
    constexpr Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
};

constexpr float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Swapping the arguments flips the sign. With these axes Cross(up, forward) is right,
// Cross(forward, right) is up, and parallel or zero vectors give zero.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}
inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}
/// Closer than 1e-5.
inline bool Approximately(Vec3 a, Vec3 b) {
    // Both sides are squared to avoid the root. The limit is absolute, unlike the relative one for
    // floats, so it becomes very strict for large coordinates.
    return (a - b).LengthSquared() < shortestVector * shortestVector;
}
// A `t` outside 0..1 goes past the ends: from 0 to 10, 1.5 gives 15.
constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * Clamp01(t);
}
// Works per axis, so the result may be neither input: (1, 5, 0) and (2, 3, 0) give (1, 3, 0).
// `std::min` returns its first argument if either is NaN, so a NaN in `a` stays and one in `b` is
// ignored.
constexpr Vec3 Min(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
constexpr Vec3 Max(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}
// Going through `Max` keeps it usable in constant expressions.
constexpr Vec3 Abs(Vec3 v) {
    return Max(v, -v);
}

// Lands exactly on `target` once it is within reach, so repeated calls arrive instead of circling
// it.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
// Shortens only; a vector within the limit comes back unchanged.
Vec3 ClampLength(Vec3 v, float maxLength);
/// Zero if `direction` is.
Vec3 Project(Vec3 v, Vec3 direction);
// What is left of `v` after taking out its part along `normal`, which may have any length. A zero
// normal leaves `v` whole.
Vec3 ProjectOnPlane(Vec3 v, Vec3 normal);
// `normal` must have unit length, as it is not normalised: (1, -1, 0) on a floor facing up gives
// (1, 1, 0).
Vec3 Reflect(Vec3 v, Vec3 normal);
/// Some unit vector at a right angle to `v`.
Vec3 Perpendicular(Vec3 v);
/// Degrees, 0..180; 0 if either vector is zero.
float Angle(Vec3 from, Vec3 to);
/// Degrees, -180..180; positive where a positive turn about `axis` leads from one to the other.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);

/// "(1.00, 2.50, 0.00)"
std::string ToText(Vec2 v);
// Two decimals suit reading, not storing: 0.004 and 0 both print as 0.00.
std::string ToText(Vec3 v);

}  // namespace engine
