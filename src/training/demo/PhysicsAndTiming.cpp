/*
 * Holds scene behaviours for grabbed, thrown, networked and delayed objects. A joystick turns a
 * lever's rotation into values, a magnet keeps an object still, two components ask for network
 * authority, two more put off or repeat a change, and the last two handle throwing. `Throwable`
 * starts the `VelocityEstimator` when the hand focuses on or takes the object, stops it on release
 * and then reads its averages, which stay readable after the stop. Work that spans several frames
 * runs in routines or delayed calls. The joystick and the estimator share `Wrapped`, which reduces
 * an angle difference to the short way round.
 */
#include "training/demo/PhysicsAndTiming.h"

#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkRunner.h"
#include "engine/scene/Search.h"

namespace Orvane::Demo {
namespace {

/// Into (-180, 180].
float Wrapped(float degrees) {
    // `fmod` keeps the sign of its input, so the result can leave the range on either side and
    // both corrections are needed: 350 becomes -10, -350 becomes 10, and -180 becomes 180.
    degrees = std::fmod(degrees, 360.f);
    if (degrees > 180) degrees -= 360;
    if (degrees <= -180) degrees += 360;
    return degrees;
}

// Adds a full turn to negative angles, so that the start and current rotations are given on one
// scale: -20 becomes 340.
Vec3 EulerIn0To360(Quat rotation) {
    const Vec3 e = rotation.EulerAngles();
    const auto positive = [](float degrees) { return degrees < 0 ? degrees + 360 : degrees; };
    return {positive(e.x), positive(e.y), positive(e.z)};
}

}  // namespace

void PullableJoystick::Describe(Type<PullableJoystick>& type) {
    type.Base<Pullable>();
    type.Field("joint", &PullableJoystick::joint);
    type.Field("deadzone", &PullableJoystick::deadzone);
    type.Field("maximumAngle", &PullableJoystick::maximumAngle);
    type.Field("useTwoAxes", &PullableJoystick::useTwoAxes);
    type.Field("resistance", &PullableJoystick::resistance);
    type.Field("zValueChanged", &PullableJoystick::zValueChanged);
    type.Field("xValueChanged", &PullableJoystick::xValueChanged);
}

void PullableJoystick::OnStart() {
    FindIfUnset(joint, LookIn::Object);
    // Recorded ahead of the joint check, so that `GrabbedFixedUpdate` has its reference angles
    // even when the setup stops at the next line.
    initialRotation = EulerIn0To360(Owner().Rotation());
    if (!joint) return Log::Error(this, "{} has no six-axis joint to move on", Name());
    // These two axes decide what the limits below mean: `turnX` is the tilt about x, and `turnY`
    // the tilt about z. The limit for `ZAngle` therefore goes into `turnY`, while `turnZ` stays
    // shut.
    joint->axis = Vec3::right;
    joint->secondaryAxis = Vec3::forward;
    joint->moveX = joint->moveY = joint->moveZ = {};
    joint->turnX = useTwoAxes ? Vec2{-maximumAngle, maximumAngle} : Vec2{};
    joint->turnY = {-maximumAngle, maximumAngle};
    joint->turnZ = {};
    // With the default resistance of 10 this gives a spring of 1000, a damper of 100 and a largest
    // force of 10.
    joint->spring = resistance * 100;
    joint->damper = resistance * 10;
    joint->maxSpringForce = resistance;
}

float PullableJoystick::Deflection(float now, float initial) {
    // Wrapping keeps a lever that passes 0 from reading as nearly a full turn. From a start at 10
    // degrees to 350 now, the difference 340 wraps to -20 and the deflection is 20.
    return -Wrapped(now - initial);
}

void PullableJoystick::GrabbedFixedUpdate() {
    // The base step comes first, so that any turn it makes is already in the rotation read below.
    Pullable::GrabbedFixedUpdate();
    const Vec3 e = EulerIn0To360(Owner().Rotation());
    // The dead zone is cut out, not subtracted. With a deadzone of 5 and a maximum of 45, 4
    // degrees give 0 and 9 degrees give 0.2, so the value jumps from 0 to about 0.11 at the edge.
    const auto value = [this](float angle) { return std::abs(angle) < deadzone ? 0.f : angle / maximumAngle; };
    ZAngle = Deflection(e.z, initialRotation.z);
    zValue = value(ZAngle);
    XAngle = useTwoAxes ? Deflection(e.x, initialRotation.x) : 0;
    xValue = useTwoAxes ? value(XAngle) : XAngle / maximumAngle;
    // Both events are raised in each grabbed physics step, even if the value is the same as
    // before; with one axis, `xValueChanged` carries 0.
    zValueChanged.Raise(zValue);
    xValueChanged.Raise(xValue);
}

void PullableJoystick::OnRelease() {
    Pullable::OnRelease();
    zValue = xValue = 0;
}

void OverrideVelocity::Describe(Type<OverrideVelocity>& type) {
    type.Field("magnetBoolVar", &OverrideVelocity::magnetBoolVar);
    type.Field("magnetSnapField", &OverrideVelocity::magnetSnapField);
}

void OverrideVelocity::OnEnable() {
    rb = GetComponent<RigidBody>();
    if (magnetBoolVar) magnetBoolVar->onValueChanged.Subscribe(this, &OverrideVelocity::OnMagnetChanged);
}

void OverrideVelocity::OnDisable() {
    if (magnetBoolVar) magnetBoolVar->onValueChanged.UnsubscribeAll(this);
}

void OverrideVelocity::OnMagnetChanged(bool on) {
    // Ends an earlier hold first, so that repeated "on" changes never leave two `HoldStill` loops
    // running.
    StopAllRoutines();
    if (on) StartRoutine(HoldStill());
}

Routine OverrideVelocity::HoldStill() {
    while (magnetBoolVar->Value()) {
        // Checked anew each frame, because the object can enter or leave the field while the
        // magnet is on. Comparing the owners matters too: the field may be holding a different
        // object.
        const bool held = magnetSnapField && magnetSnapField->IsItemInPlace() && magnetSnapField->snappedObject &&
                          &magnetSnapField->snappedObject->Owner() == &Owner();
        // Repeated for as long as the object is held, since gravity and contacts can give it new
        // speed between frames. The spin is not touched.
        if (held && rb) rb->SetVelocity(Vec3::zero);
        co_await NextFrame();
    }
}

void RequestAuthorityOnContact::OnStart() {
    networkObject = GetComponent<NetworkObject>();
}

void RequestAuthorityOnContact::OnCollisionEnter(const Collision& hit) {
    // A collision can be noticed by several peers. Asking only where this object's own authority
    // lies leaves the request to the peer that is doing the pushing.
    if (!networkObject || !networkObject->HasStateAuthority() || !hit.collider) return;
    // The collider that was hit may sit on a child object, so the body's owner is preferred as the
    // place to look for the `NetworkObject`.
    const SceneObject& other = hit.body ? hit.body->Owner() : hit.collider->Owner();
    if (const auto pushed = other.GetComponent<NetworkObject>()) pushed->RequestStateAuthority();
}

void SessionRequestAuthority::Describe(Type<SessionRequestAuthority>& type) {
    type.Operation("RequestStateAuthority", &SessionRequestAuthority::RequestStateAuthority);
}

void SessionRequestAuthority::OnCreate() {
    networkObject = GetComponent<NetworkObject>();
}

void SessionRequestAuthority::RequestStateAuthority() {
    // The runner is looked up on the first request, not at creation, when a session may not be
    // running yet. The first running one is kept for later requests; if none is found, the next
    // request searches again.
    if (!runner) {
        for (const auto& each : FindAll<NetworkRunner>()) {
            if (each->IsRunning()) {
                runner = each;
                break;
            }
        }
    }
    if (runner && runner->Mode() == SessionMode::Shared && networkObject) networkObject->RequestStateAuthority();
}

void DelayBoolVarChange::Describe(Type<DelayBoolVarChange>& type) {
    type.Field("resetBoolVar", &DelayBoolVarChange::resetBoolVar).Required();
    type.Field("delayTime", &DelayBoolVarChange::delayTime);
    type.Operation("delayChangeValue", &DelayBoolVarChange::delayChangeValue);
}

void DelayBoolVarChange::delayChangeValue(bool newValue) {
    // Drops the change still waiting, so the last request wins. With a delay of 0.2 s, `true`
    // asked at 0 s and `false` at 0.1 s lead to a single change, to `false`, at 0.3 s.
    CancelCalls();
    CallLater(delayTime, [this, newValue] { resetBoolVar->ChangeValue(newValue); });
}

void DelayedTransformResetter::Describe(Type<DelayedTransformResetter>& type) {
    type.Field("transformResetter", &DelayedTransformResetter::transformResetter).Required();
    type.Field("numberOfResets", &DelayedTransformResetter::numberOfResets);
    type.Field("timeBetweenResets", &DelayedTransformResetter::timeBetweenResets);
    type.Operation("doMultipleResets", &DelayedTransformResetter::doMultipleResets);
}

void DelayedTransformResetter::doMultipleResets() {
    StartRoutine(ResetRepeatedly());
}

Routine DelayedTransformResetter::ResetRepeatedly() {
    for (int reset = 0; reset < numberOfResets; ++reset) {
        // The first reset happens without a wait: the defaults give one at 0 s and one at about
        // 0.05 s. The reference is tested on each pass because the object may go away during a
        // wait.
        if (transformResetter) transformResetter->DoReset();
        co_await Seconds(timeBetweenResets);
    }
}

void Throwable::Describe(Type<Throwable>& type) {
    type.Field("releaseVelocityStyle", &Throwable::releaseVelocityStyle);
    type.Field("scaleReleaseVelocity", &Throwable::scaleReleaseVelocity);
    type.Field("scaleReleaseVelocityThreshold", &Throwable::scaleReleaseVelocityThreshold);
    type.Field("scaleReleaseVelocityCurve", &Throwable::scaleReleaseVelocityCurve);
    type.Field("onPickUp", &Throwable::onPickUp);
    type.Field("onDetachFromHand", &Throwable::onDetachFromHand);
    type.Operation("OnAttachedToHand", &Throwable::OnAttachedToHand);
    type.Operation("OnDetachedFromHand", &Throwable::OnDetachedFromHand);
    type.Operation("OnHandFocusAcquired", &Throwable::OnHandFocusAcquired);
    type.Operation("OnHandFocusLost", &Throwable::OnHandFocusLost);
}

void Throwable::OnCreate() {
    velocityEstimator = GetComponent<VelocityEstimator>();
    rigidbody = GetComponent<RigidBody>();
    // Raises the body's spin limit, so that a fast spin set on release is not cut down to a lower
    // one.
    if (rigidbody) rigidbody->SetMaxAngularVelocity(100);
}

void Throwable::OnAttachedToHand() {
    // Must be read before interpolation is switched off below, as `OnDetachedFromHand` puts this
    // value back.
    if (rigidbody) hadInterpolation = rigidbody->Interpolates();
    attached = true;
    onPickUp.Raise();
    if (rigidbody) rigidbody->SetInterpolates(false);
    if (velocityEstimator) velocityEstimator->BeginEstimatingVelocity();
}

void Throwable::OnDetachedFromHand() {
    if (!rigidbody) return;
    Log::Warning(this, "{} released at {} m/s", Name(), ToText(rigidbody->Velocity()));
    attached = false;
    onDetachFromHand.Raise();
    rigidbody->SetInterpolates(hadInterpolation);

    // Read after `onDetachFromHand`, so a velocity that a listener sets there is the starting
    // point here.
    Vec3 velocity = rigidbody->Velocity(), angularVelocity = rigidbody->AngularVelocity();
    if (releaseVelocityStyle == ReleaseStyle::ShortEstimation) {
        if (velocityEstimator) {
            // Sampling stops before the averages are read; stopping leaves the samples in place.
            velocityEstimator->FinishEstimatingVelocity();
            velocity = velocityEstimator->GetVelocityEstimate();
            angularVelocity = velocityEstimator->GetAngularVelocityEstimate();
        } else {
            Log::Warning(this, "{} has no VelocityEstimator: it is thrown at its own velocity", Name());
        }
    }
    if (releaseVelocityStyle != ReleaseStyle::NoChange) {
        // The curve takes the speed as a share of the threshold, and its result is capped at 1.
        // With the default curve and a threshold of 2 m/s, a release at 2 m/s or more keeps the
        // full `scaleReleaseVelocity`, and slower ones are damped towards a tenth of it. The spin
        // is not scaled.
        const float scale =
            scaleReleaseVelocityThreshold > 0
                ? Clamp01(scaleReleaseVelocityCurve.Evaluate(velocity.Length() / scaleReleaseVelocityThreshold))
                : 1;
        velocity = velocity * (scaleReleaseVelocity * scale);
    }
    rigidbody->SetVelocity(velocity);
    rigidbody->SetAngularVelocity(angularVelocity);
}

void Throwable::OnHandFocusAcquired() {
    // Sampling begins while the hand is merely near; `OnAttachedToHand` then starts it afresh.
    if (velocityEstimator) velocityEstimator->BeginEstimatingVelocity();
}

void Throwable::OnHandFocusLost() {
    if (velocityEstimator) velocityEstimator->FinishEstimatingVelocity();
}

void VelocityEstimator::Describe(Type<VelocityEstimator>& type) {
    type.Field("velocityAverageFrames", &VelocityEstimator::velocityAverageFrames);
    type.Field("angularVelocityAverageFrames", &VelocityEstimator::angularVelocityAverageFrames);
    type.Field("estimateOnAwake", &VelocityEstimator::estimateOnAwake);
    type.Operation("BeginEstimatingVelocity", &VelocityEstimator::BeginEstimatingVelocity);
    type.Operation("FinishEstimatingVelocity", &VelocityEstimator::FinishEstimatingVelocity);
}

void VelocityEstimator::OnCreate() {
    // At least one slot is needed, because `Estimate` takes the sample number modulo the buffer
    // size and a size of 0 would divide by zero.
    velocitySamples.assign(std::max(velocityAverageFrames, 1), Vec3::zero);
    angularVelocitySamples.assign(std::max(angularVelocityAverageFrames, 1), Vec3::zero);
    if (estimateOnAwake) BeginEstimatingVelocity();
}

void VelocityEstimator::BeginEstimatingVelocity() {
    // Stops the running routine first, so that two of them never write to the same buffers.
    FinishEstimatingVelocity();
    routine = StartRoutine(Estimate());
}

void VelocityEstimator::FinishEstimatingVelocity() {
    routine.Stop();
}

Routine VelocityEstimator::Estimate() {
    // Restarting the count is enough to discard old samples: the averages read no more slots than
    // have been filled since.
    sampleCount = 0;
    Vec3 previousPosition = Owner().Position();
    Quat previousRotation = Owner().Rotation();
    while (true) {
        co_await EndOfFrame();
        const float dt = Time::Delta();
        // A frame without game time would divide by zero. The previous pose is kept, so movement
        // made meanwhile goes into the next sample.
        if (dt <= 0) continue;
        const Vec3 position = Owner().Position();
        const Quat rotation = Owner().Rotation();
        // The buffer is a ring: with 5 slots, the sixth sample overwrites slot 0. The angular
        // buffer has its own size, hence its own modulo.
        velocitySamples[sampleCount % velocitySamples.size()] = (position - previousPosition) / dt;

        float degrees = 0;
        Vec3 axis;
        (rotation * previousRotation.Inverse()).ToAngleAxis(degrees, axis);
        // Takes the short way round: a turn reported as 350 degrees counts as -10 about the same
        // axis.
        const float radians = Radians(Wrapped(degrees));
        // Without a turn between frames the axis can be zero or not finite, and normalizing it
        // would spoil the average.
        const bool degenerate = !std::isfinite(axis.x) || axis.LengthSquared() < 1e-12f;
        angularVelocitySamples[sampleCount % angularVelocitySamples.size()] =
            degenerate ? Vec3::zero : axis.Normalized() * (radians / dt);

        ++sampleCount;
        previousPosition = position;
        previousRotation = rotation;
    }
}

namespace {

Vec3 Average(const std::vector<Vec3>& samples, int count) {
    // Until the ring is full, the filled slots are the first `count` ones; after that all are in
    // use. Their order does not matter to a mean.
    const int filled = std::min<int>(count, static_cast<int>(samples.size()));
    if (filled == 0) return Vec3::zero;
    Vec3 sum;
    for (int i = 0; i < filled; ++i) sum = sum + samples[i];
    return sum / static_cast<float>(filled);
}

}  // namespace

Vec3 VelocityEstimator::GetVelocityEstimate() const {
    return Average(velocitySamples, sampleCount);
}

Vec3 VelocityEstimator::GetAngularVelocityEstimate() const {
    return Average(angularVelocitySamples, sampleCount);
}

Vec3 VelocityEstimator::GetAccelerationEstimate() const {
    const int size = static_cast<int>(velocitySamples.size());
    const int filled = std::min(sampleCount, size);
    if (filled < 2 || Time::Delta() <= 0) return Vec3::zero;
    Vec3 sum;
    // Walks from the oldest kept sample to the newest. With 5 slots and 7 samples, `i` runs from 3
    // to 6 and compares slots 3-2, 4-3, 0-4 and 1-0. Each gap is taken to be as long as the
    // current frame.
    for (int i = sampleCount - filled + 1; i < sampleCount; ++i) {
        sum = sum + (velocitySamples[i % size] - velocitySamples[(i - 1) % size]) / Time::Delta();
    }
    return sum / static_cast<float>(filled - 1);
}

}  // namespace Orvane::Demo
