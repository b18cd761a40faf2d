/*
 * Steers a desktop avatar's reaching arm frame by frame. DesktopAvatarIKTarget moves its object
 * towards what the controller touches or holds and raises events as that changes;
 * HandTargetPositioner turns a target into a goal on a sphere; IKLimitEnforcer bends a bone back
 * within its limit once ArmIK has solved.
 */
#include "presence/avatars/DesktopArm.h"

#include "engine/anim/ik/ArmIK.h"
#include "engine/anim/ik/RotationLimit.h"
#include "engine/physics/Collider.h"
#include "interaction/controllers/TOV_Controller.h"

namespace Orvane {

void DesktopAvatarIKTarget::Describe(Type<DesktopAvatarIKTarget>& type) {
    type.Field("targetToFollow", &DesktopAvatarIKTarget::targetToFollow);
    type.Field("controller", &DesktopAvatarIKTarget::controller);
    type.Field("followSpeed", &DesktopAvatarIKTarget::followSpeed);
}

void DesktopAvatarIKTarget::OnFrame() {
    if (!controller) return;
    const bool holding = bool(controller->grabbedBaseGrabbable);
    if (controller->touchedInteractable || holding) {
        if (!targetToFollow) return;
        // A contact that begins as a hold raises targetAcquired and then targetGrabbed in the same
        // frame, so listeners must let the later event win.
        if (!isFollowing) targetAcquired.Raise();
        if (holding && !grabbed) {
            grabbed = true;
            targetGrabbed.Raise();
        } else if (!holding && grabbed) {
            grabbed = false;
            targetAcquired.Raise();
        }
        isFollowing = true;
        lost = 1;
        const float step = followSpeed * Time::Delta();
        // The step is a share of the remaining gap: with followSpeed 1 and a frame of 0.02 s the
        // object covers 2 percent of it, so it slows down as it gets near.
        Owner().SetPosition(Lerp(Owner().Position(), targetToFollow->Position(), Clamp01(step)));
        Owner().SetRotation(Slerp(Owner().Rotation(), targetToFollow->Rotation(), step));
    } else if (isFollowing && --lost <= 0) {
        isFollowing = false;
        grabbed = false;
        targetLost.Raise();
    }
}

void HandTargetPositioner::Describe(Type<HandTargetPositioner>& type) {
    type.Field("target", &HandTargetPositioner::target);
    type.Field("sphereCollider", &HandTargetPositioner::sphereCollider);
}

void HandTargetPositioner::OnFrame() {
    if (!sphereCollider || !target) return;
    const SceneObject& sphere = sphereCollider->Owner();
    const Vec3 centre = sphere.TransformPoint(sphereCollider->Center());
    const Vec3 away = target->Position() - centre;
    // A target on the sphere's centre has no direction; dir is then zero and the goal lands on the
    // centre, with no division by a length near zero.
    const Vec3 dir = away.Length() <= 1e-5f ? Vec3::zero : away.Normalized();
    const float radius = sphereCollider->Radius() * sphere.LocalScale().x;
    Owner().SetPosition(centre + dir * radius);
    Owner().SetRotation(Quat::Look(dir));
}

void IKLimitEnforcer::Describe(Type<IKLimitEnforcer>& type) {
    type.Field("rotationLimit", &IKLimitEnforcer::rotationLimit);
    type.Field("ik", &IKLimitEnforcer::ik);
    type.Field("limitStrength", &IKLimitEnforcer::limitStrength);
}

void IKLimitEnforcer::Find() {
    if (!rotationLimit) rotationLimit = GetComponent<RotationLimit>();
    if (!ik) ik = GetComponentInParent<ArmIK>(Inactive::Include);
}

void IKLimitEnforcer::OnStart() {
    Find();
    // It acts only through this enforcer, after the arm's solve.
    if (rotationLimit) rotationLimit->SetEnabled(false);
}

void IKLimitEnforcer::OnEnable() {
    Find();
    if (ik) ik->OnPostSolve.Subscribe(this, &IKLimitEnforcer::ApplyLimit);
}

void IKLimitEnforcer::OnDisable() {
    if (ik) ik->OnPostSolve.Unsubscribe(this, &IKLimitEnforcer::ApplyLimit);
}

void IKLimitEnforcer::ApplyLimit() {
    if (limitStrength <= 0 || !rotationLimit) return;
    // The unlimited rotation must be read before Apply replaces it. A limitStrength of 0.25 then
    // turns the bone a quarter of the way to the limited rotation.
    const Quat before = Owner().Rotation();
    rotationLimit->Apply();
    Owner().SetRotation(Slerp(before, Owner().Rotation(), Clamp01(limitStrength)));
}

}  // namespace Orvane
