#pragma once

#include "engine/physics/Joint.h"
#include "interaction/handles/Pullable.h"
#include "interaction/snapping/SnapField.h"
#include "sync/Prelude.h"
#include "sync/syncvars/GenericVar.h"
#include "training/common/Resetters.h"

namespace engine {
class NetworkObject;
class NetworkRunner;
}  // namespace engine

namespace Orvane::Demo {

/// A lever on a six-axis joint that the hand pulls about: `zValue` (and with two axes `xValue`) run from -1 to 1
/// over its `maximumAngle`, and the joint's drive springs it back to the middle.
class PullableJoystick : public Tavorin::Pullable {
public:
    static void Describe(Type<PullableJoystick>& type);

    void OnRelease() override;
    void GrabbedFixedUpdate() override;

    Ref<SixAxisJoint> joint;
    Vec3 initialRotation;     ///< World Euler angles at the start, in degrees.
    float deadzone = 0;       ///< Degrees within which both values read 0.
    float maximumAngle = 45;  ///< Degrees.
    bool useTwoAxes = false;
    float resistance = 10;         ///< Scales the drive: spring x100, damper x10, largest force x1.
    float zValue = 0, xValue = 0;  ///< -1 to 1, of `maximumAngle`.
    float ZAngle = 0, XAngle = 0;  ///< Degrees.
    SceneEvent<float> zValueChanged, xValueChanged;

private:
    void OnStart() override;
    /// The lever's turn about one axis since the start, in degrees and with the sign of the push.
    static float Deflection(float now, float initial);
};

/// A magnet: while it is on, the object it holds in its snap field keeps still.
class OverrideVelocity : public Component {
public:
    static void Describe(Type<OverrideVelocity>& type);

    Shared<BoolVar> magnetBoolVar;
    Ref<Tavorin::SnapField> magnetSnapField;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnMagnetChanged(bool on);
    Routine HoldStill();

    Ref<RigidBody> rb;
};

/// Takes the state authority of networked objects that an object of this peer pushes, so that their physics runs here.
class RequestAuthorityOnContact : public Component {
public:
    static void Describe(Type<RequestAuthorityOnContact>&) {}

private:
    void OnStart() override;
    void OnCollisionEnter(const Collision& hit) override;

    Ref<NetworkObject> networkObject;
};

/// Takes the state authority of its object on request, in a shared session only.
class SessionRequestAuthority : public Component {
public:
    static void Describe(Type<SessionRequestAuthority>& type);

    void RequestStateAuthority();

private:
    void OnCreate() override;

    Ref<NetworkObject> networkObject;
    Ref<NetworkRunner> runner;
};

/// Changes a shared flag after a pause; a second change within the pause replaces the first.
class DelayBoolVarChange : public Component {
public:
    static void Describe(Type<DelayBoolVarChange>& type);

    void delayChangeValue(bool newValue);

    Shared<BoolVar> resetBoolVar;
    float delayTime = 0.2f;  ///< Seconds of game time.
};

/// Resets a few times in a row, so that what was still moving after the first reset is caught by the next.
class DelayedTransformResetter : public Component {
public:
    static void Describe(Type<DelayedTransformResetter>& type);

    void doMultipleResets();

    Ref<Common::TransformResetter> transformResetter;
    int numberOfResets = 2;
    float timeBetweenResets = 0.05f;  ///< Seconds of game time after each reset.

private:
    Routine ResetRepeatedly();
};

/// Gives a thrown object a smoothed release velocity. The hand's grab events call its two hand steps.
class Throwable : public Component {
public:
    enum class ReleaseStyle { NoChange = 0, ShortEstimation = 1 };

    static void Describe(Type<Throwable>& type);

    void OnAttachedToHand();
    void OnDetachedFromHand();
    void OnHandFocusAcquired();
    void OnHandFocusLost();

    ReleaseStyle releaseVelocityStyle = ReleaseStyle::NoChange;
    float scaleReleaseVelocity = 1.1f;         ///< Factor of the hand's speed.
    float scaleReleaseVelocityThreshold = -1;  ///< Metres per second; 0 or less leaves the scale alone.
    Curve scaleReleaseVelocityCurve = Curve::EaseInOut(0, 0.1f, 1, 1);
    bool attached = false;
    SceneEvent<> onPickUp, onDetachFromHand;

private:
    void OnCreate() override;

    Ref<class VelocityEstimator> velocityEstimator;
    Ref<RigidBody> rigidbody;
    bool hadInterpolation = false;
};

/// Estimates an object's velocity from how it moved over the last frames.
class VelocityEstimator : public Component {
public:
    static void Describe(Type<VelocityEstimator>& type);

    void BeginEstimatingVelocity();
    void FinishEstimatingVelocity();
    /// Metres per second, and radians per second about an axis; zero before the first sample.
    Vec3 GetVelocityEstimate() const;
    Vec3 GetAngularVelocityEstimate() const;
    Vec3 GetAccelerationEstimate() const;

    int velocityAverageFrames = 5;
    int angularVelocityAverageFrames = 11;
    bool estimateOnAwake = false;

private:
    void OnCreate() override;
    Routine Estimate();

    RoutineHandle routine;
    int sampleCount = 0;
    std::vector<Vec3> velocitySamples, angularVelocitySamples;
};

}  // namespace Orvane::Demo
