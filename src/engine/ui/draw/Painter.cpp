/*
 * Turns rectangles, icons and glyphs into one triangle mesh whose parts match the batches one to
 * one. Shapes pass through `AddQuad`, which cuts them by the slice planes in the box's space,
 * moves them to the canvas, clips them there and, on a bent canvas, splits them into strips.
 * `AddPolygon` then bends the corners and stores them with the numbers the shader needs. The
 * caller sets `state` before drawing, and the `Drawing` must outlive the painter.
 */
#include "engine/ui/draw/Painter.h"

#include "engine/core/Context.h"
#include "engine/ui/draw/UiShader.h"
#include "engine/ui/text/GlyphAtlas.h"

namespace engine::ui {
namespace {

// The widest angle that one flat strip of a bent canvas spans; 144 strips make a full turn.
constexpr float stripAngle = Radians(2.5f);

Vec4 ToVector(Color color) {
    return {color.r, color.g, color.b, color.a};
}

}  // namespace

// What all corners of a shape share. Glyphs leave `halfSize` and `plate` at their defaults, since
// the shader reads those for plates only.
struct Painter::Look {
    Fill fill;
    Color color;
    Vec2 halfSize;
    Plate plate;
};

/// Convex. Four corners, and one more at most for each of the eight possible cuts.
struct Painter::Polygon {
    std::array<Corner, 12> corners;
    size_t count = 0;

    std::span<Corner> Corners() { return {corners.data(), count}; }

    void Add(const Corner& corner) {
        if (count < corners.size()) corners[count++] = corner;
    }

    // Walks round the edges, keeps the corners in front and adds one where an edge crosses the
    // plane. A convex shape crosses it twice at most and loses a corner or more, so each cut adds
    // one corner at most. With no corner in front, `count` becomes 0.
    void KeepInFrontOf(const Plane& plane) {
        const auto inFront = [&](const Corner& corner) { return plane.DistanceTo(corner.position) >= 0; };
        if (std::ranges::all_of(Corners(), inFront)) return;
        Polygon kept;
        for (size_t i = 0; i < count; ++i) {
            const Corner &a = corners[i], &b = corners[(i + 1) % count];
            if (inFront(a)) kept.Add(a);
            if (inFront(a) == inFront(b)) continue;
            // The share of the way from a to b at which the distance is zero: distances of 3 and
            // -1 give 0.75. Everything a corner carries is mixed by it, so pictures and edges do
            // not shift.
            const float t = InverseLerp(plane.DistanceTo(a.position), plane.DistanceTo(b.position), 0);
            kept.Add({Lerp(a.position, b.position, t), Lerp(a.uv, b.uv, t), Lerp(a.inPlate, b.inPlate, t)});
        }
        *this = kept;
    }

