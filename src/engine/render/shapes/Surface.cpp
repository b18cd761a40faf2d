/*
 * Grows a triangle mesh in parallel arrays, where one index names a vertex's position, normal and
 * texture coordinate. JoinGrid and Append both go through AddTriangle, so dropping and turning
 * triangles is decided in one place.
 */
#include "engine/render/shapes/Surface.h"

#include <utility>

namespace engine {

uint32_t Surface::AddVertex(Vec3 position, Vec3 normal, Vec2 uv) {
    positions.push_back(position);
    normals.push_back(normal);
    uvs.push_back(uv);
    return uint32_t(positions.size() - 1);
}

void Surface::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    const Vec3 area = Cross(positions[b] - positions[a], positions[c] - positions[a]);
    if (Dot(area, area) < 1e-20f) return;
    if (Dot(area, normals[a] + normals[b] + normals[c]) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

// With 2 rows of 4 columns from vertex 0, the first cell gives (0,4,5) and (0,5,1).
void Surface::JoinGrid(size_t rows, size_t columns) {
    const size_t first = positions.size() - rows * columns;
    for (size_t row = 0; row + 1 < rows; ++row) {
        for (size_t column = 0; column + 1 < columns; ++column) {
            const auto corner = uint32_t(first + row * columns + column);
            const auto above = uint32_t(corner + columns);
            AddTriangle(corner, above, above + 1);
            AddTriangle(corner, above + 1, corner + 1);
        }
    }
}

void Surface::Append(const Surface& other, Vec3 position, Quat rotation, Vec3 scale) {
    const auto first = uint32_t(positions.size());
    for (size_t i = 0; i < other.positions.size(); ++i) {
        // Normals are divided by the scale, so they stay at right angles to stretched surfaces. No
        // scale axis may be zero.
        AddVertex(position + rotation * (other.positions[i] * scale),
                  rotation * (other.normals[i] / scale).Normalized(), other.uvs[i]);
    }
    // A mirroring scale reverses the corner order, which AddTriangle sets right from the normals.
    for (size_t i = 0; i < other.indices.size(); i += 3)
        AddTriangle(first + other.indices[i], first + other.indices[i + 1], first + other.indices[i + 2]);
}

}  // namespace engine
