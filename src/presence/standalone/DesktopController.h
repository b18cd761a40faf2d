#pragma once

#include "engine/physics/navigation/Navigation.h"
#include "presence/locomotion/RigLocomotion.h"

namespace XR::Shared::Desktop {

/// Walks a hardware rig by keyboard: W, A, S, D along the headset's view, both mouse buttons forward, E and Q turn.
class DesktopController : public Component {
public:
    static void Describe(Type<DesktopController>& type);

    virtual void Move(Vec3 newPosition) { rig->Teleport(newPosition); }

    InputAction forwardAction, rotationAction;
    Ref<Rig::HardwareRig> rig;
    Ref<Locomotion::RigLocomotion> locomotion;
    float strafeSpeed = 3, forwardSpeed = 3;  ///< Metres per second.
    float rotationSpeed = 180;                ///< Degrees per second.

protected:
    void OnStart() override;
    void OnFrame() override;
    Vec3 GroundPoint() const;
};

/// Refuses moves that its validators refuse, or that would put the head into a wall.
class LocomotionValidatedDesktopController : public DesktopController {
public:
    static void Describe(Type<LocomotionValidatedDesktopController>& type);

    void Move(Vec3 newPosition) override;
    /// Not inside a solid collider, and with an agent above the navigation mesh.
    bool IsValidHeadPosition(Vec3 position) const;

    Ref<Locomotion::HardwareLocomotionValidation> hardwareLocomotionValidation;
    Ref<NavigationAgent> agent;  ///< Optional; the rig then moves only where the mesh reaches.

protected:
    void OnCreate() override;
    void OnStart() override;
};

/// Turns the headset by mouse while the right button is held.
class MouseCamera : public Component {
public:
    static void Describe(Type<MouseCamera>& type);

    InputAction mouseXAction, mouseYAction;
    Ref<Rig::HardwareRig> rig;
    Vec2 maxMouseInput{10, 10};                  ///< Degrees per frame.
    float maxHeadRotationSpeed = 30;             ///< Degrees per second.
    Vec2 sensitivity{10, 10};                    ///< Degrees per second per unit of input.
    float maxHeadAngle = 65, minHeadAngle = 65;  ///< Degrees down and up.
    Vec3 rotation;                               ///< Degrees.
    Vec2 mouseInput;                             ///< Degrees.

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace XR::Shared::Desktop
