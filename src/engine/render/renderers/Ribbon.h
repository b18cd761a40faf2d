#pragma once

#include <span>

#include "engine/core/math/Curve.h"
#include "engine/render/Mesh.h"

namespace engine {

/// The look of a line. Its curve and gradient run from 0 at the first point to 1 at the last, by length.
struct RibbonStyle {
    float width = 0.02f;  ///< Metres, whatever the object's scale.
    Curve widthCurve;     ///< Multiplies the width; no keys count as 1.
    Gradient colors;
    int capVertices = 0;  ///< Rounds both ends.
    bool loop = false;
    bool flat = false;  ///< Lies in the plane of x and y instead of facing the camera; the width then scales.

    float WidthAt(float along) const { return width * (widthCurve.keys.empty() ? 1 : widthCurve.Evaluate(along)); }
    bool operator==(const RibbonStyle&) const = default;
};

/// Refills and commits `mesh`. The texture's u runs once along the line. Returns half the greatest width.
float BuildRibbon(std::span<const Vec3> points, const RibbonStyle& style, Mesh& mesh);

}  // namespace engine
