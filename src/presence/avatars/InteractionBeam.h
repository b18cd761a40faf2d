#pragma once

#include "common/Prelude.h"
#include "engine/core/math/Color.h"

namespace engine {
class LineRenderer;
class ParticleEmitter;
}  // namespace engine

namespace Orvane {

/// A glowing curve from the avatar's hand to what its player's mouse reaches for. Its middle point trails behind the
/// midpoint of hand and target, so the curve bends while either moves and straightens when they rest.
class InteractionBeam : public Component {
public:
    static void Describe(Type<InteractionBeam>& type);

    /// Finds the line on this object and gives it `curveResolution` points.
    void Setup();
    /// Fades the glow to the grab colour or the hover colour, and starts the curve straight.
    void SetColor(bool isGrabbed);
    void DrawBezierCurve(Vec3 start, Vec3 control, Vec3 end);
    static Vec3 CalculateBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2);
    Routine LerpEmissionColor(Color color, float duration);

    Ref<SceneObject> target;
    Ref<LineRenderer> lineRenderer;
    int curveResolution = 20;         ///< Points of the line; fewer than 2 count as 2.
    Vec3 intermediateTargetPosition;  ///< Metres, in the world.
    float lerpRate = 5;               ///< Per second.
    Color hoverColor{0.3f, 0.75f, 1, 1}, grabColor{1, 0.7f, 0.2f, 1};
    Ref<ParticleEmitter> handParticles;

private:
    void OnStart() override;
    void OnLateFrame() override;
};

}  // namespace Orvane
