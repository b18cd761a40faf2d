#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Marks a surface that held tools must not sink into. In the space of `referential` it is the plane z = 0, and +z
/// points into it.
class BlockingSurface : public Component {
public:
    static void Describe(Type<BlockingSurface>& type);

    /// Whether the world point lies within the proximity thresholds; the positive ones are exclusive.
    bool IsNear(Vec3 point) const;

    Ref<SceneObject> referential;                             ///< Its own object by default.
    Vec3 positiveProximityThresholds{0.5f, 0.5f, 0.2f};       ///< Metres, in the surface's own space.
    Vec3 negativeProximityThresholds{-0.5f, -0.5f, -0.001f};  ///< Metres, in the surface's own space.
    float maxDepth = 0.005f;                                  ///< Metres.

private:
    void OnCreate() override;
};

}  // namespace engine
