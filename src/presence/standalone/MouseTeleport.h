#pragma once

#include "engine/render/Camera.h"
#include "presence/standalone/DesktopController.h"

namespace XR::Shared::Desktop {

/// Hears what the mouse points at.
class IMouseTeleportHover {
public:
    virtual ~IMouseTeleportHover() = default;
    virtual void OnHoverHit(const RayHit& hit) = 0;
    virtual void OnNoHover() = 0;
};

/// Works a desktop hardware rig's hands by mouse: the left button grabs what it points at with the left hand, or
/// points the left hand's beam and lets it go; the right hand stays where it was, relative to the head.
class MouseTeleport : public Component {
public:
    static void Describe(Type<MouseTeleport>& type);

    static constexpr float HAND_RANGE = 0.7f;  ///< Metres ahead of the head where the free hand rests.

    /// Each listener once; its component must outlive it or unregister.
    void RegisterMouseTeleportHover(IMouseTeleportHover& listener);
    void UnregisterMouseTeleportHover(IMouseTeleportHover& listener);

    Ref<Rig::HardwareRig> rig;
    Ref<Camera> mouseCamera;
    Vec3 defaultLeftHandPosition, defaultRightHandPosition;  ///< In the head's space.
    Quat defaultLeftHandRotation, defaultRightHandRotation;  ///< Relative to the head.
    bool forceFirstPersonView = true;
    Ref<DesktopController> hardwareRigControl;
    Ref<Rig::HardwareHand> grabberHand, beamerHand;
    Ref<RayBeamer> rayBeamer;
    Ref<SceneObject> grabbed;
    std::vector<IMouseTeleportHover*> hoverListeners;
    float grabHandDistance = 0;  ///< Metres.

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    bool TryGrab(const Ray& ray);
    void Drop();
    Vec3 SearchTarget(const Ray& ray);
    void PlaceRightHand();
    void PlaceLeftHand(const Ray& ray, bool grabbedNow);

    SceneObject& Head() const { return rig->headset->Owner(); }
};

}  // namespace XR::Shared::Desktop
