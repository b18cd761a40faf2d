#pragma once

#include "engine/core/math/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/render/renderers/Ribbon.h"

namespace engine {

/// A line through points. With a lit material it is shaded like a tube. Without a material it shows its `colors`.
class LineRenderer : public Renderer, public RibbonStyle {
public:
    static void Describe(Type<LineRenderer>& type);

    LineRenderer() { castShadows = false; }

    /// Replace `width` and `widthCurve`, and `colors`.
    void SetWidths(float start, float end);
    void SetColors(Color start, Color end) { colors = Gradient::Between(start, end); }
    /// Where along the ray, in metres from its origin, the line passes within `tolerance` of its drawn edge; the
    /// nearest such place. Empty for a ray that misses it, and for a line of fewer than two points.
    std::optional<float> Pick(const Ray& ray, float tolerance) const;

    Geometry CurrentGeometry() override;

    std::vector<Vec3> points;
    bool worldSpace = true;  ///< Otherwise the points are in the object's space.

private:
    Shared<Material> DefaultMaterial() const override;

    Mesh ribbon;
    std::vector<Vec3> builtPoints;
    RibbonStyle builtStyle;
    float margin = 0;  ///< Metres.
};

/// A line behind a moving object; its curve and gradient start at the object. Disabling it clears it.
class TrailRenderer : public Renderer, public RibbonStyle {
public:
    static void Describe(Type<TrailRenderer>& type);

    TrailRenderer() { castShadows = false; }

    void Clear() { marks.clear(); }
    Geometry CurrentGeometry() override;

    float time = 1;             ///< Seconds that a point lasts.
    float minDistance = 0.05f;  ///< Metres.
    bool emitting = true;

private:
    struct Mark {
        Vec3 position;  ///< Metres, in the world.
        double time;    ///< Seconds.
    };

    void OnLateFrame() override;
    void OnDisable() override;
    Shared<Material> DefaultMaterial() const override;

    std::deque<Mark> marks;  ///< Newest first.
    Mesh ribbon;
};

}  // namespace engine
