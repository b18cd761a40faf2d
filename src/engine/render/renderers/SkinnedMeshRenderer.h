#pragma once

#include "engine/render/Renderer.h"

namespace engine {

/// A mesh that follows bones and blends shapes. With bones, the pose of its own object does not matter.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    static void Describe(Type<SkinnedMeshRenderer>& type);

    /// 0..1, by the index in the mesh's `blendShapes`. An index that the mesh lacks reads 0 and is not written.
    float BlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    Geometry CurrentGeometry() override;

    /// One for each of the mesh's inverse bind matrices. Vertices of a missing bone stay with the object.
    std::vector<Ref<SceneObject>> bones;
    std::vector<float> blendShapeWeights;

private:
    /// What the bone matrices were made from.
    struct Skinned {
        Ref<const Mesh> from, shape;  ///< The mesh, and the one with its shapes blended.
        std::uint64_t revision = 0;
        std::uint64_t frame = 0;
        std::uint64_t poseChanges = 0;
        std::vector<const SceneObject*> bones;
        std::optional<Bounds> bounds;
    };

    Geometry CullingGeometry() override;
    const Mesh* Blended();
    bool HasSameBones() const;
    bool IsSkinCurrent(const Mesh& shape) const;
    void Skin(const Mesh& shape, const Geometry& geometry);

    std::vector<Mat4> boneMatrices;
    Skinned skinned;
    Shared<Mesh> blended;
    Ref<Mesh> blendedFrom;
    std::uint64_t blendedRevision = 0;
    std::vector<float> blendedWeights;
};

}  // namespace engine
