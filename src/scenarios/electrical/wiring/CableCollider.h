#pragma once

#include "scenarios/electrical/Prelude.h"

namespace engine {
class LineRenderer;
class SphereCollider;
class Material;
}  // namespace engine

namespace Electrical {

/// The drawn body of a wire: a cubic curve from one anchor to the other, leaving each along the anchor's up
/// direction, shown by a line renderer that it adds to its object and redrawn whenever an anchor moves.
class WireCurve : public Component {
public:
    static void Describe(Type<WireCurve>& type);

    /// Once; also at creation.
    void Setup();
    /// Recomputes the points and draws them.
    void UpdateCable();
    const Ref<LineRenderer>& Line() const { return line; }

    Ref<SceneObject> anchor0, anchor1;
    float cableWidth = 0.004f;  ///< Metres.
    int segments = 24;
    float bendiness = 0.3f;  ///< Control-point offset per metre of anchor distance.
    Shared<Material> cableMaterial;

private:
    void OnCreate() override { Setup(); }
    /// Redraws when an anchor has moved or turned since the last drawing, so the body follows its ends wherever they
    /// are carried, snapped or placed.
    void OnLateFrame() override;

    Ref<LineRenderer> line;
    Vec3 drawnAt0, drawnAt1, drawnUp0, drawnUp1;
};

}  // namespace Electrical

namespace Orvane::Demo {

using namespace engine;

/// A row of sphere colliders along a drawn wire, so that it lies on the bench and can be touched along its length.
/// Rebuilt only when asked; colliders are reused between rebuilds.
class CableCollider : public Component {
public:
    static void Describe(Type<CableCollider>& type);

    void Setup();
    void UpdateCollider();
    void RemoveColliders();
    const std::vector<Ref<SphereCollider>>& LineColliders() const { return lineColliders; }

    float minCollDistance = 0;  ///< Metres between colliders; 0 spreads them evenly.
    int maxCollCount = 0;       ///< 0 lets the line's length decide.

private:
    void OnCreate() override { Setup(); }

    Ref<Electrical::WireCurve> drawCable;
    std::vector<Ref<SphereCollider>> lineColliders;
    bool isSetup = false;
};

}  // namespace Orvane::Demo
