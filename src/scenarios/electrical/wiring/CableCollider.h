#pragma once

#include "scenarios/electrical/Prelude.h"

namespace engine {
class SphereCollider;
}
namespace Orvane::Common {
class DrawCable;
}

namespace Orvane::Demo {

using namespace engine;

/// A row of sphere colliders along the line of the `DrawCable` beside it, so that it lies on the bench and can be
/// touched along its length. Rebuilt only when asked; colliders are reused between rebuilds.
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

    Ref<Orvane::Common::DrawCable> drawCable;
    std::vector<Ref<SphereCollider>> lineColliders;
    bool isSetup = false;
};

}  // namespace Orvane::Demo
