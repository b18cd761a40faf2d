#pragma once

#include "engine/render/shapes/Surface.h"
#include "tools/model/sculpt/Field.h"

namespace tools {

struct Resolution {
    Vec3 low, high;         ///< A box that holds the whole solid.
    float cell;             ///< About the size of the smallest feature, in metres.
    size_t triangles;       ///< How many to keep.
    float softness = 0.8f;  ///< Over how many cells the shading is evened out.
};

/// The smooth-shaded surface of a solid, without meaningful texture coordinates.
Surface Polygonise(const Field& field, const Resolution& resolution);

/// Collapses the edges that matter least until `triangles` remain. Leaves unused vertices and stale normals.
void Simplify(Surface& surface, size_t triangles);

}  // namespace tools
