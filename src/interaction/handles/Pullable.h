#pragma once

#include "engine/physics/Joint.h"
#include "interaction/grab/BaseGrabbable.h"

namespace Tavorin {

/// A body that a damped spring pulls towards the hand. Joints in the scene decide where it can go.
class Pullable : public BaseGrabbable {
public:
    static void Describe(Type<Pullable>& type);

    void OnGrab(TOV_Controller& controller) override;
    void OnRelease() override;
    void GrabbedFixedUpdate() override;

    void ApplyForceOnRigidbody(RigidBody& rbToApplyForceOn, const TOV_Controller& hand, Vec3 localPoint,
                               float stiffness);
    /// Ticks on `controller`, which may be empty, every `pulseDist` degrees and knocks at the two end angles.
    void HapticOnMove(const HingeJoint& joint, Ref<TOV_Controller> controller, float upperTarget, float lowerTarget,
                      float pulseDist);

    float forceFactor = 500;     ///< The spring constant.
    float velocityFactor = 600;  ///< The damping.

protected:
    bool getsPulled = false;
    Quat startRotation, controllerStartRotation;  ///< At the grab.
    Vec3 localGrabPosition;                       ///< The controller at the grab, in the body's space.

private:
    Vec3 lastWorldGrabPosition, lastControllerPosition;
    float lastPulseAngle = 0;  ///< Degrees.
    bool hapticEndPulseTriggered = false;
};

/// A pullable on a rail along its parent's +x, which ticks as it moves and knocks at both ends.
class PullableRail : public Pullable {
public:
    static void Describe(Type<PullableRail>& type);

    void GrabbedUpdate() override;
    /// Unless something is playing already.
    void PlayAudioClip(const Shared<AudioClip>& clip);

    Ref<SixAxisJoint> configurableJoint;  ///< On the moving part; the upper end of its `moveX` is the rail's length.
    float hapticStepDistance = 0.01f;     ///< Metres.
    std::uint16_t hapticStepPulse = 500, hapticEndPulse = 1500;  ///< Tenths of a millisecond of vibration.
    Shared<AudioClip> InsideHitAudioClip, OutsideHitAudioClip;

protected:
    void OnCreate() override;

private:
    Vec3 lastPulsePos, startPos, endPos;
};

}  // namespace Tavorin
