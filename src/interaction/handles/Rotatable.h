#pragma once

#include "interaction/grab/BaseGrabbable.h"

namespace Tavorin {

/// A grabbable that turns about one of its own axes as the hand circles it: a door, a lever, a valve. Angles are
/// degrees from the rotation it starts with.
class Rotatable : public BaseGrabbable {
public:
    static void Describe(Type<Rotatable>& type);

    void OnGrab(TOV_Controller& controller) override;
    void OnRelease() override;
    void GrabbedUpdate() override;

    float TotalTurnedAngle() const { return totalTurnedAngle; }
    /// The axis it turns about, in the world.
    Vec3 WorldAxis() const { return Owner().TransformDirection(localRotationAxis); }
    /// Turns it there, within the limits, and ends a spring-back.
    virtual void SetTotalturnangle(float newTotalTurnedAngle);
    void SetToLimit(bool setToUpperLimit);
    /// Keeps the hand from turning it beyond the threshold's share of that limit. Blocking the lower area while it
    /// rests at the lower limit first turns it to the upper one.
    bool BlockLowerArea(bool block);
    bool BlockUpperArea(bool block);
    void Lock() { isLocked = true; }
    /// `resetTurnedAngle` makes the angle count from 0 without turning the object.
    void Unlock(bool resetTurnedAngle);

    float LowerLimit() const { return lowerLimit; }
    float UpperLimit() const { return upperLimit; }
    bool IsUpperLimitReached() const { return isUpperLimitReached; }
    bool IsLowerLimitReached() const { return isLowerLimitReached; }
    bool IsBelowUpperThreshold() const { return isBelowUpperThreshold; }
    bool IsAboveLowerThreshold() const { return isAboveLowerThreshold; }

    Vec3 localRotationAxis = Vec3::forward;  ///< Of unit length.
    bool useLimits = false;
    float lowerLimit = 0, upperLimit = 0;  ///< Degrees from the start, below and above.
    bool lockOnUpperLimit = false;
    bool isLocked = false;
    bool useSpring = false;  ///< Let go, it springs to one of its limits.
    float springForce = 10;  ///< Degrees per frame that the spring gains in a second.
    /// Fractions of the range, measured from each limit, that decide where it springs; 0 ignores one.
    float springDirectionThresholdToLowerLimit = 0.5f, springDirectionThresholdToUpperLimit = 0.5f;
    bool stopNegativeRotation = false, stopPositiveRotation = false;
    bool dontHideOnGrabOverride = false;  ///< Keeps the hand visible whatever the controller's setting.
    SceneEvent<float> OnTurnAngleChanged;
    SceneEvent<> OnUpperThresholdReached, OnLowerThresholdReached, OnCentralAreaEntered;
    SceneEvent<> OnUpperLimitReached, OnLowerLimitReached;

protected:
    /// Adds a kinematic body if the object has none.
    void OnCreate() override;
    void OnStart() override { SetUpRotationValues(); }

    virtual void GrabBehaviour();
    virtual void InitializeSpringBehaviour();
    /// Takes the present rotation as angle 0, once.
    void SetUpRotationValues();
    Quat LocalRotationAt(float angle) const { return localRotOnStart * Quat::AngleAxis(angle, localRotationAxis); }
    void ManageStates();

    float totalTurnedAngle = 0;  ///< Degrees.

private:
    float AngleToHand(const TOV_Controller& controller) const;
    void TurnTo(float angle);
    void TurnBy(float angle);
    void ManageLimitStates();
    Routine SpringTo(float limit, float direction);

    Quat localRotOnStart;
    float initialAngleOffset = 0;  ///< Degrees.
    Vec3 localGrabPosition;        ///< Metres, in the object's own space.
    bool isUpperLimitReached = false, isLowerLimitReached = false;
    bool isBelowUpperThreshold = false, isAboveLowerThreshold = false;
    bool isUpperAreaBlocked = false, isLowerAreaBlocked = false;
    bool areRotationValuesSetup = false;
    bool lastPositionWasLower = true;
    RoutineHandle springRoutine;
};

}  // namespace Tavorin
