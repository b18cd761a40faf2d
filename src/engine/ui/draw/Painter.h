#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/text/Paragraph.h"

namespace engine::ui {

/// A rounded rectangle.
struct Plate {
    Color color = Color::white;
    float radius = 0;  ///< Anything beyond half the shorter side gives a pill or a circle.
    float borderWidth = 0;
    Color borderColor = Color::clear;
    float blur = 0;  ///< The edge fades over this length to either side, as a shadow's does.
};

/// Wraps a canvas round a vertical cylinder on its viewer's side. A radius of 0 leaves it flat.
struct Bend {
    float radius = 0;  ///< Canvas units.

    Vec3 Apply(Vec3 flat) const;
    /// The flat point that a ray meets on the inside of the cylinder.
    std::optional<Vec3> Meet(const Ray& ray) const;
    bool operator==(const Bend&) const = default;
};

/// The triangles of a canvas, in as few parts as their pictures allow.
struct Drawing {
    struct Batch {
        Shared<Material> material;  ///< Null for the standard one.
        Shared<Texture> picture;
    };

    Mesh mesh;
    std::vector<Batch> batches;  ///< One for each part of the mesh.
};

/// Turns shapes and text into a `Drawing`. Lengths count from the top left corner of the current box, y down.
/// Clipping cuts the triangles themselves, so it costs no draw calls.
class Painter {
public:
    struct State {
        Mat4 toCanvas;
        Rect clip;          ///< In the canvas object's space.
        float opacity = 1;  ///< Factor, 0..1.
        Shared<Material> material;
    };

    Painter(Drawing& drawing, Bend bend);

    /// `uv` is the part of `picture` that covers `area`.
    void DrawPlate(Rect area, const Plate& plate, const Shared<Texture>& picture = {}, Rect uv = {0, 0, 1, 1});
    /// An unknown name draws a question mark.
    void DrawIcon(Rect area, std::string_view name, Color color);
    void DrawText(Vec2 corner, const Paragraph& text, const Paragraph::Lines& lines, Color color);

    /// Narrows `state.clip` to an area of the current box.
    void ClipTo(Rect area);
    /// Runs `draw` so that only a slice round `center` shows, `amount` of a turn from the top; negative turns left.
    void DrawSlice(Vec2 center, float amount, const std::function<void()>& draw);

    State state;

private:
    struct Corner {
        Vec3 position;
        Vec2 uv, inPlate;
    };
    struct Polygon;
    struct Look;

    void DrawGlyph(Vec2 pen, GlyphId glyph, float size, Color color);
    void AddQuad(Rect area, Rect uv, Vec2 center, const Look& look, const Shared<Texture>& picture);
    void AddPolygon(const Polygon& polygon, const Look& look, const Shared<Texture>& picture);
    void UseBatch(const Shared<Texture>& picture);

    Drawing& drawing;
    Bend bend;
    std::vector<Plane> cuts;
};

/// The upright rectangle round `area` after the transformation.
Rect Enclose(const Mat4& transformation, Rect area);
Rect Overlap(Rect a, Rect b);

}  // namespace engine::ui
