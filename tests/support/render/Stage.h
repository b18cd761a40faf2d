#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Register.h"
#include "engine/render/Renderer.h"
#include "support/render/TestGraphics.h"
#include "support/scene/TestEngine.h"

namespace engine {

/// An engine with a camera at (0, 0, -2) that sees x and y from -1 to 1 at the origin, on black. Content may use the
/// meshes "quad" (a unit square that faces the camera) and "cube".
class Stage : public TestEngine {
public:
    static constexpr int size = 64;

    Stage();

    /// An object with a mesh renderer. `more` holds further fields of the object.
    Ref<MeshRenderer> Place(std::string_view mesh, std::string_view material, std::string_view more = "");
    Image Picture() { return graphics.CaptureScreen(); }
    /// The pixel of a fresh picture where a point of the world shows.
    Pixel At(Vec3 point);

    Graphics& graphics;
    Ref<Camera> camera;
};

MATCHER_P2(IsPixel, expected, tolerance, "is close to " + testing::PrintToString(expected)) {
    return std::abs(arg.r - expected.r) <= tolerance && std::abs(arg.g - expected.g) <= tolerance &&
           std::abs(arg.b - expected.b) <= tolerance && std::abs(arg.a - expected.a) <= tolerance;
}

inline auto IsColor(std::string_view html, int tolerance = 2) {
    const auto [r, g, b, a] = Color::Parse(html).value().ToBytes();
    return IsPixel(Pixel{r, g, b, a}, tolerance);
}

}  // namespace engine
