/*
 * Turns an object about one local axis, driven by the hand, a caller's angle or a spring. OnGrab
 * stores where the hand took hold; while it is held, GrabbedUpdate measures how far the hand has
 * moved round the axis and adds that to totalTurnedAngle. On release a spring routine may carry
 * the object on to a limit. All of these turn it through TurnTo or TurnBy and then call
 * ManageStates, which refreshes the flags and raises the events. TurnTo builds on the start
 * rotation, so that has to be stored first.
 */
#include "interaction/handles/Rotatable.h"

namespace Tavorin {

void Rotatable::Describe(Type<Rotatable>& type) {
    type.Base<BaseGrabbable>();
    type.Field("localRotationAxis", &Rotatable::localRotationAxis)
        .Header("Simple Rotateable Settings")
        .Tooltip("Local Axis around which the object is rotated.");
    type.Field("useLimits", &Rotatable::useLimits).Tooltip("Does rotation have limits?");
    type.Field("lowerLimit", &Rotatable::lowerLimit).Unit("°").Tooltip("Rotationary range in negative direction.");
    type.Field("upperLimit", &Rotatable::upperLimit).Unit("°").Tooltip("Rotationary range in positive direction.");
    type.Field("lockOnUpperLimit", &Rotatable::lockOnUpperLimit)
        .Tooltip("Shall rotation be locked when upperLimit is reached?");
    type.Field("isLocked", &Rotatable::isLocked);
    type.Field("useSpring", &Rotatable::useSpring)
        .Header("Spring")
        .Tooltip(
            "Shall object be pulled back to certain positions when released from grab? Only works if limits are "
            "enabled!");
    type.Field("springForce", &Rotatable::springForce)
        .Tooltip(
            "Spring force which pulls the object back to start position. Acceleration in degrees per square second.");
    type.Field("springDirectionThresholdToLowerLimit", &Rotatable::springDirectionThresholdToLowerLimit)
        .Tooltip(
            "Threshold when spring direction is being changed. Representation in per centage of lowerLimit reached. "
            "Leave at 0 to ignore.");
    type.Field("springDirectionThresholdToUpperLimit", &Rotatable::springDirectionThresholdToUpperLimit);
    type.Field("stopNegativeRotation", &Rotatable::stopNegativeRotation)
        .Tooltip("Stop rotation in negative direction.");
    type.Field("stopPositiveRotation", &Rotatable::stopPositiveRotation)
        .Tooltip("Stop rotation in positive direction.");
    type.Field("dontHideOnGrabOverride", &Rotatable::dontHideOnGrabOverride)
        .Tooltip("Don't hide controller on grab, overrider controller setting");
    type.Field("OnTurnAngleChanged", &Rotatable::OnTurnAngleChanged);
    type.Field("OnUpperThresholdReached", &Rotatable::OnUpperThresholdReached);
    type.Field("OnLowerThresholdReached", &Rotatable::OnLowerThresholdReached);
    type.Field("OnCentralAreaEntered", &Rotatable::OnCentralAreaEntered);
    type.Field("OnUpperLimitReached", &Rotatable::OnUpperLimitReached);
    type.Field("OnLowerLimitReached", &Rotatable::OnLowerLimitReached);
    type.Operation("SetTotalturnangle", &Rotatable::SetTotalturnangle);
    type.Operation("SetToLimit", &Rotatable::SetToLimit);
    type.Operation("BlockLowerArea", &Rotatable::BlockLowerArea);
    type.Operation("BlockUpperArea", &Rotatable::BlockUpperArea);
    type.Operation("Lock", &Rotatable::Lock);
    type.Operation("Unlock", &Rotatable::Unlock);
}

void Rotatable::OnCreate() {
    if (!GetComponent<RigidBody>()) Owner().AddComponent<RigidBody>([](RigidBody& body) { body.SetKinematic(true); });
    BaseGrabbable::OnCreate();
}

void Rotatable::SetUpRotationValues() {
    // The flag is set before the events go out, so a handler that sets the angle does not come
    // back in here. An angle set before OnStart also survives, since OnStart then no longer takes
    // the turned pose as 0.
    if (std::exchange(areRotationValuesSetup, true)) return;
    localRotOnStart = Owner().LocalRotation();
    ManageStates();
}

void Rotatable::SetTotalturnangle(float newTotalTurnedAngle) {
    SetUpRotationValues();
    springRoutine.Stop();
    TurnTo(useLimits ? Clamp(newTotalTurnedAngle, lowerLimit, upperLimit) : newTotalTurnedAngle);
    ManageStates();
}

void Rotatable::SetToLimit(bool setToUpperLimit) {
    SetUpRotationValues();
    if (isGrabbed) OnRelease();
    // Comes after OnRelease, which may itself have started a spring.
    springRoutine.Stop();
    (setToUpperLimit ? isUpperAreaBlocked : isLowerAreaBlocked) = false;
    if (setToUpperLimit ? isUpperLimitReached : isLowerLimitReached) return;
    TurnTo(setToUpperLimit ? upperLimit : lowerLimit);
    ManageStates();
}

bool Rotatable::BlockLowerArea(bool block) {
    // SetToLimit also releases a held object and lifts a block on the upper area, so the object
    // can leave the area about to be blocked.
    if (block && isLowerLimitReached && springDirectionThresholdToUpperLimit > 0) SetToLimit(true);
    isLowerAreaBlocked = block;
    return true;
}

bool Rotatable::BlockUpperArea(bool block) {
    isUpperAreaBlocked = block;
    return true;
}

void Rotatable::Unlock(bool resetTurnedAngle) {
    isLocked = false;
    if (resetTurnedAngle) {
        totalTurnedAngle = 0;
    } else if (useSpring) {
        // OnRelease starts no spring while the object is locked, so one that was held back starts
        // here.
        InitializeSpringBehaviour();
    }
}

// Works from the start rotation, so rounding from earlier turns is dropped. It raises no event;
// callers follow it with ManageStates.
void Rotatable::TurnTo(float angle) {
    Owner().SetLocalRotation(LocalRotationAt(angle));
    totalTurnedAngle = angle;
}

void Rotatable::TurnBy(float angle) {
    Owner().SetLocalRotation(Owner().LocalRotation() * Quat::AngleAxis(angle, localRotationAxis));
    totalTurnedAngle += angle;
}

// Flattens both directions onto the plane across the axis, so moving the hand along the axis turns
// nothing. The grab point turns with the object, so the result is what is still left to turn, not
// the whole way since the grab.
float Rotatable::AngleToHand(const TOV_Controller& controller) const {
    const Vec3 axis = WorldAxis();
    const Vec3 toGrabPoint = ProjectOnPlane(Owner().TransformVector(localGrabPosition), axis);
    const Vec3 toHand = ProjectOnPlane(controller.Owner().Position() - Owner().Position(), axis);
    return SignedAngle(toGrabPoint.Normalized(), toHand.Normalized(), axis);
}

void Rotatable::OnGrab(TOV_Controller& controller) {
    springRoutine.Stop();
    localGrabPosition = Owner().InverseTransformPoint(controller.Owner().Position());
    // Needs localGrabPosition to be set already. Subtracting this angle later keeps the object
    // from jumping as it is taken.
    initialAngleOffset = AngleToHand(controller);
    if (dontHideOnGrabOverride) controller.ToggleControllerVisibility(true);
    BaseGrabbable::OnGrab(controller);
}

void Rotatable::OnRelease() {
    localGrabPosition = Vec3::zero;
    BaseGrabbable::OnRelease();
    if (useSpring && !isLocked) InitializeSpringBehaviour();
}

void Rotatable::GrabbedUpdate() {
    if (!isLocked) GrabBehaviour();
}

void Rotatable::GrabBehaviour() {
    if (!interactor) return;
    const float angle = AngleToHand(*interactor) - initialAngleOffset;
    // A stopped direction returns before ManageStates, so it raises no event.
    if (angle == 0 || (angle < 0 ? stopNegativeRotation : stopPositiveRotation)) return;

    const float total = totalTurnedAngle + angle;
    // With the upper area blocked, upperLimit 90 and a threshold of 0.5, the hand is held at 45:
    // from 40, a movement of 20 asks for 60 and gets a turn of 5.
    const float upperBlock = upperLimit * springDirectionThresholdToUpperLimit;
    const float lowerBlock = lowerLimit * springDirectionThresholdToLowerLimit;
    if (useLimits && isUpperAreaBlocked && total > upperBlock) {
        TurnBy(upperBlock - totalTurnedAngle);
    } else if (useLimits && isLowerAreaBlocked && total < lowerBlock) {
        TurnBy(lowerBlock - totalTurnedAngle);
    } else if (useLimits && total < lowerLimit) {
        TurnTo(lowerLimit);
    } else if (useLimits && total > upperLimit) {
        TurnTo(upperLimit);
        // Locked before ManageStates runs, so handlers of OnUpperLimitReached already find it
        // locked.
        if (lockOnUpperLimit) Lock();
    } else {
        TurnBy(angle);
    }
    ManageStates();
}

// Where the thresholds overlap, it heads for the limit that it did not come from.
void Rotatable::InitializeSpringBehaviour() {
    // With neither flag set the object stays where it was let go.
    if (!useLimits || !(isBelowUpperThreshold || isAboveLowerThreshold) || !Owner().ActiveInHierarchy()) return;
    // With limits 0 and 90 and both thresholds at 0.2, both flags are set between 18 and 72. Let
    // go at 50, it rises to 90 if it last reached 0, and falls to 0 if it last reached 90.
    const bool upwards = lastPositionWasLower ? isAboveLowerThreshold : !isBelowUpperThreshold;
    springRoutine.Stop();
    springRoutine = StartRoutine(upwards ? SpringTo(upperLimit, 1) : SpringTo(lowerLimit, -1));
}

Routine Rotatable::SpringTo(float limit, float direction) {
    // The step grows with the time since the start: with springForce 10 it is 5 degrees per frame
    // after half a second. Multiplying by direction lets one test serve both ways, and TurnTo
    // lands exactly on the limit, which ends the loop.
    for (float time = Time::Delta(); (limit - totalTurnedAngle) * direction > 0; time += Time::Delta()) {
        const float step = time * springForce;
        step < std::abs(limit - totalTurnedAngle) ? TurnBy(step * direction) : TurnTo(limit);
        ManageStates();
        co_await NextFrame();
    }
    Owner().SetLocalRotation(LocalRotationAt(limit));
}

void Rotatable::ManageStates() {
    if (useLimits) ManageLimitStates();
    OnTurnAngleChanged.Raise(totalTurnedAngle);
}

void Rotatable::ManageLimitStates() {
    const bool wasAbove = isAboveLowerThreshold, wasBelow = isBelowUpperThreshold;
    const bool wasAtLower = isLowerLimitReached, wasAtUpper = isUpperLimitReached;
    const float range = std::abs(upperLimit - lowerLimit);
    if (springDirectionThresholdToLowerLimit > 0) {
        // With limits -30 and 90 the range is 120, so fractions of 0.25 put this threshold at 0
        // and the upper one at 60. A fraction of 0 leaves its flag as it was.
        isAboveLowerThreshold = totalTurnedAngle > lowerLimit + springDirectionThresholdToLowerLimit * range;
    }
    if (springDirectionThresholdToUpperLimit > 0) {
        isBelowUpperThreshold = totalTurnedAngle < upperLimit - springDirectionThresholdToUpperLimit * range;
    }
    isLowerLimitReached = totalTurnedAngle <= lowerLimit;
    isUpperLimitReached = totalTurnedAngle >= upperLimit;

    // Goes out as the angle drops below the upper threshold, and its counterpart as it rises above
    // the lower one. If both flags come on in one call, only this event is raised.
    if (isBelowUpperThreshold && !wasBelow) {
        OnUpperThresholdReached.Raise();
    } else if (isAboveLowerThreshold && !wasAbove) {
        OnLowerThresholdReached.Raise();
    }
    if (isUpperLimitReached && !wasAtUpper) {
        OnUpperLimitReached.Raise();
        lastPositionWasLower = false;
    } else if (isLowerLimitReached && !wasAtLower) {
        OnLowerLimitReached.Raise();
        lastPositionWasLower = true;
    } else if (!isAboveLowerThreshold && !isBelowUpperThreshold && (wasAbove || wasBelow)) {
        OnCentralAreaEntered.Raise();
    }
}

}  // namespace Tavorin
