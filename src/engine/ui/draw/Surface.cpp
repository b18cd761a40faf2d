/*
 * Hands a painted canvas to the renderer, with one material for each batch. `Show` keeps pointers
 * into the drawing and `CurrentGeometry` passes them on, so the drawing has to stay in place
 * between the two.
 */
#include "engine/ui/draw/Surface.h"

#include "engine/ui/draw/UiShader.h"
#include "engine/ui/text/GlyphAtlas.h"

namespace engine::ui {

Ref<Surface> Surface::Create() {
    static const Static<Ref<SceneObject>> holder;
    if (!holder()) {
        holder() = SceneObject::Create("Canvas surfaces");
        holder()->KeepAcrossScenes();
    }
    return SceneObject::Create("Surface", holder())->AddComponent<Surface>([](Surface& surface) {
        surface.castShadows = false;
    });
}

void Surface::Show(const Drawing& drawing, const Mat4& toWorld, bool alwaysOnTop) {
    // Stored before the early return, so a canvas that only moves builds no new materials.
    meshToWorld = toWorld;
    if (mesh == &drawing.mesh && meshRevision == mesh->Revision() && onTop == alwaysOnTop) return;
    mesh = &drawing.mesh;
    meshRevision = mesh->Revision();
    onTop = alwaysOnTop;
    materials.clear();
    for (const Drawing::Batch& batch : drawing.batches) {
        // A copy, because the picture and depth test set below would otherwise reach every other
        // user of the material.
        Material& material = *materials.emplace_back((batch.material ? batch.material : StandardMaterial())->Copy());
        material.SetTexture(glyphsProperty, Service<GlyphAtlas>().GetTexture());
        if (batch.picture) material.SetTexture(batch.picture);
        if (alwaysOnTop) material.SetDepthTest(DepthTest::Always);
    }
}

Renderer::Geometry Surface::CurrentGeometry() {
    // Nothing to draw before the first `Show` or for an empty mesh.
    if (!mesh || mesh->DrawnParts().empty()) return {};
    return {mesh, &meshToWorld, mesh->LocalBounds().Transformed(meshToWorld)};
}

}  // namespace engine::ui
