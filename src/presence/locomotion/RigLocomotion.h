#pragma once

#include "presence/locomotion/LocomotionValidation.h"
#include "presence/locomotion/RayBeamer.h"

namespace XR::Shared::Locomotion {

/// Snap turns by either thumbstick and faded teleports where a beam is let go over a walkable surface.
class RigLocomotion : public Component {
public:
    static void Describe(Type<RigLocomotion>& type);

    virtual void CheckSnapTurn();
    virtual bool ValidLocomotionSurface(const Collider& collider) const;
    virtual void OnBeamRelease(Ref<Collider> collider, Vec3 position);

    InputAction leftControllerTurnAction, rightControllerTurnAction;
    float debounceTime = 0.5f;            ///< Seconds.
    float snapDegree = 45;                ///< Degrees.
    float rotationInputThreshold = 0.5f;  ///< Of the stick's travel, 0..1.
    std::vector<Ref<RayBeamer>> teleportBeamers;
    bool rotating = false;
    float timeStarted = 0;  ///< 0 while no turn is pending.
    Ref<HardwareRig> rig;
    LayerMask locomotionLayerMask;  ///< Of the surfaces that may be walked on.
    ILocomotionValidationHandler* locomotionValidationHandler = nullptr;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override { CheckSnapTurn(); }
    Routine Rotate(float angle);

    Ref<Component> validationComponent;
};

}  // namespace XR::Shared::Locomotion
