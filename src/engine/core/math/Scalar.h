#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

inline constexpr float pi = std::numbers::pi_v<float>;
inline constexpr float infinity = std::numeric_limits<float>::infinity();

constexpr float Radians(float degrees) {
    return degrees * (pi / 180);
}
constexpr float Degrees(float radians) {
    return radians * (180 / pi);
}

/// Unlike `std::clamp` it is defined for `low > high`, where the lower bound is tested first.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    return value < low ? low : value > high ? high : value;
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0, 1);
}
/// 1 for zero.
constexpr float Sign(float value) {
    return value >= 0 ? 1.f : -1.f;
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
/// Every `Lerp` clamps `t` to 0..1.
constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
/// Where `value` lies between `a` and `b`, in 0..1; 0 if they are equal.
constexpr float InverseLerp(float a, float b, float value) {
    return a == b ? 0 : Clamp01((value - a) / (b - a));
}
/// From `a` to `b`, easing in and out.
constexpr float SmoothStep(float a, float b, float t) {
    t = Clamp01(t);
    return LerpUnclamped(a, b, t * t * (3 - 2 * t));
}
inline float MoveTowards(float current, float target, float maxDelta) {
    return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}
/// Wraps into 0..length.
inline float Repeat(float value, float length) {
    return Clamp(value - std::floor(value / length) * length, 0, length);
}
inline float PingPong(float value, float length) {
    return length - std::abs(Repeat(value, 2 * length) - length);
}
/// The shortest turn between two angles, in -180..180 degrees.
inline float DeltaAngle(float from, float to) {
    const float delta = Repeat(to - from, 360);
    return delta > 180 ? delta - 360 : delta;
}
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}
inline bool Approximately(float a, float b) {
    return std::abs(b - a) <= 1e-6f * std::max(std::abs(a), std::abs(b));
}
/// Halves go to the even neighbour.
inline int RoundToInt(float value) {
    return static_cast<int>(std::lrint(value));
}

/// A critically damped spring for numbers and vectors; the caller keeps `velocity` between calls.
template <class T>
T SmoothDamp(T current, T target, T& velocity, float smoothTime, float deltaTime) {
    const float omega = 2 / std::max(smoothTime, 1e-4f);
    const float decay = std::exp(-omega * deltaTime);
    const T offset = current - target;
    const T push = (velocity + offset * omega) * deltaTime;
    velocity = (velocity - push * omega) * decay;
    return target + (offset + push) * decay;
}

}  // namespace engine
