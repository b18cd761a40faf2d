#pragma once

#include <span>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

/// Draws its object while enabled. Material `i` draws part `i` of the mesh; further materials each draw the whole mesh
/// once more, as outlines do. Without any material it is drawn plain grey.
class Renderer : public Component {
public:
    /// What is drawn right now. Valid until the renderer changes.
    struct Geometry {
        const Mesh* mesh = nullptr;
        const Mat4* toWorld = nullptr;
        Bounds bounds;  ///< In the world.
        std::span<const Mat4> bones;
    };

    static void Describe(Type<Renderer>& type);

    /// The first material, which other renderers may be using too; null without one.
    Shared<Material> SharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }
    void SetSharedMaterial(Shared<Material> material);
    /// A material that only this renderer uses: the first call puts a copy in place of the shared one.
    Shared<Material> OwnMaterial(std::size_t index = 0);
    std::vector<Shared<Material>> OwnMaterials();
    /// Appends an extra pass. It counts as the renderer's own, so it is never replaced by a copy.
    void AddMaterial(Shared<Material> material);
    void RemoveMaterial(const Shared<Material>& material);

    /// Also works while disabled.
    Bounds WorldBounds() { return CurrentGeometry().bounds; }
    /// Whether an enabled camera has it in view, whatever hides it. Needs no graphics device. A skinned mesh is judged
    /// by where its bones were in the last picture, if that was in this frame or the one before.
    bool IsVisible();
    /// From now on the object's components get `OnBecameVisible` and `OnBecameInvisible` at the end of each frame in
    /// which `IsVisible` changed.
    void WatchVisibility();
    virtual Geometry CurrentGeometry() = 0;

    std::vector<Shared<Material>> materials;
    bool castShadows = true;
    /// Draws over the finished screen, at full resolution, whatever the cameras do. World x and y are then pixels from
    /// the bottom left of the screen.
    bool screenOverlay = false;
    /// A blended surface that stays sharp while the screen's scene is drawn at a lower render scale: it is drawn over
    /// the scaled picture at the screen's own size, behind what stands in front of it. For panels and their text.
    bool sharp = false;
    /// Metres around the camera in which this renderer's surface is not drawn in colour, as if cut away: for the
    /// user's own body, seen from inside, whose sleeve would fill the view. It still casts its shadow. 0 draws all.
    float hiddenNear = 0;
    /// Blended surfaces draw by rising order, then from back to front. The parts of one renderer stay in sequence.
    int sortOrder = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// `mesh` at the object's pose.
    Geometry Placed(const Mesh* mesh);
    /// `mesh`, whose positions are in the world already; shaders may move them by up to `margin`.
    Geometry InWorld(const Mesh& mesh, float margin);
    /// What stands in when there is no material.
    virtual Shared<Material> DefaultMaterial() const;

private:
    friend class Graphics;
    friend class Batcher;

    /// What culling needs of it, which may be a little out of date.
    virtual Geometry CullingGeometry() { return CurrentGeometry(); }
    void ReportVisibility(bool visible);

    std::vector<Ref<Material>> owned;
    std::size_t listIndex = 0;
    bool wasVisible = false;
};

class MeshRenderer : public Renderer {
public:
    static void Describe(Type<MeshRenderer>& type);

    Geometry CurrentGeometry() override { return Placed(mesh.get()); }

    Shared<Mesh> mesh;
};

}  // namespace engine
