#pragma once

#include "engine/render/renderers/SkinnedMeshRenderer.h"
#include "interaction/controllers/TOV_Controller.h"
#include "presence/Prelude.h"

namespace XR::Shared {

/// Fades the tracked hand model in as the avatar's hand drifts away from it: hidden within `minHideDistance`, fully
/// shown from `maxVisibleDistance` on.
class ChangeVisibilityOnDistance : public Component {
public:
    static void Describe(Type<ChangeVisibilityOnDistance>& type);

    void Setup();
    void UpdateVisibility();
    /// 0..1 for a distance in metres.
    float AlphaAt(float distance) const;

    Ref<SceneObject> vrHand, avatarHand;
    Ref<SkinnedMeshRenderer> vrHandRenderer;
    engine::Shared<Material> fadeMaterialVRHand;
    float minHideDistance = 0.15f, maxVisibleDistance = 0.5f;  ///< Metres.
    float currentDistance = 0;                                 ///< Metres.

private:
    void OnStart() override { Setup(); }
    void OnFrame() override { UpdateVisibility(); }
};

}  // namespace XR::Shared

namespace Quendral::Orvane {

/// Keeps a body model under a tracked head, turned with the head's yaw alone.
class BodyMovement : public Component {
public:
    static void Describe(Type<BodyMovement>& type);

    Ref<SceneObject> headAnchor;
    Vec3 neckModel{0, -0.25f, -0.1f};  ///< In the head's space.
    float heightOffset = 0.3f;         ///< From the neck down to the body's pivot, in metres.

private:
    void OnLateFrame() override;
};

}  // namespace Quendral::Orvane

namespace Tavorin {

/// Points the world canvases along its object's +z and presses them with its controller's trigger or primary
/// button. The first one enabled is the only one; a later one removes itself.
class TavorinCurvedCanvasRay : public Component {
public:
    static void Describe(Type<TavorinCurvedCanvasRay>& type);

    void UpdateController() { controller = GetComponentInParent<TOV_Controller>(Inactive::Include); }

    Ref<TOV_Controller> controller;
    static inline const Static<Ref<TavorinCurvedCanvasRay>> instance;

private:
    void OnEnable() override;
    void OnStart() override { UpdateController(); }
    void OnFrame() override;
};

}  // namespace Tavorin
