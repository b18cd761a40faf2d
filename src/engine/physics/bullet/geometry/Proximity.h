#pragma once

#include "engine/physics/bullet/geometry/Geometry.h"

namespace engine::bullet {

/// A geometry at a place in the world. All arguments and results here are in world space.
struct Placed {
    const Geometry& geometry;
    const btTransform& pose;
};

/// What a sweep does about a surface that the pill touches from the start.
enum class AtStart { Ignore, Block };

std::optional<SurfaceHit> CastRay(const btVector3& from, const btVector3& direction, float reach, Placed target);

/// How far the pill gets along `direction` (length 1) before it meets the target.
std::optional<SurfaceHit> Sweep(const Pill& pill, const btVector3& direction, float reach, Placed target,
                                AtStart atStart);

/// The deepest overlap: moving the pill by `normal * distance` undoes it.
std::optional<SurfaceHit> Penetration(const Pill& pill, Placed target);

/// Two triangle meshes never overlap each other.
bool Overlap(Placed a, Placed b);

}  // namespace engine::bullet
