/*
 * Pulls a rigid body by the point where it was grabbed and gives haptic feedback as it moves.
 * `OnGrab` stores the controller's position in the body's space, and each physics step while held
 * pushes that point towards the controller with a damped spring. `PullableRail` adds pulses and
 * end sounds in the frame update, measured against a rail laid out once in `OnCreate`.
 */
#include "interaction/handles/Pullable.h"

#include "engine/core/math/Random.h"

namespace Tavorin {

void Pullable::Describe(Type<Pullable>& type) {
    type.Base<BaseGrabbable>();
    type.Field("forceFactor", &Pullable::forceFactor);
    type.Field("velocityFactor", &Pullable::velocityFactor);
}

void Pullable::OnGrab(TOV_Controller& controller) {
    BaseGrabbable::OnGrab(controller);
    // The base class may leave `interactor` empty; `getsPulled` then stays as it was, so once it
    // is true a hand was there.
    if (!interactor) return;
    getsPulled = true;
    startRotation = connectedRigidbody->Rotation();
    controllerStartRotation = controller.Owner().Rotation();
    // Stored in body space, the point moves and turns with the body, and the spring starts without
    // stretch.
    localGrabPosition = connectedRigidbody->Owner().InverseTransformPoint(controller.Owner().Position());
}

void Pullable::OnRelease() {
    BaseGrabbable::OnRelease();
    getsPulled = false;
}

void Pullable::GrabbedFixedUpdate() {
    if (interactor) ApplyForceOnRigidbody(*connectedRigidbody, *interactor, localGrabPosition, forceFactor);
}

// Keeps the positions of the last call as state, so it expects one call per physics step for one
// body.
void Pullable::ApplyForceOnRigidbody(RigidBody& rbToApplyForceOn, const TOV_Controller& hand, Vec3 localPoint,
                                     float stiffness) {
    const Vec3 point = rbToApplyForceOn.Owner().TransformPoint(localPoint);
    const Vec3 goal = hand.Owner().Position();
    // How far the gap between point and hand closed since the last call. It is a distance, not
    // divided by the step time, so the damping depends on the step length.
    const Vec3 drift = (point - lastWorldGrabPosition) - (goal - lastControllerPosition);
    // With the default factors, a gap of 0.1 that closed by 0.01 gives 0.1 * 500 - 0.01 * 600 =
    // 44.
    rbToApplyForceOn.AddForceAt((goal - point) * stiffness - drift * velocityFactor, point, Push::Acceleration);
    lastWorldGrabPosition = point;
    lastControllerPosition = goal;
}

void Pullable::HapticOnMove(const HingeJoint& joint, Ref<TOV_Controller> controller, float upperTarget,
                            float lowerTarget, float pulseDist) {
    const float angle = joint.Angle();
    if (angle == lastPulseAngle) return;
    const bool atAnEnd = std::min(std::abs(angle - upperTarget), std::abs(angle - lowerTarget)) <= 0.05f;
    const bool knocks = atAnEnd && !hapticEndPulseTriggered;
    // After a knock the flag clears only once the joint has turned more than `pulseDist`, so
    // jitter at the end stays silent. With an end at 90 and a `pulseDist` of 2, 89.96 knocks, 90
    // is silent, and 87.9 ticks and arms the next knock.
    if (!knocks && std::abs(angle - lastPulseAngle) <= pulseDist) return;
    hapticEndPulseTriggered = knocks;
    lastPulseAngle = angle;
    if (controller) controller->TriggerHapticPulse(knocks ? 2500 : 100);
}

void PullableRail::Describe(Type<PullableRail>& type) {
    type.Base<Pullable>();
    type.Field("configurableJoint", &PullableRail::configurableJoint).Required();
    type.Field("hapticStepDistance", &PullableRail::hapticStepDistance);
    type.Field("hapticStepPulse", &PullableRail::hapticStepPulse);
    type.Field("hapticEndPulse", &PullableRail::hapticEndPulse);
    type.Field("InsideHitAudioClip", &PullableRail::InsideHitAudioClip);
    type.Field("OutsideHitAudioClip", &PullableRail::OutsideHitAudioClip);
}

void PullableRail::OnCreate() {
    Pullable::OnCreate();
    startPos = configurableJoint->Owner().LocalPosition();
    // Takes the position at creation as the inner end of the rail.
    endPos = startPos + Vec3::right * configurableJoint->moveX.y;
}

void PullableRail::GrabbedUpdate() {
    if (!getsPulled) return;
    const Vec3 position = configurableJoint->Owner().LocalPosition();
    if (Distance(position, lastPulsePos) > hapticStepDistance) {
        interactor->TriggerHapticPulse(hapticStepPulse);
        lastPulsePos = position;
    }
    // The end zones are a tenth of the rail each: 0.05 for a rail of 0.5.
    const float nearAnEnd = Distance(startPos, endPos) / 10;
    if (Distance(position, startPos) < nearAnEnd) {
        PlayAudioClip(InsideHitAudioClip);
    } else if (Distance(position, endPos) < nearAnEnd) {
        PlayAudioClip(OutsideHitAudioClip);
    }
}

void PullableRail::PlayAudioClip(const Shared<AudioClip>& clip) {
    // `GrabbedUpdate` calls this in every frame spent near an end; the playing check keeps the
    // clip from restarting each time.
    if (!clip || !audioSource || audioSource->IsPlaying()) return;
    audioSource->clip = clip;
    audioSource->pitch = Service<Random>().Range(0.9f, 1.1f);
    audioSource->Play();
}

}  // namespace Tavorin
