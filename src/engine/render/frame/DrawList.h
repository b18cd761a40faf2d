#pragma once

#include <span>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/frame/View.h"

namespace engine {

/// What may differ between the copies in one draw call.
struct Instance {
    Vec4 modelRows[3];
    Color color, emission;  ///< Linear.
    Vec4 surface;           ///< Metallic and roughness, in x and y; `Renderer::hiddenNear` in z.
};

/// One draw call per pass.
struct Batch {
    const Mesh* mesh = nullptr;
    Mesh::Part part;
    const Material* material = nullptr;
    const Shader* shader = nullptr;
    std::span<const Mat4> bones;  ///< Mesh to world, for a skinned mesh.
    bool blended = false;
    bool mirrored = false;
    bool castsShadows = false;
    bool cutsNear = false;  ///< Whether its copies hide what lies within their `Instance::surface.z` of the eye.
    uint32_t firstInstance = 0;
    uint32_t visibleCount = 0;  ///< The copies in view come first; the rest only cast shadows into it.
    uint32_t count = 0;
};

/// The culled, sorted and batched objects of one picture. Valid until the scene changes.
struct DrawList {
    std::vector<Instance> instances;
    std::vector<Batch> opaque;  ///< For colour: only the copies in view, near batches first.
    /// The same copies for the passes that write only depth: those that differ only in their material's values share
    /// a batch here, whose material is one of theirs. The copies in view come first, then the other casters.
    std::vector<Batch> depthOnly;
    std::vector<Batch> blended;  ///< In drawing order.
    std::vector<Batch> sharp;    ///< Blended too, drawn after the others at the target's size; see `View::sharpPanels`.
    Bounds casters;
};

}  // namespace engine
