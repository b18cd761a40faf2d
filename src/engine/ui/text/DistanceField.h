#pragma once

#include "engine/ui/text/Fonts.h"

#include <span>

namespace engine::ui {

struct OutlineEdge {
    Vec2 from, to;  ///< Pixels from the pen, y up.
};

/// The distance field of closed outlines under the non-zero winding rule.
GlyphPicture DrawDistanceField(std::span<const OutlineEdge> edges);

}  // namespace engine::ui