    void KeepBetween(Vec3 axis, float low, float high) {
        KeepInFrontOf({axis, -low});
        KeepInFrontOf({-axis, high});
    }
};

// The cylinder's axis stands at z = -radius, and x becomes a length along the arc. With a radius
// of 10, x = 15.7 is a quarter turn and lands at x = 10, z = -10.
Vec3 Bend::Apply(Vec3 flat) const {
    if (radius == 0) return flat;
    const float angle = flat.x / radius, reach = radius + flat.z;
    return {std::sin(angle) * reach, flat.y, std::cos(angle) * reach - radius};
}

// Solves the quadratic for a circle round the axis, seen from above, and takes the farther root,
// where the ray leaves the cylinder. The result undoes `Apply` for z = 0.
std::optional<Vec3> Bend::Meet(const Ray& ray) const {
    const Vec2 origin{ray.origin.x, ray.origin.z + radius}, direction{ray.direction.x, ray.direction.z};
    const float a = Dot(direction, direction), b = Dot(origin, direction);
    const float along = (-b + std::sqrt(b * b - a * (Dot(origin, origin) - radius * radius))) / a;
    // A ray that misses gives the root of a negative number and a vertical one gives 0 / 0;
    // neither is finite.
    if (!std::isfinite(along) || along < 0) return std::nullopt;
    const Vec3 point = ray.PointAt(along);
    return Vec3{std::atan2(point.x, point.z + radius) * radius, point.y, 0};
}

Painter::Painter(Drawing& drawing, Bend bend) : drawing(drawing), bend(bend) {
    drawing.mesh.Clear();
    drawing.batches.clear();
}

void Painter::DrawPlate(Rect area, const Plate& plate, const Shared<Texture>& picture, Rect uv) {
    const bool hasBorder = plate.borderWidth > 0 && plate.borderColor.a > 0;
    if (area.width <= 0 || area.height <= 0 || (plate.color.a <= 0 && !hasBorder)) return;
    const Vec2 half = area.Size() / 2;
    const float shorter = std::min(half.x, half.y);
    Look look{picture ? Fill::Picture : Fill::Plain, plate.color, half, plate};
    // The shader needs a radius within the shorter half side; a 100 by 40 plate gets 20 at most.
    look.plate.radius = std::min(plate.radius, shorter);
    look.plate.borderWidth = hasBorder ? plate.borderWidth : 0;

    // Square pictures meet their neighbours in a sliced image; everything else needs room for a smooth edge.
    if (picture && plate.radius <= 0 && !hasBorder) look.halfSize = half * 2;
    // Room outside the plate for the fade. A 100 by 40 plate without blur grows by 1.5 on each
    // side, and `uv` grows in proportion, so the picture keeps its place. A doubled `halfSize`
    // puts the edge out of reach and needs no room.
    const float skirt = look.halfSize == half ? plate.blur + std::min(1.5f, shorter) : 0;
    const Vec2 margin{skirt, skirt}, uvMargin = margin / area.Size() * uv.Size();
    AddQuad(Rect::Between(area.Min() - margin, area.Max() + margin),
            Rect::Between(uv.Min() - uvMargin, uv.Max() + uvMargin), area.Center(), look, picture);
}

void Painter::DrawIcon(Rect area, std::string_view name, Color color) {
    Fonts& fonts = Service<Fonts>();
    std::optional<GlyphId> glyph = fonts.FindIcon(name);
    if (!glyph) glyph = fonts.FindIcon("help_outline");
    const float size = std::min(area.width, area.height);
    // The pen starts at the lower left of a centred square, as y points down: an area of 40 by 20
    // at the origin gives (10, 20).
    if (glyph) DrawGlyph(area.Center() + Vec2{-size, size} / 2, *glyph, size, color);
}

// `lines` must come from the same paragraph, since it holds indices into the paragraph's glyphs.
// Lines wholly outside the clip are skipped before any glyph is looked up.
void Painter::DrawText(Vec2 corner, const Paragraph& text, const Paragraph::Lines& lines, Color color) {
    const auto shows = [&](Rect area) {
        return Overlap(Enclose(state.toCanvas, area), state.clip).Size().Length() > 0;
    };
    for (const Paragraph::Line& line : lines.lines) {
        if (!shows({corner.x + line.left, corner.y + line.top, line.width, line.height})) continue;
        Vec2 pen = corner + Vec2{line.left, line.baseline};
        for (const auto& glyph : std::span(text.Glyphs()).subspan(line.firstGlyph, line.endGlyph - line.firstGlyph)) {
            // A glyph's own colour still fades with the text: 0.5 of 0.5 leaves an alpha of 0.25.
            const Color own = glyph.color ? glyph.color->WithAlpha(glyph.color->a * color.a) : color;
            DrawGlyph(pen + glyph.offset, glyph.id, glyph.size, own);
            pen.x += glyph.advance;
        }
        const Paragraph::Glyph& dots = text.Ellipsis();
        if (line.endsInEllipsis) DrawGlyph(pen, dots.id, dots.size, color);
    }
}

// `pen` lies on the baseline, and the atlas entry's offset and size are scaled by `size`. Emoji
// bring their own colours and take only the alpha. No picture is passed, so a glyph can join any
// batch of its material.
void Painter::DrawGlyph(Vec2 pen, GlyphId glyph, float size, Color color) {
    const GlyphAtlas::Entry entry = Service<GlyphAtlas>().Find(Service<Fonts>(), glyph);
    if (entry.size.x == 0 || color.a <= 0) return;
    const Vec2 corner = pen + entry.offset * size;
    const Look look =
        glyph.face == Face::Emoji ? Look{Fill::Emoji, Color::white.WithAlpha(color.a)} : Look{Fill::Glyph, color};
    AddQuad(Rect::Between(corner, corner + entry.size * size), Rect::Between(entry.uvMin, entry.uvMax), {}, look, {});
}

// A turned box clips to the upright rectangle round it. The clip only shrinks here; to widen it
// again, the caller restores `state`.
void Painter::ClipTo(Rect area) {
    state.clip = Overlap(state.clip, Enclose(state.toCanvas, area));
}

// `draw` runs once for up to half a turn and twice beyond, so it must give the same shapes each
// time. Slices do not nest, because an inner one would replace and then clear `cuts`.
void Painter::DrawSlice(Vec2 center, float amount, const std::function<void()>& draw) {
    const float side = Sign(amount), turn = std::abs(amount);
    const auto after = [&](float fraction) {
        const Vec3 normal{std::cos(fraction * 2 * pi) * side, std::sin(fraction * 2 * pi), 0};
        return Plane::Through({center.x, center.y, 0}, normal);
    };
    // Two planes can only bound half a turn.
    for (float start : {0.f, 0.5f}) {
        if (turn <= start) break;
        // The first plane keeps the half turn after the start, the second the half turn before the
        // end. For 0.75 the first pass shows the right half and the second the lower left quarter.
        cuts = {after(start), after(std::min(turn, start + 0.5f) + 0.5f)};
        draw();
    }
    cuts.clear();
}

void Painter::AddQuad(Rect area, Rect uv, Vec2 center, const Look& look, const Shared<Texture>& picture) {
    Polygon polygon;
    for (Vec2 at : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
        const Vec2 point = area.Min() + area.Size() * at;
        polygon.Add({{point.x, point.y, 0}, uv.Min() + uv.Size() * at, point - center});
    }
    for (const Plane& cut : cuts) polygon.KeepInFrontOf(cut);
    for (Corner& corner : polygon.Corners()) corner.position = state.toCanvas.TransformPoint(corner.position);
    polygon.KeepBetween(Vec3::right, state.clip.x, state.clip.Max().x);
    polygon.KeepBetween(Vec3::up, state.clip.y, state.clip.Max().y);
    // Leaving here when nothing remains also matters for `minmax`, which needs at least one
    // corner.
    if (bend.radius == 0 || polygon.count == 0) return AddPolygon(polygon, look, picture);

    const float strip = bend.radius * stripAngle, halfTurn = pi / stripAngle;
    const auto [left, right] = std::ranges::minmax(polygon.Corners(), {}, [](const Corner& c) { return c.position.x; });
    const float end = std::min(right.position.x / strip, halfTurn);
    // Strips lie on a fixed grid counted from x = 0, so neighbouring shapes fold along the same
    // lines. With a radius of 100 a strip is about 4.36 wide, and a shape from -5 to 5 falls into
    // strips -2 to 1. What lies beyond half a turn to either side is dropped.
    for (float i = std::floor(std::max(left.position.x / strip, -halfTurn)); i < end; ++i) {
        Polygon piece = polygon;
        piece.KeepBetween(Vec3::right, i * strip, (i + 1) * strip);
        AddPolygon(piece, look, picture);
    }
}

void Painter::AddPolygon(const Polygon& polygon, const Look& look, const Shared<Texture>& picture) {
    // Comes before `UseBatch`, so that a shape clipped away opens no batch.
    if (polygon.count < 3) return;
    UseBatch(picture);
    Mesh& mesh = drawing.mesh;
    const auto first = uint32_t(mesh.positions.size());
    for (const Corner& corner : std::span(polygon.corners).first(polygon.count)) {
        mesh.positions.push_back(bend.Apply(corner.position));
        mesh.uvs.push_back(corner.uv);
        mesh.colors.push_back(look.color.WithAlpha(look.color.a * state.opacity));
        mesh.extras[0].push_back({corner.inPlate.x, corner.inPlate.y, look.halfSize.x, look.halfSize.y});
        mesh.extras[1].push_back({float(look.fill), look.plate.radius, look.plate.borderWidth, look.plate.blur});
        mesh.extras[2].push_back(ToVector(look.plate.borderColor.WithAlpha(look.plate.borderColor.a * state.opacity)));
    }
    // A fan round the first corner, which suits convex shapes: five corners give three triangles,
    // nine indices.
    for (uint32_t i = 2; i < polygon.count; ++i)
        mesh.indices.insert(mesh.indices.end(), {first, first + i - 1, first + i});
    mesh.parts.back().indexCount += uint32_t(polygon.count - 2) * 3;
}

// Looks at the last batch only, which keeps the painting order. A batch without a picture adopts
// the first that comes: plain, picture A, glyph, picture B make two batches. It must run before
// the indices are added, since a new part starts at their current end.
void Painter::UseBatch(const Shared<Texture>& picture) {
    Drawing::Batch* last = drawing.batches.empty() ? nullptr : &drawing.batches.back();
    if (last && last->material == state.material && (!picture || !last->picture || picture == last->picture)) {
        if (picture) last->picture = picture;
        return;
    }
    drawing.batches.push_back({state.material, picture});
    drawing.mesh.parts.push_back({uint32_t(drawing.mesh.indices.size()), 0});
}

Rect Enclose(const Mat4& transformation, Rect area) {
    const Bounds bounds =
        Bounds::Between({area.x, area.y, 0}, {area.Max().x, area.Max().y, 0}).Transformed(transformation);
    return Rect::Between(bounds.Min().XY(), bounds.Max().XY());
}

// Rectangles that are apart or merely touch give an empty one rather than negative sizes.
Rect Overlap(Rect a, Rect b) {
    const Rect shared = Rect::Between({std::max(a.x, b.x), std::max(a.y, b.y)},
                                      {std::min(a.Max().x, b.Max().x), std::min(a.Max().y, b.Max().y)});
    return shared.width > 0 && shared.height > 0 ? shared : Rect{};
}

}  // namespace engine::ui
