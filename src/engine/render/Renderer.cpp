/*
 * Manages what drawable components share: their materials, their entry in the `renderers` list of
 * `Graphics`, and the geometry they hand over. The list holds raw pointers to enabled renderers,
 * each of which remembers its own index. Materials may be shared between renderers until
 * `OwnMaterial` puts a private copy in the slot and notes it in `owned`.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Graphics.h"

namespace engine {

void Renderer::Describe(Type<Renderer>& type) {
    type.Field("materials", &Renderer::materials);
    type.Property("material", &Renderer::SharedMaterial, &Renderer::SetSharedMaterial);
    type.Field("castShadows", &Renderer::castShadows);
    type.Field("screenOverlay", &Renderer::screenOverlay);
    type.Field("sharp", &Renderer::sharp);
    type.Field("hiddenNear", &Renderer::hiddenNear);
    type.Field("sortOrder", &Renderer::sortOrder);
}

// Null clears the first slot but adds none to an empty list. Further slots are untouched.
void Renderer::SetSharedMaterial(Shared<Material> material) {
    if (!materials.empty()) {
        materials.front() = std::move(material);
    } else if (material) {
        materials.push_back(std::move(material));
    }
}

Shared<Material> Renderer::OwnMaterial(std::size_t index) {
    // An empty slot makes index 0 valid on a bare renderer; it is then filled with a copy of the
    // default.
    if (materials.empty()) materials.emplace_back();
    if (index >= materials.size()) throw Error("{} has no material {}", Label(), index);
    Shared<Material>& material = materials[index];
    // Only the first call for a slot copies. Later calls find the material in `owned` and return
    // the same one.
    if (!material || std::ranges::find(owned, Ref(material.get())) == owned.end()) {
        material = (material ? material : DefaultMaterial())->Copy();
        std::erase(owned, nullptr);
        owned.emplace_back(material.get());
    }
    return material;
}

std::vector<Shared<Material>> Renderer::OwnMaterials() {
    for (std::size_t i = 0; i < materials.size(); ++i) OwnMaterial(i);
    return materials;
}

void Renderer::AddMaterial(Shared<Material> material) {
    // Keeps the default look in slot 0, so the new material is drawn in addition to it and does
    // not replace it.
    if (materials.empty()) materials.push_back(DefaultMaterial());
    // Must precede the move, which empties `material`. Being listed as owned, it is not copied by
    // `OwnMaterial`.
    owned.emplace_back(material.get());
    materials.push_back(std::move(material));
}

void Renderer::RemoveMaterial(const Shared<Material>& material) {
    const Shared<Material> removed = material;  // The argument may be an element of the list.
    std::erase(owned, Ref(removed.get()));
    std::erase(materials, removed);
}

bool Renderer::IsVisible() {
    return IsActiveAndEnabled() && Service<Graphics>().Sees(*this);
}

void Renderer::WatchVisibility() {
    auto& watched = Service<Graphics>().watched;
    if (std::ranges::find(watched, Ref(this)) == watched.end()) watched.emplace_back(this);
}

void Renderer::OnEnable() {
    auto& renderers = Service<Graphics>().renderers;
    listIndex = renderers.size();
    renderers.push_back(this);
}

// Fills the gap with the last entry, so removal needs no search but changes the order. With A, B,
// C, disabling A moves C to index 0 and updates its `listIndex`. The last entry simply overwrites
// itself before it is popped.
void Renderer::OnDisable() {
    auto& renderers = Service<Graphics>().renderers;
    renderers[listIndex] = renderers.back();
    renderers[listIndex]->listIndex = listIndex;
    renderers.pop_back();
}

Renderer::Geometry Renderer::Placed(const Mesh* mesh) {
    const Mat4& toWorld = Owner().LocalToWorld();
    // Without a mesh the bounds shrink to a point at the object's position.
    return {mesh, &toWorld, mesh ? mesh->LocalBounds().Transformed(toWorld) : Bounds{toWorld.Translation(), {}}};
}

Renderer::Geometry Renderer::InWorld(const Mesh& mesh, float margin) {
    // Static because the returned geometry keeps a pointer to it.
    static constexpr Mat4 identity;
    if (mesh.DrawnParts().empty()) return Placed(nullptr);
    return {&mesh, &identity, {mesh.LocalBounds().center, mesh.LocalBounds().extents + Vec3::one * margin}};
}

Shared<Material> Renderer::DefaultMaterial() const {
    return Material::Default();
}

void Renderer::ReportVisibility(bool visible) {
    // Stores the new state and compares the old one in a single step, so only a change sends a
    // notification.
    if (std::exchange(wasVisible, visible) == visible) return;
    visible ? Notify::BecameVisible(Owner()) : Notify::BecameInvisible(Owner());
}

void MeshRenderer::Describe(Type<MeshRenderer>& type) {
    type.Base<Renderer>();
    type.Field("mesh", &MeshRenderer::mesh);
}

}  // namespace engine
