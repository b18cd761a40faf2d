/*
 * Turns stick input into snap turns of the rig, and released beams into teleports. On creation it
 * looks up the rig and an optional validation handler among its parents, gathers the beamers and
 * subscribes to their releases. The sticks are then polled every frame, and `rotating` and
 * `timeStarted` together hold back a further turn while one runs or has just begun. A release
 * moves the rig only if the handler, where there is one, accepts the new head position and the
 * collider hit lies on an allowed layer.
 */
#include "presence/locomotion/RigLocomotion.h"

#include "presence/rig/InputSystemExtensions.h"

namespace XR::Shared::Locomotion {

void RigLocomotion::Describe(Type<RigLocomotion>& type) {
    type.Field("leftControllerTurnAction", &RigLocomotion::leftControllerTurnAction);
    type.Field("rightControllerTurnAction", &RigLocomotion::rightControllerTurnAction);
    type.Field("debounceTime", &RigLocomotion::debounceTime);
    type.Field("snapDegree", &RigLocomotion::snapDegree);
    type.Field("rotationInputThreshold", &RigLocomotion::rotationInputThreshold);
    type.Field("teleportBeamers", &RigLocomotion::teleportBeamers);
    type.Field("locomotionLayerMask", &RigLocomotion::locomotionLayerMask);
}

void RigLocomotion::OnCreate() {
    rig = GetComponentInParent<HardwareRig>(Inactive::Include);
    // The search stops at the first component that implements the interface. The raw pointer
    // cannot tell whether its object still exists, so a Ref to the same component is kept beside
    // it and tested before use.
    for (const Ref<Component>& component : GetComponentsInParent<Component>(Inactive::Include)) {
        if (auto* handler = dynamic_cast<ILocomotionValidationHandler*>(component.Get())) {
            locomotionValidationHandler = handler;
            validationComponent = component;
            break;
        }
    }
    if (teleportBeamers.empty()) teleportBeamers = GetComponentsInChildren<RayBeamer>(Inactive::Include);
    for (const Ref<RayBeamer>& beamer : teleportBeamers) {
        beamer->onRelease.Subscribe(this, &RigLocomotion::OnBeamRelease);
    }
    Rig::InputSystemExtensions::EnableWithDefaultXRBindings(leftControllerTurnAction, RigPart::LeftController,
                                                            {"joystick"});
    Rig::InputSystemExtensions::EnableWithDefaultXRBindings(rightControllerTurnAction, RigPart::RightController,
                                                            {"joystick"});
}

void RigLocomotion::OnStart() {
    if (locomotionLayerMask.bits != 0) return;
    Log::Error(this,
               "RigLocomotion: for locomotion to be possible, at least one layer has to be added to "
               "locomotionLayerMask, add used on locomotion surface colliders");
}

void RigLocomotion::CheckSnapTurn() {
    if (rotating) return;
    const float now = static_cast<float>(Time::Now());
    // With a start at 10 s and a delay of 0.5 s, sticks are ignored up to 10.5 s. The first frame
    // after that only clears the timer, so a stick held over turns again one frame later.
    if (timeStarted > 0) {
        if (now > timeStarted + debounceTime) timeStarted = 0;
        return;
    }
    const float left = leftControllerTurnAction.Vector().x, right = rightControllerTurnAction.Vector().x;
    float direction = 0;
    // The left stick wins when both are past the threshold: left 0.6 and right -0.9 turn by +45
    // degrees at the default step.
    if (std::abs(left) > rotationInputThreshold) {
        direction = left < 0 ? -1 : 1;
    } else if (std::abs(right) > rotationInputThreshold) {
        direction = right < 0 ? -1 : 1;
    } else {
        return;
    }
    timeStarted = now;
    StartRoutine(Rotate(direction * snapDegree));
}

Routine RigLocomotion::Rotate(float angle) {
    timeStarted = static_cast<float>(Time::Now());
    rotating = true;
    co_await rig->FadedRotate(angle);
    rotating = false;
}

bool RigLocomotion::ValidLocomotionSurface(const Collider& collider) const {
    return locomotionLayerMask.Contains(collider.Owner().GetLayer());
}

void RigLocomotion::OnBeamRelease(Ref<Collider> collider, Vec3 position) {
    if (!collider || !rig) return;
    if (validationComponent) {
        // The handler is asked about the place where the headset would end up, not the point on
        // the floor, so the current head height is added along the rig's up axis.
        const float headHeight = rig->Owner().InverseTransformPoint(rig->headset->Owner().Position()).y;
        if (!locomotionValidationHandler->CanMoveHeadset(position + rig->Owner().Up() * headHeight)) return;
    }
    if (ValidLocomotionSurface(*collider)) StartRoutine(rig->FadedTeleport(position));
}

}  // namespace XR::Shared::Locomotion
