#pragma once

#include "engine/render/renderers/LineRenderer.h"
#include "interaction/controllers/TOV_Controller.h"
#include "interaction/teleport/TeleportSpot.h"

namespace Tavorin {

/// Gives a line the points and the material of a teleport beam, and moves its texture on.
void DrawBeam(LineRenderer& line, const std::vector<Vec3>& points, const Shared<Material>& material, float matScale,
              Vec2 texMovementSpeed, const SceneObject& playArea);

struct SpotTeleportResult {
    void Draw(LineRenderer& line, const Shared<Material>& good, const Shared<Material>& bad, float matScale,
              Vec2 texMovementSpeed, const SceneObject& playArea) const {
        DrawBeam(line, VisibleCurve, Destination ? good : bad, matScale, texMovementSpeed, playArea);
    }

    Ref<TeleportSpot> Destination;
    bool HittedObject = false;       ///< The curve ends at an obstacle.
    std::vector<Vec3> VisibleCurve;  ///< Bent to end in the spot.
};

struct SpotTeleportHelper {
    static constexpr float plottingStepSize = 0.01f;            ///< Seconds.
    static constexpr float downAccelerationFactor = 0.000491f;  ///< Metres per step squared.
    static constexpr float MinRaycastLength = 0.1f;             ///< Metres.

    /// Follows a throw from the controller to the first spot it reaches. Nothing if it meets neither spot nor obstacle.
    static std::optional<SpotTeleportResult> FindTeleportSpot(const TOV_Controller& controller, LayerMask layerMask);
};

}  // namespace Tavorin
