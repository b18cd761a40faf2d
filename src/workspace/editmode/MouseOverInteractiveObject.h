#pragma once

#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "workspace/Prelude.h"

namespace Quendral::Orvane {

/// Shows an overlay on an object while the desktop mouse beam points at its hover collider. The beam calls the two
/// listener operations; between its calls the overlay goes out again each frame.
class MouseOverInteractiveObject : public Component {
public:
    static void Describe(Type<MouseOverInteractiveObject>& type);

    void OnHoverHit(const RayHit& hit);
    void OnNoHover() { DisableOverlay(); }
    void DisableOverlay();
    bool IsHovered() const { return objectHovered; }

    Ref<Renderer> meshRenderer;
    Ref<Collider> objectHoverCollider;

private:
    void OnCreate() override;
    void OnFrame() override;

    bool objectHovered = false;
};

}  // namespace Quendral::Orvane
