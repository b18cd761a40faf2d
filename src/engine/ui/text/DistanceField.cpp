/*
 * Turns closed outlines of straight edges into a picture whose alpha tells how far a pixel lies
 * from the nearest edge, and on which side. Each edge leaves two marks in a shared field:
 * distances around it, and winding changes in the rows it crosses. A last sweep adds up the
 * winding changes to get the sign and joins it with the distance.
 */
#include "engine/ui/text/DistanceField.h"

#include <algorithm>

namespace engine::ui {
namespace {

constexpr float spread = GlyphPicture::spread;

/// Works in pixels with y down; the centre of pixel (x, y) is the point (x, y).
struct Field {
    int width, height;
    std::vector<float> squaredDistance;
    std::vector<int> windingStep;

    // Pixels farther than `spread` need no visit: the distances start at `spread` squared, and a
    // farther edge could not lower them.
    void Measure(Vec2 a, Vec2 b) {
        const int left = std::max(int(std::min(a.x, b.x) - spread), 0);
        const int right = std::min(int(std::max(a.x, b.x) + spread), width - 1);
        const int top = std::max(int(std::min(a.y, b.y) - spread), 0);
        const int bottom = std::min(int(std::max(a.y, b.y) + spread), height - 1);
        const float dx = b.x - a.x, dy = b.y - a.y;
        // The lower bound keeps this finite for an edge of no length, which then counts as a
        // point.
        const float inverseLength = 1 / std::max(dx * dx + dy * dy, 1e-12f);
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                const float px = float(x) - a.x, py = float(y) - a.y;
                const float t = std::clamp((px * dx + py * dy) * inverseLength, 0.0f, 1.0f);
                const float ex = px - t * dx, ey = py - t * dy;
                float& nearest = squaredDistance[y * width + x];
                nearest = std::min(nearest, ex * ex + ey * ey);
            }
        }
    }

    // Takes the rows from the upper end up to, but not including, the lower end, so a corner
    // shared by two edges counts once. An edge from y 2 to 4.5 marks rows 2, 3 and 4. A level edge
    // marks none, so the division by its height never happens.
    void Cross(Vec2 a, Vec2 b) {
        const int end = int(std::ceil(std::max(a.y, b.y)));
        for (int y = int(std::ceil(std::min(a.y, b.y))); y < end; ++y) {
            const float x = a.x + (b.x - a.x) * (float(y) - a.y) / (b.y - a.y);
            windingStep[y * width + int(std::ceil(x))] += a.y < b.y ? 1 : -1;
        }
    }
};

}  // namespace

GlyphPicture DrawDistanceField(std::span<const OutlineEdge> edges) {
    GlyphPicture picture;
    if (edges.empty()) return picture;
    Vec2 low = edges[0].from, high = low;
    for (const OutlineEdge& edge : edges) {
        low = {std::min(low.x, edge.to.x), std::min(low.y, edge.to.y)};
        high = {std::max(high.x, edge.to.x), std::max(high.y, edge.to.y)};
    }
    // The margin lets the field fade out completely before the border.
    low = {std::floor(low.x) - spread, std::floor(low.y) - spread};
    high = {std::ceil(high.x) + spread, std::ceil(high.y) + spread};
    picture.width = int(high.x - low.x);
    picture.height = int(high.y - low.y);
    picture.left = low.x;
    picture.top = high.y;

    const size_t count = size_t(picture.width) * picture.height;
    Field field{picture.width, picture.height, std::vector(count, spread * spread), std::vector(count, 0)};
    // Flips y and moves pixel centres onto whole numbers.
    const auto toField = [&](Vec2 p) { return Vec2(p.x - low.x - 0.5f, high.y - p.y - 0.5f); };
    for (const OutlineEdge& edge : edges) {
        field.Measure(toField(edge.from), toField(edge.to));
        field.Cross(toField(edge.from), toField(edge.to));
    }

    picture.pixels.resize(count * 4);
    int winding = 0;  // Closed outlines bring it back to zero at the end of each row.
    for (size_t i = 0; i < count; ++i) {
        winding += field.windingStep[i];
        const float inside = std::sqrt(field.squaredDistance[i]) * (winding != 0 ? 1.0f : -1.0f);
        // With a spread of 7, a pixel 3.5 inside gets 191, and one 7 or more outside gets 0.
        picture.pixels[i * 4 + 3] = uint8_t(std::lround(127.5f + 127.5f * inside / spread));
    }
    return picture;
}

}  // namespace engine::ui
