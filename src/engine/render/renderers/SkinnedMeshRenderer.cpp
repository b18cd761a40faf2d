/*
 * Supplies a mesh along with the bone matrices that pose it. Blended first yields the mesh or a
 * copy with its blend shapes added, then Skin computes matrices and bounds for that shape. Both
 * steps are cached against what they were made from, and CullingGeometry may reuse slightly older
 * bounds to put the work off until drawing.
 */
#include "engine/render/renderers/SkinnedMeshRenderer.h"

#include "engine/core/time/Time.h"

namespace engine {
namespace {

void AddScaled(std::vector<Vec3>& values, const std::vector<Vec3>& offsets, float weight) {
    // A shape whose offsets do not match the vertex count, such as one without normals, adds
    // nothing.
    if (weight == 0 || offsets.size() != values.size()) return;
    for (std::size_t i = 0; i < values.size(); ++i) values[i] += offsets[i] * weight;
}

}  // namespace

void SkinnedMeshRenderer::Describe(Type<SkinnedMeshRenderer>& type) {
    type.Base<MeshRenderer>();
    type.Field("bones", &SkinnedMeshRenderer::bones);
    type.Field("blendShapeWeights", &SkinnedMeshRenderer::blendShapeWeights);
}

float SkinnedMeshRenderer::BlendShapeWeight(int index) const {
    return index >= 0 && index < std::ssize(blendShapeWeights) ? blendShapeWeights[index] : 0;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (!mesh || index < 0 || index >= std::ssize(mesh->blendShapes)) return;
    // The list follows the mesh: new entries start at 0 and surplus ones are dropped.
    blendShapeWeights.resize(mesh->blendShapes.size());
    blendShapeWeights[index] = weight;
}

Renderer::Geometry SkinnedMeshRenderer::CurrentGeometry() {
    Geometry geometry = Placed(Blended());
    const Mesh* shape = geometry.mesh;
    if (!shape || shape->joints.empty() || shape->DrawnParts().empty() || bones.empty()) return geometry;
    // Culling and drawing ask in turn, with nothing moved in between.
    if (!IsSkinCurrent(*shape)) Skin(*shape, geometry);
    // Without a box for any bone, the bounds of the placed mesh remain.
    geometry.bounds = skinned.bounds.value_or(geometry.bounds);
    geometry.bones = boneMatrices;
    return geometry;
}

Renderer::Geometry SkinnedMeshRenderer::CullingGeometry() {
    // Bones move little from one frame to the next, while finding their matrices is most of a skinned mesh's cost.
    const bool recent = skinned.frame + 1 >= Time::Frame() && skinned.from.Get() == mesh.get();
    if (!recent || !skinned.bounds || !HasSameBones()) return CurrentGeometry();
    return {.mesh = mesh.get(), .toWorld = &Owner().LocalToWorld(), .bounds = *skinned.bounds};
}

bool SkinnedMeshRenderer::HasSameBones() const {
    if (skinned.bones.size() != bones.size()) return false;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (skinned.bones[i] != bones[i].Get()) return false;
    }
    return true;
}

bool SkinnedMeshRenderer::IsSkinCurrent(const Mesh& shape) const {
    if (skinned.shape.Get() != &shape || skinned.revision != shape.Revision()) return false;
    // The count is asked of the class, not of one bone, so it is compared as a whole rather than
    // bone by bone.
    return skinned.poseChanges == SceneObject::PoseChanges() && HasSameBones();
}

void SkinnedMeshRenderer::Skin(const Mesh& shape, const Geometry& geometry) {
    // Each vertex is a weighted mean of points in the bones' boxes, so it lies within the box around them all.
    Vec3 low = Vec3::one * infinity, high = -low;
    boneMatrices.resize(shape.BoneBounds().size());
    for (std::size_t i = 0; i < boneMatrices.size(); ++i) {
        const Mat4& inverseBind = shape.inverseBindMatrices.at(i);
        // For a missing bone the inverse bind matrix cancels out below, leaving the object's own
        // matrix.
        const Mat4 bone =
            i < bones.size() && bones[i] ? bones[i]->LocalToWorld() : *geometry.toWorld * inverseBind.Inverse();
        boneMatrices[i] = bone * inverseBind;
        if (const auto& box = shape.BoneBounds()[i]) {
            // The box is placed by the bone's own matrix, without the inverse bind matrix.
            const Bounds placed = box->Transformed(bone);
            low = Min(low, placed.Min());
            high = Max(high, placed.Max());
        }
    }
    const std::optional<Bounds> bounds = low.x <= high.x ? std::optional(Bounds::Between(low, high)) : std::nullopt;
    // `shape` may be the blended copy, so the source mesh is noted too; CullingGeometry compares
    // that one without blending.
    skinned.from = mesh.get();
    skinned.shape = shape;
    skinned.revision = shape.Revision();
    skinned.frame = Time::Frame();
    skinned.poseChanges = SceneObject::PoseChanges();
    skinned.bounds = bounds;
    skinned.bones.clear();
    for (const Ref<SceneObject>& bone : bones) skinned.bones.push_back(bone.Get());
}

const Mesh* SkinnedMeshRenderer::Blended() {
    // An empty list also counts as all zero, so an unblended mesh is used directly and not copied.
    if (!mesh || std::ranges::all_of(blendShapeWeights, [](float weight) { return weight == 0; })) return mesh.get();
    if (blendedFrom != mesh.get() || blendedRevision != mesh->Revision()) {
        blended = mesh->Copy();
        blended->blendShapes = {};
        blendedFrom = mesh.get();
        blendedRevision = mesh->Revision();
        // Some weight is not zero here, so an empty list is sure to differ and the new copy gets
        // blended below.
        blendedWeights.clear();
    }
    if (blendedWeights != blendShapeWeights) {
        blendedWeights = blendShapeWeights;
        // Each blend starts from the source again; otherwise a weight going from 0.5 to 0.7 would
        // add up to 1.2.
        blended->positions = mesh->positions;
        blended->normals = mesh->normals;
        for (std::size_t i = 0; i < std::min(blendedWeights.size(), mesh->blendShapes.size()); ++i) {
            AddScaled(blended->positions, mesh->blendShapes[i].positions, blendedWeights[i]);
            AddScaled(blended->normals, mesh->blendShapes[i].normals, blendedWeights[i]);
        }
        blended->Commit();
    }
    return blended.get();
}

}  // namespace engine
