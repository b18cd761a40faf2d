#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/math/Curve.h"
#include "engine/input/InputAction.h"
#include "engine/render/Camera.h"
#include "interaction/controllers/TOV_Controller.h"

namespace Tavorin {

/// The mouse as a hand. Its trigger volume jumps to the interactable under the pointer, and a held object hangs on the
/// pointer's ray. The left button is both trigger and grip.
///
/// What is touched is what the pointer's ray meets in this frame, not what the volume met in the physics steps before:
/// so a click takes the object under the pointer even when the pointer reached it within the same slow frame, and a
/// part that lies against another object takes its own. While the button is held nothing new is touched.
class TOV_Mouse_Controller : public TOV_Controller {
public:
    static void Describe(Type<TOV_Mouse_Controller>& type);

    /// The pointer's movement in this frame, in pixels.
    Vec3 Velocity() const override;
    Vec3 AngularVelocity() const override { return {}; }
    Vec2 GetAxis() const override { return {}; }
    float TriggerValue() const override { return TriggerPressed() ? 1 : 0; }
    float GripValue() const override { return TriggerValue(); }
    bool isRight() const override { return isRightHand; }
    void Release() override;

    /// Lets go of the held object at `force` metres per second along the pointer's ray. Only a `Grabbable` that is
    /// thrown on release and does not stay kinematic can be thrown.
    void ThrowObject(float force);
    /// Starts charging a throw.
    void PreciseThrowObject();
    void LaunchPreciseThrow();
    void StopPreciseThrow();
    /// The charge; 0 when not charging.
    float ThrowForce() const { return throwForce; }

    float grabDistanceFromCamera = 0;  ///< Metres along the pointer's ray.
    bool isRightHand = false;
    Ref<Camera> screenPointToRayCamera;  ///< By default the main camera.
    // Throws are changes of speed, in metres per second along the pointer's ray.
    float defaultThrowForce = 5;
    float minThrowForce = 1, maxThrowForce = 10;
    InputAction defautThrowAction, preciseThrowAction, preciseThrowStopAction;
    InputAction preciseThrowLaunchAction;        ///< Launches when it is let go.
    Curve throwForceCurve = Curve::Constant(1);  ///< A factor on the charge, over 0..1.
    Ref<AudioSource> throwSource;
    Shared<AudioClip> throwSound;
    /// Enabled, and forgotten, at the next release or loss of target.
    Ref<Component> eventSystem;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void MoveToRaytarget();
    void Touch(const Collider& under);
    void MoveWithCamera();
    std::optional<Vec3> OnDragPlane(const Ray& ray);
    void ResetGrabTransform();
    void SwitchOff();
    void RestoreEventSystem();
    bool HoldsThrowable() const;
    Routine BuildUpForce();

    Vec2 mousePosition, prevMousePosition;
    Ref<Collider> collider;
    /// Where the pointer took hold of a knob or handle, which is then moved on a plane through that point.
    Ref<BaseGrabbable> dragged;
    Vec3 dragStart;
    float throwForce = 0;  ///< Metres per second.
    RoutineHandle buildUpForceCoroutine;
};

}  // namespace Tavorin
