#pragma once

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/math/Quat.h"

namespace tools {

using namespace engine;

/// A solid, as the approximate distance in metres from a point to its surface; negative inside.
using Field = std::function<float(Vec3)>;

/// 0 at `from`, 1 at `to`, eased between them. `from` may be the larger one.
inline float Ramp(float from, float to, float value) {
    const float t = std::clamp((value - from) / (to - from), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

/// Both solids, with a fillet about `blend` wide where they meet.
inline float Join(float a, float b, float blend) {
    const float overlap = std::max(blend - std::abs(a - b), 0.f);
    return std::min(a, b) - overlap * overlap / (4 * blend);
}

/// What the solids have in common, with the edge rounded.
inline float Trim(float a, float b, float blend) {
    return -Join(-a, -b, blend);
}

inline float Carve(float solid, float tool, float blend) {
    return Trim(solid, -tool, blend);
}

inline float Ball(Vec3 p, Vec3 centre, float radius) {
    return (p - centre).Length() - radius;
}

inline float Ellipsoid(Vec3 p, Vec3 centre, Vec3 radii) {
    const Vec3 scaled = (p - centre) / radii;
    const float size = scaled.Length(), slope = (scaled / radii).Length();
    return slope > 1e-6f ? size * (size - 1) / slope : -std::min({radii.x, radii.y, radii.z});
}

/// A tapering capsule.
inline float Limb(Vec3 p, Vec3 from, Vec3 to, float fromRadius, float toRadius) {
    const Vec3 axis = to - from;
    const float t = std::clamp(Dot(p - from, axis) / Dot(axis, axis), 0.f, 1.f);
    return (p - from - axis * t).Length() - fromRadius - (toRadius - fromRadius) * t;
}

inline float Block(Vec3 p, Vec3 centre, Vec3 half, float radius) {
    const Vec3 d = p - centre;
    const Vec3 q = Vec3(std::abs(d.x), std::abs(d.y), std::abs(d.z)) - half + Vec3::one * radius;
    const Vec3 outside(std::max(q.x, 0.f), std::max(q.y, 0.f), std::max(q.z, 0.f));
    return outside.Length() + std::min(std::max({q.x, q.y, q.z}), 0.f) - radius;
}

/// For solids that are the same on both sides of x = 0.
inline Vec3 Folded(Vec3 p) {
    return {std::abs(p.x), p.y, p.z};
}

inline Vec3 Mirrored(Vec3 p) {
    return {-p.x, p.y, p.z};
}

/// From 0xRRGGBB.
inline Vec3 Rgb(uint32_t hex) {
    return Vec3(float(hex >> 16 & 255), float(hex >> 8 & 255), float(hex & 255)) / 255.f;
}

/// The outward direction, averaged over `reach` metres.
Vec3 NormalAt(const Field& field, Vec3 point, float reach);
/// Where a ray that starts outside first meets the solid; its closest approach when it misses.
Vec3 Hit(const Field& field, Vec3 from, Vec3 direction);

}  // namespace tools
