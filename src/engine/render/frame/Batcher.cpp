/*
 * Turns the renderers that matter to one view into instanced batches. Build culls them, Add splits
 * each into one item per material, and GroupOf collects items that can share a draw call.
 * EmitOpaque then lays out the instances of the solid groups, sorted by nearness, and EmitBlended
 * appends the blended ones in strict drawing order. The two must run in this order, because the
 * first sizes the instance array for both. The returned list is reused, so the next Build
 * overwrites it.
 */
#include "engine/render/frame/Batcher.h"

#include "engine/render/frame/Hash.h"

namespace engine {
namespace {

// Stores the matrix as its first three rows, since the last row of a pose is always 0 0 0 1. The
// third surface value is replaced by hiddenNear, which can thus differ within a batch.
Instance InstanceOf(const Mat4& m, const Material& material, float hiddenNear) {
    Vec4 surface = material.Surface();
    surface.z = hiddenNear;
    return {{{m[0].x, m[1].x, m[2].x, m[3].x}, {m[0].y, m[1].y, m[2].y, m[3].y}, {m[0].z, m[1].z, m[2].z, m[3].z}},
            material.LinearColor(),
            material.LinearEmission(),
            surface};
}

// The sign of the determinant: a scale of (-1, 1, 1) gives -1 and turns the triangles' winding
// round, while two negative axes cancel out.
bool Mirrors(const Mat4& m) {
    return Dot(Cross(m[0].XYZ(), m[1].XYZ()), m[2].XYZ()) < 0;
}

// GroupOf compares nothing but this key, so whatever has to separate two batches must enter it.
// Multiplying the bones' address by 8 frees three low bits for the flags. Renderers without bones
// can share a batch, while skinned ones with bones of their own cannot.
std::uint64_t KeyOf(const Batch& batch) {
    const std::uint64_t part = std::uint64_t(batch.part.firstIndex) << 32 | batch.part.indexCount;
    const std::uint64_t rest = std::bit_cast<std::uintptr_t>(batch.bones.data()) * 8 + batch.cutsNear * 4 +
                               batch.mirrored * 2 + batch.castsShadows;
    return Mix(Mix(batch.material->BatchKey(), std::bit_cast<std::uintptr_t>(batch.mesh)), Mix(part, rest));
}

/// What a pass that writes only depth reads of a batch: its shape, its shader, how it is culled and tested, and the
/// material's values only where they cut holes.
std::uint64_t DepthKeyOf(const Batch& batch, const Shader& shader) {
    const Material& material = *batch.material;
    const std::uint64_t part = std::uint64_t(batch.part.firstIndex) << 32 | batch.part.indexCount;
    const std::uint64_t rest =
        std::bit_cast<std::uintptr_t>(batch.bones.data()) * 4 + batch.mirrored * 2 + batch.castsShadows;
    const std::uint64_t state =
        std::uint64_t(material.GetDepthTest()) * 4 + material.IsDoubleSided() * 2 + batch.cutsNear;
    // Other materials contribute 0, so that meshes differing only in colour or texture share one
    // depth batch.
    const std::uint64_t cut = material.GetBlend() == Material::Blend::Cutout ? material.BatchKey() : 0;
    return Mix(Mix(Mix(std::bit_cast<std::uintptr_t>(batch.mesh), part), Mix(rest, state)),
               Mix(std::bit_cast<std::uintptr_t>(&shader), cut));
}

/// Whether its shadow can fall within the shadow distance of the camera.
bool InShadowRange(const Bounds& bounds, const View& view) {
    // Measures the distance from the line through the shadow centre towards the sun, by
    // Pythagoras, which needs toSun at length 1. A caster 500 m straight up that line gives 0 and
    // counts, since its shadow can still fall near the camera.
    const Vec3 offset = bounds.center - view.shadowCenter;
    const float towardsSun = Dot(offset, view.lighting.toSun);
    const float reach = 1.5f * view.lighting.shadowDistance + bounds.extents.x + bounds.extents.y + bounds.extents.z;
    return offset.LengthSquared() - towardsSun * towardsSun < reach * reach;
}

}  // namespace

const DrawList& Batcher::Build(std::span<Renderer* const> renderers, const View& view, Pass newPass) {
    pass = newPass;
    sharpen = pass == Pass::Scene && view.sharpPanels && view.fade.a <= 0;  // A fade covers them too.
    groups.clear();
    opaque.clear();
    blended.clear();
    // Clears the slots but keeps a size reached earlier. It starts at 256 and only doubles, and
    // the masks in GroupOf and GrowTable need that power of two.
    table.assign(std::max<std::size_t>(table.size(), 256), 0);
    // Starts inside out, so the first caster sets both corners. If none comes, the minimum stays
    // infinite and the list gets empty bounds.
    castersMin = Vec3::one * infinity;
    castersMax = -castersMin;

    const Frustum frustum(view.ViewProjection());
    const bool overlay = pass == Pass::Overlay;
    const bool shadows = view.lighting.shadowStrength > 0 || view.lighting.occlusion > 0;
    for (Renderer* renderer : renderers) {
        if (renderer->screenOverlay != overlay || !(view.layers >> renderer->Owner().GetLayer().index & 1)) continue;
        Renderer::Geometry geometry;
        // If the call yields nothing, geometry keeps its null mesh and the renderer is skipped
        // below.
        Guarded(renderer, [&] { geometry = renderer->CurrentGeometry(); });
        if (!geometry.mesh) continue;
        const bool visible = overlay || frustum.Touches(geometry.bounds);
        const bool casts = shadows && renderer->castShadows && InShadowRange(geometry.bounds, view);
        // A renderer out of view is kept when its shadow may still reach into the picture.
        if (!visible && !casts) continue;
        const float distance = overlay ? 0 : (geometry.bounds.center - view.pose.position).LengthSquared();
        // A distance that is not a number would break the ordering that the sorts below rely on.
        if (std::isfinite(distance)) Add(*renderer, geometry, visible, casts, distance);
    }
    list.casters = castersMin.IsFinite() ? Bounds::Between(castersMin, castersMax) : Bounds();
    EmitOpaque();
    EmitBlended();
    return list;
}

void Batcher::Add(Renderer& renderer, const Renderer::Geometry& geometry, bool visible, bool casts, float distance) {
    const Mesh& mesh = *geometry.mesh;
    const auto& parts = mesh.DrawnParts();
    const auto& materials = renderer.materials;
    if (parts.empty()) return;
    const bool mirrored = Mirrors(geometry.bones.empty() ? *geometry.toWorld : geometry.bones.front());

    // Runs once even without materials, for the default one.
    for (std::size_t i = 0; i < std::max<std::size_t>(materials.size(), 1); ++i) {
        const Material* material = materials.empty() ? renderer.DefaultMaterial().get() : materials[i].get();
        if (!material) continue;
        // With 2 parts and 3 materials, the first two draw a part each and the third the whole
        // mesh. With 1 material for 2 parts, only the first part is drawn.
        const Mesh::Part part = i < parts.size() && !materials.empty() ? parts[i] : mesh.Whole();
        const Item item{geometry.toWorld, material, std::max(renderer.hiddenNear, 0.f),
                        GroupOf({.mesh = &mesh,
                                 .part = part,
                                 .material = material,
                                 .bones = geometry.bones,
                                 .mirrored = mirrored,
                                 .castsShadows = casts && !mesh.facesCamera,
                                 .cutsNear = renderer.hiddenNear > 0}),
                        visible};
        Group& group = groups[item.group];
        // Blended items are not counted here, so their groups keep a count of 0, by which
        // EmitOpaque skips them. Those out of view are dropped, as they add nothing to the casters
        // either.
        if (group.batch.blended) {
            if (visible)
                blended.push_back({item, group.batch.shader->stage, renderer.sortOrder, distance, renderer.Id(), i,
                                   sharpen && renderer.sharp});
            continue;
        }
        opaque.push_back(item);
        ++group.batch.count;
        group.batch.visibleCount += visible;
        group.nearest = std::min(group.nearest, distance);
        if (casts) {
            castersMin = Min(castersMin, geometry.bounds.Min());
            castersMax = Max(castersMax, geometry.bounds.Max());
        }
    }
}

// Finds or adds the group by open addressing. A slot holds the group's index plus 1, and 0 means
// free.
std::uint32_t Batcher::GroupOf(const Batch& batch) {
    const std::uint64_t key = KeyOf(batch);
    const std::size_t mask = table.size() - 1;
    std::size_t slot = key & mask;
    for (; table[slot] != 0; slot = (slot + 1) & mask) {
        if (groups[table[slot] - 1].key == key) return table[slot] - 1;
    }
    Batch& added = groups.emplace_back(Group{.key = key, .batch = batch}).batch;
    added.shader = &ShaderOf(*batch.material);
    groups.back().depthKey = DepthKeyOf(added, *added.shader);
    // Masks and outlines go the blended way even if they are solid, because only that list is
    // sorted by stage.
    added.blended = pass == Pass::Overlay || batch.material->IsBlended() || added.shader->stage != Shader::Stage::Scene;
    table[slot] = static_cast<std::uint32_t>(groups.size());
    // At most a quarter of the slots is in use, so the search above always meets a free one. With
    // 256 slots, the 65th group doubles the table.
    if (groups.size() * 4 > table.size()) GrowTable();
    return static_cast<std::uint32_t>(groups.size() - 1);
}

void Batcher::GrowTable() {
    table.assign(table.size() * 2, 0);
    const std::size_t mask = table.size() - 1;
    for (std::uint32_t i = 0; i < groups.size(); ++i) {
        std::size_t slot = groups[i].key & mask;
        while (table[slot] != 0) slot = (slot + 1) & mask;
        table[slot] = i + 1;
    }
}

const Shader& Batcher::ShaderOf(const Material& material) {
    const ShaderLibrary& library = Service<ShaderLibrary>();
    if (const Shader* shader = library.Find(material.ShaderName())) return *shader;
    // Reports each unknown name once, not in every frame.
    if (std::ranges::count(reportedShaders, material.ShaderName()) == 0) {
        reportedShaders.push_back(material.ShaderName());
        Log::Error(&material, "There is no shader named \"{}\"", material.ShaderName());
    }
    return *library.Find(shaders::Unlit);
}

// Groups that share a depth-only batch lie side by side: first the copies in view of each, then their other casters.
// The colour pass draws near groups first, so that the depth test saves shading what they hide.
void Batcher::EmitOpaque() {
    sortedGroups.clear();
    depthNearest.clear();
    for (Group& group : groups) {
        if (group.batch.count == 0) continue;
        sortedGroups.push_back(&group);
        const auto [found, added] = depthNearest.try_emplace(group.depthKey, group.nearest);
        if (!added) found->second = std::min(found->second, group.nearest);
    }
    for (Group* group : sortedGroups) group->depthNearest = depthNearest[group->depthKey];
    // The key comes second so that groups of one depth batch stay side by side even when another
    // batch is equally near.
    std::ranges::sort(sortedGroups, {}, [](const Group* group) {
        return std::tuple(group->depthNearest, group->depthKey, group->nearest, group);
    });
    list.depthOnly.clear();
    std::uint32_t next = 0;
    for (auto run = sortedGroups.begin(); run != sortedGroups.end();) {
        const auto end = std::find_if(run, sortedGroups.end(),
                                      [&](const Group* group) { return group->depthKey != (*run)->depthKey; });
        // Suppose group A has 3 copies with 2 in view and B has 2 with 1 in view, starting at 0.
        // A's visible ones take 0 and 1, B's takes 2, then the hidden ones follow at 3 and 4. The
        // shared batch has visibleCount 3 and count 5, so its leading part alone is what the
        // camera sees.
        Batch& shared = list.depthOnly.emplace_back((*run)->batch);
        shared.firstInstance = next;
        shared.count = shared.visibleCount = 0;
        for (auto each = run; each != end; ++each) {
            (*each)->batch.firstInstance = (*each)->nextVisible = next;
            next += (*each)->batch.visibleCount;
            shared.visibleCount += (*each)->batch.visibleCount;
        }
        for (auto each = run; each != end; ++each) {
            (*each)->nextHidden = next;
            next += (*each)->batch.count - (*each)->batch.visibleCount;
            shared.count += (*each)->batch.count;
        }
        run = end;
    }
    // Sorting anew moves no instances, as each batch already carries its firstInstance.
    std::ranges::sort(sortedGroups, {}, [](const Group* group) { return std::pair(group->nearest, group); });
    list.opaque.clear();
    for (const Group* group : sortedGroups) {
        if (group->batch.visibleCount == 0) continue;
        list.opaque.push_back(group->batch);
        list.opaque.back().count = group->batch.visibleCount;
    }
    list.instances.resize(opaque.size() + blended.size());
    for (const Item& item : opaque) {
        Group& group = groups[item.group];
        // The cursors set above hand out the places, so each item lands in its group's visible or
        // hidden range.
        list.instances[item.visible ? group.nextVisible++ : group.nextHidden++] =
            InstanceOf(*item.toWorld, *item.material, item.hiddenNear);
    }
}

void Batcher::EmitBlended() {
    // The negated distance puts far ones first. Renderer and slot break ties, which keeps the
    // parts of one renderer in sequence.
    std::ranges::sort(blended, {}, [](const BlendedItem& each) {
        return std::tuple(each.stage, each.order, -each.distance, each.rendererId, each.slot);
    });
    // Sharp ones keep their order among themselves and are drawn after the rest.
    std::ranges::stable_partition(blended, [](const BlendedItem& each) { return !each.sharp; });
    list.blended.clear();
    list.sharp.clear();
    // Blended instances follow directly after the opaque ones.
    auto next = static_cast<std::uint32_t>(opaque.size());
    for (std::size_t i = 0; i < blended.size(); ++i, ++next) {
        const Item& item = blended[i].item;
        std::vector<Batch>& into = blended[i].sharp ? list.sharp : list.blended;
        // Only neighbours may merge, or the order would be lost: groups A A B A become three
        // batches.
        if (i == 0 || item.group != blended[i - 1].item.group || blended[i].sharp != blended[i - 1].sharp) {
            into.push_back(groups[item.group].batch);
            into.back().firstInstance = next;
        }
        // The copied batch starts at a count of 0, so this counts its instances, all of which are
        // in view.
        into.back().visibleCount = ++into.back().count;
        list.instances[next] = InstanceOf(*item.toWorld, *item.material, item.hiddenNear);
    }
}

}  // namespace engine
