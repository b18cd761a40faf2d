#pragma once

#include "engine/core/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

/// A picture is lit by the brightest sun and by the eight point and spot lights that matter most to it.
/// Suns and spots shine along their object's +z. Only the sun casts shadows.
class Light : public Component {
public:
    enum class Kind { Sun, Point, Spot };

    static void Describe(Type<Light>& type);

    Kind kind = Kind::Point;
    Color color = Color::white;
    /// At 1 a surface that faces a sun shows its own colour; a lamp gives that close by, and half of it at one metre.
    float intensity = 1;
    float range = 10;                        ///< Metres at which a lamp has faded out.
    float spotAngle = 60;                    ///< Degrees across.
    float shadowStrength = 1;                ///< Factor, 0..1.
    LayerMask cullingMask = LayerMask::all;  ///< It lights the pictures of cameras that see one of these layers.

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
