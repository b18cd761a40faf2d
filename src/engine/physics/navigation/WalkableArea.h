#pragma once

#include <memory>
#include <optional>
#include <span>

#include "engine/core/math/Vector.h"

namespace engine {

/// Who is to walk, in metres and degrees.
struct WalkerSize {
    float radius = 0.25f;     ///< Metres.
    float height = 1.8f;      ///< Metres.
    float stepHeight = 0.4f;  ///< Metres.
    float slopeLimit = 45;    ///< Degrees.
};

/// The places on a set of triangles where a walker fits.
class WalkableArea {
public:
    /// Takes three corners per triangle. Throws if the area is too intricate to be stored.
    WalkableArea(std::span<const Vec3> corners, const WalkerSize& walker);
    ~WalkableArea();

    /// The nearest walkable point, if there is one within `reach`. Heights are true to about 5 cm.
    std::optional<Vec3> Nearest(Vec3 point, float reach) const;

private:
    struct Polygons;
    std::unique_ptr<Polygons> polygons;
};

}  // namespace engine
