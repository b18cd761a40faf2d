/*
 * Turns hand travel along one axis into an opening distance and rebuilds the local pose from it. A
 * grab records where hand and handle start, physics steps add the hand's travel since then, and a
 * release starts a routine that may carry the handle on to an end. All of them move it through
 * `SetDistance`, which clamps the value and leads to the end events. `Setup` has to run first,
 * because it stores the closed pose.
 */
#include "interaction/handles/KinematicPullable.h"

namespace Tavorin {

void KinematicPullable::Describe(Type<KinematicPullable>& type) {
    type.Base<BaseGrabbable>();
    type.Field("pullDirectionLocal", &KinematicPullable::pullDirectionLocal);
    type.Field("sensitivity", &KinematicPullable::sensitivity);
    type.Field("distance", &KinematicPullable::_distance);
    type.Field("maxDistance", &KinematicPullable::maxDistance);
    type.Field("openSpringThreshold", &KinematicPullable::openSpringThreshold);
    type.Field("closeSpringThreshold", &KinematicPullable::closeSpringThreshold);
    type.Field("springForce", &KinematicPullable::springForce);
    type.Field("OnMinDistanceReached", &KinematicPullable::OnMinDistanceReached);
    type.Field("OnMaxDistanceReached", &KinematicPullable::OnMaxDistanceReached);
    type.Operation("SetDistance", &KinematicPullable::SetDistance);
}

void KinematicPullable::Setup() {
    // With both flags set, placing the handle at an end during setup raises no event.
    isAtMinDistance = isAtMaxDistance = true;
    initialPosition = Owner().LocalPosition();
    initialRotation = Owner().LocalRotation();
    SetDistance(_distance);
}

void KinematicPullable::SetDistance(float value) {
    _distance = Clamp(value, 0, maxDistance);
    RecalculatePosition();
}

void KinematicPullable::RecalculatePosition() {
    Owner().SetLocalPose(
        {initialPosition + initialRotation * pullDirectionLocal.Normalized() * _distance, initialRotation});
    if (_distance <= 0) {
        if (!std::exchange(isAtMinDistance, true)) OnMinDistanceReached.Raise();
    } else if (_distance >= maxDistance) {
        if (!std::exchange(isAtMaxDistance, true)) OnMaxDistanceReached.Raise();
    } else {
        isAtMinDistance = isAtMaxDistance = false;
    }
}

// Projects the handle position the hand asks for onto the pull axis, so sideways hand motion
// changes nothing.
float KinematicPullable::DistanceAtHand() const {
    const Ref<SceneObject> parent = Owner().Parent();
    const Vec3 closed = parent ? parent->TransformPoint(initialPosition) : initialPosition;
    const Vec3 handle = interactor->attachTransform->Position() + initialGrabOffset;
    return Dot(handle - closed, Owner().TransformDirection(pullDirectionLocal).Normalized());
}

void KinematicPullable::OnGrab(TOV_Controller& controller) {
    BaseGrabbable::OnGrab(controller);
    if (!interactor) return;
    initialGrabOffset = Owner().Position() - controller.attachTransform->Position();
    // Uses `initialGrabOffset`, so that has to be set first.
    grabDistance = DistanceAtHand();
    distanceAtGrabStart = _distance;
    spring.Stop();
}

void KinematicPullable::GrabbedFixedUpdate() {
    // Only travel since the grab counts, so the handle doesn't jump: taken at 0.3 with sensitivity
    // 2, a pull of 0.1 gives 0.5.
    if (interactor) SetDistance(distanceAtGrabStart + sensitivity * (DistanceAtHand() - grabDistance));
}

void KinematicPullable::OnRelease() {
    BaseGrabbable::OnRelease();
    initialGrabOffset = Vec3::zero;
    // The spring's speed grows from this moment, so it is set before the routine starts.
    releaseTime = Time::Now();
    StartSpring();
}

void KinematicPullable::StartSpring() {
    spring.Stop();
    if (Owner().ActiveInHierarchy()) spring = StartRoutine(SpringRoutine());
}

Routine KinematicPullable::SpringRoutine() {
    // With the default thresholds and a `maxDistance` of 1, 0.9 springs open, 0.1 springs shut and
    // 0.5 stays put.
    const bool opens = _distance > openSpringThreshold * maxDistance;
    if (!opens && _distance > closeSpringThreshold * maxDistance) co_return;
    while (opens ? _distance < maxDistance : _distance > 0) {
        const float speed = springForce * static_cast<float>(Time::Now() - releaseTime);
        // The clamp lands exactly on 0 or `maxDistance`, which ends the loop.
        SetDistance(_distance + (opens ? speed : -speed) * Time::Delta());
        co_await NextFrame();
    }
}

}  // namespace Tavorin
