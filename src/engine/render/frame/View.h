#pragma once

#include <array>
#include <vector>

#include "engine/core/math/Color.h"
#include "engine/core/math/Geometry.h"

namespace engine {

class Material;
struct Shader;

/// The six planes of what a matrix projects into x and y from -1 to 1 and z from 0 to 1.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);

    /// May say yes for a box just outside a corner, never no for a box inside.
    bool Touches(const Bounds& box) const {
        const auto& [center, extents] = box;
        bool inside = true;
        for (int i = 0; i < lanes; ++i) {
            const float distance = x[i] * center.x + y[i] * center.y + z[i] * center.z + w[i];
            const float reach = std::abs(x[i]) * extents.x + std::abs(y[i]) * extents.y + std::abs(z[i]) * extents.z;
            inside &= distance + reach >= 0;
        }
        return inside;
    }

private:
    static constexpr int lanes = 8;  // Six planes, padded so that the loop vectorises.
    std::array<float, lanes> x{}, y{}, z{}, w{};
};

/// A point or spot light.
struct Lamp {
    Vec3 position;    ///< Metres, in the world.
    float range = 0;  ///< Metres.
    Color color;
    Vec3 direction{0, 0, 1};
    float coneAngle = 360;  ///< Degrees across.
};

/// Its colours, like those of lamps, are linear and include the intensity.
struct Lighting {
    static constexpr size_t maxLamps = 8;

    Vec3 toSun{0, 1, 0};
    Color sunColor;
    float shadowStrength = 0;  ///< Factor, 0..1.
    float shadowDistance = 0;  ///< Metres.
    Color skyColor, horizonColor, groundColor;
    float occlusion = 0;  ///< Factor, 0..1.
    float exposure = 1;   ///< Factor.
    Color hazeColor;
    float hazeDistance = 0;  ///< Metres.
    std::vector<Lamp> lamps;
};

/// Everything about one picture but its objects.
struct View {
    Pose pose;
    Mat4 projection;
    Vec3 shadowCenter;  ///< The same for both eyes, which then share a shadow map.
    uint32_t layers = ~0u;
    Color background;
    Color fade = Color::clear;
    const Material* sky = nullptr;
    const Shader* skyShader = nullptr;
    Lighting lighting;
    float renderScale = 1;  ///< Factor of the picture's pixels that are drawn.
    int samples = 1;
    /// Whether `Renderer::sharp` surfaces go to `DrawList::sharp`, to be drawn at the target's own size.
    bool sharpPanels = false;

    Mat4 ViewProjection() const;
};

/// Tangents of the angles from straight ahead to the edges of a picture; left and down are negative.
struct FieldOfView {
    float left = -1, right = 1, down = -1, up = 1;  ///< Tangents of the view's edges.
};

Mat4 PerspectiveProjection(const FieldOfView& field, float nearClip, float farClip);
Mat4 OrthographicProjection(Vec3 min, Vec3 max);

inline Vec4 ToVec4(Color color) {
    return {color.r, color.g, color.b, color.a};
}
inline Vec4 ToVec4(Vec3 v, float w) {
    return {v.x, v.y, v.z, w};
}

}  // namespace engine
