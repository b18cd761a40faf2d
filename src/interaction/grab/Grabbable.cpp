/*
 * Makes an object follow the hand that holds it and throws it on release. Placed grabs,
 * instantaneous or kinematic, set the pose so that the attach point meets the hand, easing in from
 * where the object was. Physics grabs, force or Newton, steer a body towards the hand by its
 * velocity, either the object's own or a grab point joined to it. While held, the frame update
 * samples the hand's motion into a ring buffer, and the release turns it into the throw. Settings
 * made on grabbing are undone on release before the base class clears `interactor`.
 */
#include "interaction/grab/Grabbable.h"

#include "engine/physics/Joint.h"
#include "interaction/teleport/Teleporter.h"

namespace Tavorin {

namespace {

/// Each in -180..180 degrees.
Vec3 SignedEulerAngles(Quat rotation) {
    const Vec3 angles = rotation.EulerAngles();
    // An angle of 350 becomes -10, so a small turn backwards does not count as nearly a full turn.
    return {DeltaAngle(0, angles.x), DeltaAngle(0, angles.y), DeltaAngle(0, angles.z)};
}

}  // namespace

void Grabbable::Describe(Type<Grabbable>& type) {
    type.Base<BaseGrabbable>();
    type.Field("stayKinematicAfterGrab", &Grabbable::stayKinematicAfterGrab);
    type.Field("grabType", &Grabbable::grabType);
    type.Field("MaxVelocityChange", &Grabbable::MaxVelocityChange);
    type.Field("MaxAngularVelocityChange", &Grabbable::MaxAngularVelocityChange);
    type.Field("jointBreakForce", &Grabbable::jointBreakForce).Unit("N");
    type.Field("rbToApplyForceOn", &Grabbable::rbToApplyForceOn);
    type.Field("useForceGrabReference", &Grabbable::useForceGrabReference);
    type.Field("useDynamicAttachPoint", &Grabbable::useDynamicAttachPoint);
    type.Field("attachEaseInTime", &Grabbable::attachEaseInTime).Unit("s");
    type.Field("OnFinalPositionReachedEvent", &Grabbable::OnFinalPositionReachedEvent);
    type.Field("attachTransform", &Grabbable::attachTransform);
    type.Field("leftHandAttachTransform", &Grabbable::leftHandAttachTransform);
    type.Field("throwOnDetach", &Grabbable::throwOnDetach);
    type.Field("throwSmoothingDuration", &Grabbable::throwSmoothingDuration).Unit("s");
    type.Field("throwSmoothingCurve", &Grabbable::throwSmoothingCurve);
    type.Field("throwVelocityScale", &Grabbable::throwVelocityScale);
    type.Field("throwAngularVelocityScale", &Grabbable::throwAngularVelocityScale);
}

void Grabbable::OnCreate() {
    if (!attachTransform) attachTransform = SceneObject::Create("Attach Transform", Owner());
    // Remembered because each placed grab overwrites the attach point's local pose, with the
    // hand's pose or the left hand's.
    defaultGrabPose = attachTransform->LocalPose();
    BaseGrabbable::OnCreate();
}

void Grabbable::OnStart() {
    FindIfUnset(rbToApplyForceOn, LookIn::Object);
    if (!connectedRigidbody) {
        Log::Error(this, "There is no Rigidbody on this Grabbable ({})!", Name());
        isInteractable = false;
        return;
    }
    // A dynamic attach point is put where the hand already is, so there is no way to ease along.
    if (useDynamicAttachPoint) attachEaseInTime = 0;
    itemPositioned = isEasingIn = false;
}

void Grabbable::OnDestroy() {
    // The grab point is created outside this object's hierarchy and would otherwise outlive it.
    if (grabPoint) grabPoint->Destroy();
}

void Grabbable::OnGrab(TOV_Controller& controller) {
    BaseGrabbable::OnGrab(controller);
    // The base class refuses the grab when the object is not interactable. Nothing has been
    // changed by then, so there is nothing to undo.
    if (!interactor) {
        Log::Error(this, "Interactor not set!");
        return;
    }
    switch (grabType) {
    case GRAB_TYPE::INSTANTANEOUS: GrabSettingsInstantaneous(*controller.attachTransform); break;
    case GRAB_TYPE::KINEMATIC: GrabSettingsKinematic(*controller.attachTransform); break;
    case GRAB_TYPE::FORCE:
    case GRAB_TYPE::NEWTON: GrabSettingsForceAndNewton(); break;
    }
    Teleporter::OnMove().Subscribe(this, &Grabbable::OnTeleporterMove);
    if (throwOnDetach) SmoothVelocityStart();
}

// The order matters: the grab settings go first, because a body that is still kinematic would not
// take the throw velocity, and the base class comes last, so that its listeners find the object
// already thrown.
void Grabbable::OnRelease() {
    if (!interactor) return;
    Teleporter::OnMove().Unsubscribe(this, &Grabbable::OnTeleporterMove);
    if (IsPhysicsGrab()) OnReleaseSettingsForceAndNewton();
    if (grabType == GRAB_TYPE::INSTANTANEOUS || grabType == GRAB_TYPE::KINEMATIC) OnReleaseSettingsKinematic();
    if (connectedRigidbody) SetVelocityOnRelease();
    BaseGrabbable::OnRelease();
}

void Grabbable::GrabbedUpdate() {
    if (!interactor) return;
    GrabbedOnBeforeRender();
    if (throwOnDetach) SmoothVelocityUpdate();
    UpdateEaseInTimer();
}

void Grabbable::GrabbedOnBeforeRender() {
    if (!interactor || grabType != GRAB_TYPE::INSTANTANEOUS) return;
    const Pose hand = HandPose();
    InstantaneousSetPositionAndRotation(hand.position, hand.rotation, true);
}

void Grabbable::GrabbedFixedUpdate() {
    if (!rbToApplyForceOn || !interactor) return;
    const Pose hand = HandPose();
    // How far the hand has turned since the grab. The offset taken then turns with it: after a
    // quarter turn about the y axis, an offset of (0, 0, 0.2) has become (0.2, 0, 0). The two
    // deltas are what the body still lacks to reach that goal.
    const Quat handTurn = hand.rotation * grabWandRotation.Inverse();
    const Quat deltaRotation = handTurn * grabBodyRotation * rbToApplyForceOn->Rotation().Inverse();
    const Vec3 positionDelta = hand.position + handTurn * deltaGrabPosition - rbToApplyForceOn->Position();
    switch (grabType) {
    case GRAB_TYPE::INSTANTANEOUS: InstantaneousSetPositionAndRotation(hand.position, hand.rotation, true); break;
    case GRAB_TYPE::KINEMATIC: KinematicSetPositionAndRotation(hand.position, hand.rotation); break;
    case GRAB_TYPE::FORCE: ForceFixedUpdateBehaviour(deltaRotation, positionDelta); break;
    case GRAB_TYPE::NEWTON: NewtonFixedUpdateBehaviour(deltaRotation, positionDelta); break;
    }
}

// Placed grabs

void Grabbable::GrabSettingsInstantaneous(SceneObject& interactorAttachTransform) {
    // Both placed grabs share their settings and differ in what is moved: here the scene object
    // itself, in the kinematic grab its rigid body in the physics step.
    GrabSettingsKinematic(interactorAttachTransform);
}

void Grabbable::GrabSettingsKinematic(SceneObject& interactorAttachTransform) {
    SaveColliderStatesAndSetTrigger();
    connectedRigidbody->SetKinematic(true);
    if (useDynamicAttachPoint) {
        // With the attach point on the hand from the start, the object keeps its present place in
        // the hand instead of jumping to a fixed pose.
        attachTransform->SetWorldPose(interactorAttachTransform.WorldPose());
    } else {
        attachTransform->SetLocalPose(UsesLeftHandPose() ? leftHandAttachTransform->LocalPose() : defaultGrabPose);
    }
    m_CurrentAttachEaseTime = 0;
    // The easing starts from this pose, so it must be taken before the first move.
    startEasePose = connectedRigidbody->WorldPose();
    itemPositioned = false;
}

void Grabbable::OnReleaseSettingsKinematic() {
    isEasingIn = false;
    // The flag alone decides, not the state before the grab: a body that was kinematic earlier
    // becomes dynamic unless `stayKinematicAfterGrab` is set.
    if (connectedRigidbody) connectedRigidbody->SetKinematic(stayKinematicAfterGrab);
    RestoreColliderStates();
}

// Finds the body pose that brings the attach point to the goal, from the offset between the two as
// they stand now. With the attach point 0.1 above the body and the goal at height 1, the body goes
// to 0.9.
Pose Grabbable::ForAttachPoint(const Pose& goal, const Pose& body) const {
    return {goal.position - (attachTransform->Position() - body.position),
            goal.rotation * (body.rotation.Inverse() * attachTransform->Rotation()).Inverse()};
}

void Grabbable::InstantaneousSetPositionAndRotation(Vec3 worldPosition, Quat worldRotation, bool useAttachTransform) {
    const Pose goal{worldPosition, worldRotation};
    Owner().SetWorldPose(EaseIn(useAttachTransform ? ForAttachPoint(goal, Owner().WorldPose()) : goal));
}

void Grabbable::KinematicSetPositionAndRotation(Vec3 worldPosition, Quat worldRotation) {
    connectedRigidbody->MoveTo(EaseIn(ForAttachPoint({worldPosition, worldRotation}, connectedRigidbody->WorldPose())));
}

Pose Grabbable::EaseIn(const Pose& rawTarget) {
    isEasingIn = !useDynamicAttachPoint && IsEaseTimeRunning();
    if (!isEasingIn) return rawTarget;
    // The start stays fixed while the target follows the hand, so the object still arrives when
    // the hand moves. At 0.1 s of 0.4 s it is a quarter of the way.
    const float progress = m_CurrentAttachEaseTime / attachEaseInTime;
    return {Lerp(startEasePose.position, rawTarget.position, progress),
            Slerp(startEasePose.rotation, rawTarget.rotation, progress)};
}

void Grabbable::UpdateEaseInTimer() {
    if (IsEaseTimeRunning()) {
        m_CurrentAttachEaseTime += Time::Delta();
    } else if (!std::exchange(itemPositioned, true)) {
        OnFinalPositionReachedEvent.Raise();
    }
}

// Physics grabs

void Grabbable::GrabSettingsForceAndNewton() {
    if (!rbToApplyForceOn) rbToApplyForceOn = connectedRigidbody;
    // Forces and velocities have no effect on a kinematic body.
    rbToApplyForceOn->SetKinematic(false);
    if (UsesGrabPoint()) {
        // A joint left from an earlier grab goes first, as `SetupGrabPoint` overwrites the
        // references to it and its grab point.
        if (fixedJoint) UngrabNewForcegrab();
        SetupGrabPoint();
    }
    const Pose hand = HandPose();
    if (!attachTransform || useDynamicAttachPoint) {
        // Keeps the body's present offset from the controller and its present rotation.
        deltaGrabPosition = rbToApplyForceOn->Position() - interactor->Owner().Position();
        grabBodyRotation = rbToApplyForceOn->Rotation();
    } else {
        // The attach pose is read as the body's pose in the hand: its position is an offset in the
        // space of the hand's attach point, and its rotation is added to the hand's.
        const Pose attach = (UsesLeftHandPose() ? leftHandAttachTransform : attachTransform)->LocalPose();
        deltaGrabPosition = interactor->attachTransform->TransformVector(attach.position);
        grabBodyRotation = hand.rotation * attach.rotation;
    }
    grabWandRotation = hand.rotation;
    grabbedBodyOriginalMaxAngularVelocity = rbToApplyForceOn->MaxAngularVelocity();
}

// Puts a body of its own at the hand and ties the object to it. From here on `rbToApplyForceOn` is
// that body, so the steering pulls the object at the place where it was gripped, until
// `UngrabNewForcegrab` points it back to the object's own body.
void Grabbable::SetupGrabPoint() {
    grabPoint = SceneObject::Create("GrabPoint: Force Grab");
    grabPoint->SetPosition(HandPose().position);
    rbToApplyForceOn = grabPoint->AddComponent<RigidBody>();
    fixedJoint = Owner().AddComponent<FixedJoint>([this](FixedJoint& joint) {
        joint.connectedBody = rbToApplyForceOn;
        // A pull or twist beyond this limit breaks the joint, and `OnJointBreak` then makes the
        // hand let go.
        joint.breakForce = joint.breakTorque = jointBreakForce;
    });
}

void Grabbable::ForceFixedUpdateBehaviour(Quat deltaRotation, Vec3 positionDelta) {
    const Vec3 spinChange = SignedEulerAngles(deltaRotation) - rbToApplyForceOn->AngularVelocity();
    rbToApplyForceOn->AddTorque(ClampLength(spinChange, MaxAngularVelocityChange), Push::VelocityChange);
    // The speed that closes the gap in one physics step, less the speed the body already has. A
    // gap of 0.01 m in a step of 0.02 s needs 0.5 m/s; at 0.2 m/s the change is 0.3, then limited
    // to `MaxVelocityChange`.
    const Vec3 speedChange = positionDelta / Time::PhysicsStep() - rbToApplyForceOn->Velocity();
    rbToApplyForceOn->AddForce(ClampLength(speedChange, MaxVelocityChange), Push::VelocityChange);
}

void Grabbable::NewtonFixedUpdateBehaviour(Quat deltaRotation, Vec3 positionDelta) {
    RigidBody& body = *rbToApplyForceOn;
    float angle = 0;
    Vec3 axis;
    deltaRotation.ToAngleAxis(angle, axis);
    // Takes the shorter way round: 350 degrees become -10.
    if (angle > 180) angle -= 360;
    // Without a turn there is no defined axis, and a value that is not finite would spoil the
    // body's velocity.
    if (angle != 0 && axis.IsFinite()) {
        const Vec3 spin = axis * angle * AngularVelocityMagic * Time::PhysicsStep();
        body.SetAngularVelocity(MoveTowards(body.AngularVelocity(), spin, MaxAngularVelocityChange));
    }
    const Vec3 speed = positionDelta * VelocityMagic * Time::PhysicsStep();
    // The speed grows with the gap, but changes by no more than `MaxVelocityChange` in a step, so
    // a distant hand does not jerk the body.
    body.SetVelocity(MoveTowards(body.Velocity(), speed, MaxVelocityChange));
}

void Grabbable::OnReleaseSettingsForceAndNewton() {
    isEasingIn = false;
    // Comes before the grab point is dropped, while `rbToApplyForceOn` still refers to the body
    // that was carried.
    SetCarried(false);
    if (UsesGrabPoint()) UngrabNewForcegrab();
    if (!rbToApplyForceOn) return;
    rbToApplyForceOn->SetMaxAngularVelocity(grabbedBodyOriginalMaxAngularVelocity);
    // Limits how fast physics pushes the body out of an overlap, so that an object let go inside
    // another is not shot away.
    rbToApplyForceOn->SetMaxDepenetrationVelocity(0.5f);
}

void Grabbable::UngrabNewForcegrab() {
    if (fixedJoint) std::exchange(fixedJoint, nullptr)->Remove();
    if (grabPoint) std::exchange(grabPoint, nullptr)->Destroy();
    rbToApplyForceOn = GetComponent<RigidBody>();
}

void Grabbable::OnJointBreak(float /*breakForce*/) {
    Log::Info(this, "Joint broke");
    if (isGrabbed) ReleaseFromInteractor();
}

void Grabbable::OnTeleporterMove(bool moveStart) {
    // Applies to placed grabs too: a jump of 5 m within a frame of 0.02 s would otherwise enter
    // the throw as 250 m/s.
    if (moveStart) handJumped = true;
    if (IsPhysicsGrab()) SetCarried(moveStart && interactor);
}

// During a teleport the object hangs on the hand as a kinematic child and moves along rigidly,
// instead of being dragged through the scene by forces. Without a change of state nothing is
// touched, so an ordinary release leaves the object's parent alone.
void Grabbable::SetCarried(bool carried) {
    if (std::exchange(isCarried, carried) == carried) return;
    const Ref<SceneObject> parent = carried ? &interactor->Owner() : nullptr;
    connectedRigidbody->SetKinematic(carried);
    Owner().SetParent(parent);
    if (!rbToApplyForceOn) return;
    rbToApplyForceOn->SetKinematic(carried);
    if (useForceGrabReference) rbToApplyForceOn->Owner().SetParent(parent);
}

// Throwing

void Grabbable::SmoothVelocityStart() {
    lastHandPose = HandPose();
    // A time of 0 marks an empty slot, so the old velocities may stay in their arrays.
    m_ThrowSmoothingFrameTimes = {};
    m_ThrowSmoothingCurrentFrame = 0;
    handJumped = false;
}

void Grabbable::SmoothVelocityUpdate() {
    // A frame without elapsed time gives no speed and would divide by zero.
    if (!interactor || Time::Delta() <= 0) return;
    const Pose hand = HandPose();
    const Pose last = std::exchange(lastHandPose, hand);
    // The last pose has already been replaced, so only the sample across the jump is lost and the
    // next one starts from the new place.
    if (std::exchange(handJumped, false)) return;

    const int frame = m_ThrowSmoothingCurrentFrame;
    m_ThrowSmoothingFrameTimes[frame] = Time::Now();
    m_ThrowSmoothingVelocityFrames[frame] = (hand.position - last.position) / Time::Delta();
    m_ThrowSmoothingAngularVelocityFrames[frame] =
        SignedEulerAngles(hand.rotation * last.rotation.Inverse()) * Radians(1) / Time::Delta();
    m_ThrowSmoothingCurrentFrame = (frame + 1) % k_ThrowSmoothingFrameCount;
}

// A weighted mean over the ring buffer, from the newest sample back. It ends at an empty slot or
// after the first sample older than `throwSmoothingDuration`, which is still counted.
Vec3 Grabbable::GetSmoothedVelocityValue(const VelocityFrames& velocityFrames) const {
    Vec3 sum;
    float weights = 0;
    for (int back = 1; back <= k_ThrowSmoothingFrameCount; ++back) {
        // Adding the count keeps the index from going negative: with the current slot 0, one step
        // back is the last slot.
        const int frame =
            (m_ThrowSmoothingCurrentFrame - back + k_ThrowSmoothingFrameCount) % k_ThrowSmoothingFrameCount;
        if (m_ThrowSmoothingFrameTimes[frame] == 0) break;
        const auto age = static_cast<float>(Time::Now() - m_ThrowSmoothingFrameTimes[frame]);
        // The curve is read at 1 for a fresh sample and nearer 0 for older ones: an age of 0.05 s
        // in a duration of 0.2 s reads it at 0.75.
        const float weight = throwSmoothingCurve.Evaluate(1 - InverseLerp(0, throwSmoothingDuration, age));
        sum += velocityFrames[frame] * weight;
        weights += weight;
        if (age > throwSmoothingDuration) break;
    }
    // Without samples, or when the weights add up to nothing, the object is let go at rest.
    return weights > 0 ? sum / weights : Vec3::zero;
}

void Grabbable::SetVelocityOnRelease() {
    if (!throwOnDetach) return;
    connectedRigidbody->SetVelocity(GetSmoothedVelocityValue(m_ThrowSmoothingVelocityFrames) * throwVelocityScale);
    connectedRigidbody->SetAngularVelocity(GetSmoothedVelocityValue(m_ThrowSmoothingAngularVelocityFrames) *
                                           throwAngularVelocityScale);
}

}  // namespace Tavorin
