#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math/Quat.h"

namespace engine {

/// Triangles of an authoring shape. Texture coordinates are in metres, so a tiling material has the same
/// scale on every shape.
struct Surface {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;

    uint32_t AddVertex(Vec3 position, Vec3 normal, Vec2 uv);
    /// Faces the way its vertices' normals point. A triangle without area is left out.
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    /// Joins the last `rows` x `columns` vertices, which were added row by row.
    void JoinGrid(size_t rows, size_t columns);
    void Append(const Surface& other, Vec3 position = Vec3::zero, Quat rotation = Quat::identity,
                Vec3 scale = Vec3::one);
};

/// Shapes are centred on the origin and stand along y unless their points say otherwise. Each function
/// throws an `Error` when its measures describe no shape.
namespace shapes {

Surface RoundedBox(Vec3 size, float radius);
/// Faces -z, with the whole texture across it.
Surface Quad(Vec2 size);
Surface Cylinder(float radius, float topRadius, float height, float bevel, int segments);
Surface Sphere(float radius, int segments);
/// `height` includes both caps.
Surface Capsule(float radius, float height, int segments);
Surface Torus(float radius, float tubeRadius, int segments);
/// Turns (radius, height) points about y. Walking the profile, the outside is on the right: start at the bottom.
Surface Lathe(std::span<const Vec2> profile, int segments);
/// A simple polygon in the xy plane, in either direction, made `depth` thick along z.
Surface Extrusion(std::span<const Vec2> outline, float depth, float bevel);
/// The radius runs from `radius` to `endRadius`. An open tube has flat ends.
Surface Tube(std::span<const Vec3> path, float radius, float endRadius, bool closed, int segments);

/// Replaces each corner by an arc that starts up to `distance` before it.
std::vector<Vec2> RoundCorners(std::span<const Vec2> points, float distance, bool closed);
std::vector<Vec3> RoundCorners(std::span<const Vec3> points, float distance, bool closed);

}  // namespace shapes
}  // namespace engine
