#pragma once

#include <functional>
#include <vector>

#include "engine/core/math/Geometry.h"

// The layout rules, free of scene objects. Lengths are canvas units, from the top left corner with y down.
namespace engine::ui {

/// In scene files 8, [horizontal, vertical] or [left, top, right, bottom].
struct Edges {
    float left = 0, top = 0, right = 0, bottom = 0;

    static constexpr Edges All(float length) { return {length, length, length, length}; }

    float Before(int axis) const { return axis == 0 ? left : top; }
    float Sum(int axis) const { return axis == 0 ? left + right : top + bottom; }
    Rect Shrink(Rect area) const {
        return {area.x + left, area.y + top, std::max(area.width - Sum(0), 0.f), std::max(area.height - Sum(1), 0.f)};
    }
    bool operator==(const Edges&) const = default;
};

enum class Align { Fill, Start, Center, End };

/// How much of the spare room comes before something that is aligned so.
constexpr float Fraction(Align align) {
    return align == Align::Start ? 0 : align == Align::End ? 1 : 0.5f;
}

/// Where a box sits in the room it is given. In a row or column only the direction across counts.
enum class Anchor {
    Auto,  ///< As the row or column says; elsewhere it fills.
    Fill,
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    TopEdge,  ///< Along that edge, at its full length.
    BottomEdge,
    LeftEdge,
    RightEdge,
    Free,  ///< Stays where its transform puts it.
};

inline constexpr float fitContent = -1;

struct BoxRules {
    float width = fitContent, height = fitContent;    ///< Canvas units, or `fitContent`.
    float minWidth = 0, minHeight = 0;                ///< Canvas units.
    float maxWidth = infinity, maxHeight = infinity;  ///< Canvas units.
    float aspect = 0;                                 ///< Width over height; if set, the height follows the width.
    float grow = 0;                                   ///< Its share of the room that a row or column has left.
    Anchor anchor = Anchor::Auto;
    Edges margin;
    Vec2 offset;            ///< Moves it without moving its neighbours.
    bool floating = false;  ///< Anchored in the whole parent, outside its row, padding and size.

    bool operator==(const BoxRules&) const = default;
};

enum class Flow { Stack, Row, Column, Grid };

struct Arrangement {
    Flow flow = Flow::Stack;
    Edges padding;
    float spacing = 0;             ///< Canvas units between children.
    Align align = Align::Fill;     ///< Across a row or column.
    Align justify = Align::Start;  ///< Along it; `Fill` spreads the children to both ends.
    int columns = 0;               ///< Of a grid; 0 takes as many as `cellWidth` allows.
    float cellWidth = 160;         ///< The narrowest column of such a grid.

    bool operator==(const Arrangement&) const = default;
};

struct LayoutNode {
    BoxRules rules;
    Arrangement arrangement;
    /// The length that its own content wants along an axis; heights are asked for the final width.
    std::function<float(int axis, float width)> measure;
    std::array<bool, 2> scrolls{};  ///< Along these axes its children may be larger than it is.
    std::vector<LayoutNode*> children;

    Vec2 wanted;    ///< Result: the size it would like.
    Vec2 content;   ///< Result: the size of its children with the padding.
    Vec2 position;  ///< Result: within the parent.
    Vec2 size;      ///< Result.
};

/// Settles all widths, then all heights.
void LayOut(LayoutNode& root);

}  // namespace engine::ui
