#pragma once

#include "interaction/grab/BaseGrabbable.h"

namespace Tavorin {

/// A handle that slides along one direction without physics, like a drawer. Let go near an end, it springs there.
class KinematicPullable : public BaseGrabbable {
public:
    static void Describe(Type<KinematicPullable>& type);

    void OnGrab(TOV_Controller& controller) override;
    void OnRelease() override;
    void GrabbedFixedUpdate() override;

    /// How far it is open, 0..`maxDistance`.
    float distance() const { return _distance; }
    void SetDistance(float value);
    /// Takes the present pose as the closed one.
    void Setup();
    void RecalculatePosition();

    Vec3 pullDirectionLocal = Vec3::back;                           ///< Of unit length.
    float sensitivity = 1;                                          ///< Handle travel per metre of hand travel.
    float maxDistance = 1;                                          ///< In the parent's units.
    float openSpringThreshold = 0.8f, closeSpringThreshold = 0.2f;  ///< Fractions of `maxDistance`.
    float springForce = 0.5f;                                       ///< An acceleration.
    /// Raised on arriving at an end from between the two.
    SceneEvent<> OnMinDistanceReached, OnMaxDistanceReached;

protected:
    void OnCreate() override { Setup(); }
    void OnEnable() override { StartSpring(); }
    void OnDisable() override { StopAllRoutines(); }

private:
    float DistanceAtHand() const;
    void StartSpring();
    Routine SpringRoutine();

    float _distance = 0;  ///< Metres.
    Vec3 initialPosition, initialGrabOffset;
    Quat initialRotation;
    float grabDistance = 0, distanceAtGrabStart = 0;  ///< Metres.
    double releaseTime = 0;                           ///< Seconds of game time.
    bool isAtMinDistance = true, isAtMaxDistance = true;
    RoutineHandle spring;
};

}  // namespace Tavorin
