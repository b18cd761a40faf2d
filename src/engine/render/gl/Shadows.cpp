/*
 * Draws the shadow casters into depth maps, one along the sunlight and one from above the camera,
 * and fills in the frame data for reading them. Each view is placed in snapped steps and handed to
 * `CasterMap::Update`, which hashes view and casters and redraws only when the hash has changed. A
 * redraw leaves its own surface bound and its own frame block set, so the caller has to set up its
 * own afterwards.
 */
#include "engine/render/gl/Shadows.h"

#include "engine/render/frame/Hash.h"

namespace engine::gl {
namespace {

/// Looks along the sunlight at the casters within reach of the camera. Its width moves in steps and
/// its centre by whole texels, so that the edges of shadows do not crawl.
View FitSunView(const DrawList& list, const View& view, int size) {
    View sun;
    sun.pose.rotation = Quat::Look(-view.lighting.toSun);
    const Mat4 toSunSpace = Mat4::Compose({}, sun.pose.rotation.Inverse());
    const auto [middle, extents] = list.casters.Transformed(toSunSpace);
    const Vec3 reach = extents * 1.06f;  // Shadows fade out towards the border of the map.
    // Casters extending 10 to the side give 10.6, then 10.8, rounded up to 11, unless
    // `shadowDistance` is less.
    const float half = std::min(std::ceil(std::max(reach.x, reach.y) + 0.2f), view.lighting.shadowDistance);
    // The centre may leave the middle of the casters only as far as the map is too small for them:
    // a reach of 10.6 with a half width of 8 allows 2.6, with 11 nothing.
    const Bounds allowed{middle, Max(reach - Vec3::one * half, Vec3::zero)};
    const Vec3 wanted = allowed.ClosestPoint(toSunSpace.TransformPoint(view.shadowCenter));
    // Eight texels, or 0.0625 for a half width of 8 and a size of 2048. Camera moves that round to
    // the same step leave the view unchanged and cost no redraw.
    const float step = 8 * (2 * half / float(size));
    const Vec2 center{std::round(wanted.x / step) * step, std::round(wanted.y / step) * step};
    sun.projection = OrthographicProjection({center.x - half, center.y - half, std::floor(middle.z - reach.z) - 1},
                                            {center.x + half, center.y + half, std::ceil(middle.z + reach.z) + 1});
    return sun;
}

// Has to cover what `Draw` depends on, with the same `castsShadows` test: a change missed here
// would leave an old map in use.
uint64_t ContentsOf(const DrawList& list, const View& from) {
    uint64_t sum = HashOf(from.ViewProjection());  // A sum, since the camera decides the order of the casters.
    for (const Batch& batch : list.depthOnly) {
        if (!batch.castsShadows) continue;
        uint64_t shape = Mix(Mix(HashOfAddress(batch.mesh), batch.mesh->Revision()), HashOf(batch.part));
        shape = Mix(shape, HashOf(batch.mesh->LocalBounds()));
        if (batch.material->GetBlend() == Material::Blend::Cutout) shape = Mix(shape, batch.material->BatchKey());
        for (const Mat4& bone : batch.bones) shape = Mix(shape, HashOf(bone));
        for (uint32_t i = 0; i < batch.count; ++i)
            sum += Mix(shape, HashOf(list.instances[batch.firstInstance + i].modelRows));
    }
    return sum;
}

}  // namespace

Mat4 CasterMap::Update(Painter& painter, const DrawList& list, const View& from) {
    if (const uint64_t contents = ContentsOf(list, from); contents != drawnContents) {
        Draw(painter, list, from);
        drawnContents = contents;
    }
    // Turns clip space, -1 to 1 with y up, into map coordinates, 0 to 1 with y down: (-1, 1)
    // becomes (0, 0) and (1, -1) becomes (1, 1). Depth passes unchanged.
    return Mat4::Compose({0.5f, 0.5f, 0}, {}, {0.5f, -0.5f, 1}) * from.ViewProjection();
}

void CasterMap::Draw(Painter& painter, const DrawList& list, const View& from) {
    if (surface.width == 0) {
        surface = Surface(size, size, 0, GL_DEPTH_COMPONENT32F);
        if (compared) glTextureParameteri(surface.depth, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    }
    surface.Bind();
    painter.Clear(Color::clear);
    painter.SetFrame(FrameBlock(from));
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away, further on steep slopes, so that lit surfaces do not shade
    // themselves.
    glPolygonOffset(compared ? 2.2f : 1, 64);
    for (const Batch& batch : list.depthOnly) {
        if (batch.castsShadows) painter.Draw(batch, Painter::Pass::Shadow);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

GLuint Shadows::OfSun(Painter& painter, const DrawList& list, const View& view, FrameBlock& frame) {
    const View from = FitSunView(list, view, sun.size);
    frame.shadowMatrix = sun.Update(painter, list, from);
    // The first matrix element is 1 / half width, so a half width of 11 at size 2048 gives 22 /
    // 2048, about 0.011.
    const float metresPerTexel = 2 / from.projection[0][0] / float(sun.size);
    frame.shadow = {view.lighting.shadowStrength, 1 / float(sun.size), 1.5f * metresPerTexel, 0};
    return sun.Depths();
}

GLuint Shadows::FromOverhead(Painter& painter, const DrawList& list, const View& view, FrameBlock& frame) {
    constexpr float half = 12, depth = 12, step = 0.25f;  // Metres; a step is a whole number of texels.
    const auto snapped = [](float value) { return std::round(value / step) * step; };
    const Vec3 center = view.shadowCenter;
    View from;
    from.pose = {{snapped(center.x), snapped(center.y + 0.5f), snapped(center.z)}, Quat::Euler(90, 0, 0)};
    from.projection = OrthographicProjection({-half, -half, 0}, {half, half, depth});
    frame.overheadMatrix = overhead.Update(painter, list, from);
    frame.overhead = {2 * half, depth};
    return overhead.Depths();
}

}  // namespace engine::gl
