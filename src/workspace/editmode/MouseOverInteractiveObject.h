#pragma once

#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "presence/standalone/MouseTeleport.h"
#include "workspace/Prelude.h"

namespace Quendral::Orvane {

/// Shows an overlay on an object while the desktop mouse beam points at its hover collider. It listens to the scene's
/// beam from its start; between the beam's calls the overlay goes out again each frame.
class MouseOverInteractiveObject : public Component, public XR::Shared::Desktop::IMouseTeleportHover {
public:
    static void Describe(Type<MouseOverInteractiveObject>& type);

    void OnHoverHit(const RayHit& hit) override;
    void OnNoHover() override { DisableOverlay(); }
    void DisableOverlay();
    bool IsHovered() const { return objectHovered; }

    Ref<Renderer> meshRenderer;
    Ref<Collider> objectHoverCollider;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnFrame() override;

    bool objectHovered = false;
    Ref<XR::Shared::Desktop::MouseTeleport> beam;
};

}  // namespace Quendral::Orvane
