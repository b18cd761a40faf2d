#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/Color.h"
#include "engine/core/math/Geometry.h"
#include "engine/scene/content/Asset.h"

namespace engine {

/// Triangles in main memory. Fill the lists, then call `Commit`; do both again to change it.
///
/// Seen from its front a triangle runs clockwise, so `Cross(b - a, c - a)` points outwards.
/// Each per-vertex list is either empty or as long as `positions`.
class Mesh : public Asset {
public:
    static constexpr std::size_t maxBones = 256;

    /// A run of `indices` that is drawn with one material.
    struct Part {
        std::uint32_t firstIndex = 0, indexCount = 0;
    };
    /// Offsets per vertex at weight 1. `normals` may be empty.
    struct BlendShape {
        std::string name;
        std::vector<Vec3> positions, normals;
    };
    using Joints = std::array<std::uint16_t, 4>;

    static void Describe(Type<Mesh>& type);

    /// Empties every list and keeps their memory.
    void Clear();
    /// A committed mesh with the same data.
    Shared<Mesh> Copy() const;
    /// Averages the normals of the triangles at each vertex.
    void ComputeNormals();
    /// Checks the lists, measures the bounds and has the mesh uploaded when it is next drawn.
    /// Throws if they do not fit together, and the mesh then draws nothing.
    void Commit();

    /// -1 if there is none.
    int FindBlendShape(std::string_view name) const;
    const Bounds& LocalBounds() const { return bounds; }
    /// As committed: `parts`, or else one part for the whole; none for an empty mesh.
    const std::vector<Part>& DrawnParts() const { return drawnParts; }
    Part Whole() const { return {0, committedIndices}; }
    /// Per bone, the box around the vertices it moves, in the bone's space.
    const std::vector<std::optional<Bounds>>& BoneBounds() const { return boneBounds; }
    /// Grows with every `Commit`.
    std::uint64_t Revision() const { return revision; }

    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;                    ///< (0, 0) is the top left of a texture.
    std::vector<Color> colors;                ///< Multiply the material's colour.
    std::array<std::vector<Vec4>, 3> extras;  ///< Reach shaders as `vExtra0` to `vExtra2`.
    std::vector<Vec3> smoothNormals;          ///< Outlines grow along these; along the normals where zero.
    std::vector<std::uint32_t> indices;
    std::vector<Part> parts;

    std::vector<Joints> joints;
    std::vector<Vec4> weights;              ///< Each sums to 1.
    std::vector<Mat4> inverseBindMatrices;  ///< Per bone, from the mesh's space to the bone's.
    std::vector<BlendShape> blendShapes;

    /// For lines and particles: each vertex moves by `extras[0]` metres (x across, y along) in the plane that faces
    /// the camera. "Along" is its normal, or the camera's up where that is zero; z from -1 to 1 rounds the shading.
    bool facesCamera = false;

protected:
    /// Commits a mesh from a content file, with computed normals if it gave none.
    void OnLoaded() override;

private:
    void Check() const;
    void MeasureBones();

    Bounds bounds;
    std::vector<Part> drawnParts;
    std::uint32_t committedIndices = 0;
    std::vector<std::optional<Bounds>> boneBounds;
    std::uint64_t revision = 0;
};

}  // namespace engine
