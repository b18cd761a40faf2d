/*
 * Draws lines as ribbon meshes that BuildRibbon fills from a list of points and a style. A
 * LineRenderer keeps copies of the points and style it last built from and rebuilds when they
 * differ. A TrailRenderer collects timed marks in OnLateFrame and rebuilds its ribbon at each
 * CurrentGeometry call.
 */
#include "engine/render/renderers/LineRenderer.h"

namespace engine {
namespace {

template <class T>
void DescribeStyle(Type<T>& type) {
    type.Field("width", &T::width);
    type.Field("widthCurve", &T::widthCurve);
    type.Field("colors", &T::colors);
    type.Field("capVertices", &T::capVertices);
}

}  // namespace

void LineRenderer::Describe(Type<LineRenderer>& type) {
    type.Base<Renderer>();
    DescribeStyle(type);
    type.Field("points", &LineRenderer::points);
    type.Field("worldSpace", &LineRenderer::worldSpace);
    type.Field("loop", &LineRenderer::loop);
    type.Field("flat", &LineRenderer::flat);
}

void LineRenderer::SetWidths(float start, float end) {
    width = std::max(start, end);
    // Widths 0.1 and 0.4 give a width of 0.4 and a curve from 0.25 to 1. An empty curve counts as
    // 1 and avoids dividing by a zero width.
    widthCurve = start == end || width <= 0 ? Curve() : Curve::Linear(0, start / width, 1, end / width);
}

std::optional<float> LineRenderer::Pick(const Ray& ray, float tolerance) const {
    const float reach = width / 2 + tolerance;
    std::optional<float> nearest;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec3 a = worldSpace ? points[i] : Owner().TransformPoint(points[i]);
        const Vec3 b = worldSpace ? points[i + 1] : Owner().TransformPoint(points[i + 1]);
        // The closest points of the segment a + s (b - a) and the ray origin + t direction.
        const Vec3 u = b - a, w = a - ray.origin;
        const float uu = Dot(u, u), uv = Dot(u, ray.direction), uw = Dot(u, w), vw = Dot(ray.direction, w);
        // For a ray direction of unit length this is zero when ray and segment are parallel or the
        // segment has no length. A ray from the origin along +z and a segment from (-1, 0, 5) to
        // (3, 0, 5) give s = 4 / 16 and t = 5.
        const float apart = uu - uv * uv;
        float s = apart > 1e-12f ? std::clamp((uv * vw - uw) / apart, 0.f, 1.f) : 0;
        float t = vw + s * uv;
        // The closest place is behind the origin, so the origin itself is measured, which needs
        // another s.
        if (t < 0) {
            t = 0;
            s = uu > 1e-12f ? std::clamp(-uw / uu, 0.f, 1.f) : 0;
        }
        if (Distance(a + u * s, ray.PointAt(t)) <= reach && (!nearest || t < *nearest)) nearest = t;
    }
    return nearest;
}

Renderer::Geometry LineRenderer::CurrentGeometry() {
    const RibbonStyle& style = *this;
    if (points != builtPoints || style != builtStyle) {
        builtPoints = points;
        builtStyle = style;
        margin = BuildRibbon(points, style, ribbon);
    }
    if (worldSpace) return InWorld(ribbon, margin);
    Geometry geometry = Placed(&ribbon);
    // A camera-facing ribbon stores its vertices on the centre line, so the half width is added
    // here.
    geometry.bounds.extents += Vec3::one * margin;
    return geometry;
}

Shared<Material> LineRenderer::DefaultMaterial() const {
    return Material::DefaultUnlit();
}

void TrailRenderer::Describe(Type<TrailRenderer>& type) {
    type.Base<Renderer>();
    DescribeStyle(type);
    type.Field("time", &TrailRenderer::time);
    type.Field("minDistance", &TrailRenderer::minDistance);
    type.Field("emitting", &TrailRenderer::emitting);
    type.Operation("Clear", &TrailRenderer::Clear);
}

Renderer::Geometry TrailRenderer::CurrentGeometry() {
    std::vector<Vec3> points;
    // The live position leads, so the trail stays attached to the object between two marks.
    if (emitting) points.push_back(Owner().Position());
    for (const Mark& mark : marks) points.push_back(mark.position);
    const float margin = BuildRibbon(points, *this, ribbon);
    return InWorld(ribbon, margin);
}

// The oldest marks are at the back, so expiry can stop at the first one that is young enough.
void TrailRenderer::OnLateFrame() {
    while (!marks.empty() && Time::Now() - marks.back().time > time) marks.pop_back();
    const Vec3 position = Owner().Position();
    if (emitting && (marks.empty() || Distance(marks.front().position, position) >= minDistance)) {
        marks.push_front({position, Time::Now()});
    }
}

void TrailRenderer::OnDisable() {
    // Marks kept until the next enabling would draw a streak from the old place to the new one.
    Clear();
    Renderer::OnDisable();
}

Shared<Material> TrailRenderer::DefaultMaterial() const {
    return Material::DefaultUnlit();
}

}  // namespace engine
