#include "interaction/utilities/ReturnToStartPosition.h"

namespace Tavorin {

void ReturnToStartPosition::Describe(Type<ReturnToStartPosition>& type) {
    type.Field("customPosition", &ReturnToStartPosition::customPosition);
    type.Operation("ReturnToStart", &ReturnToStartPosition::ReturnToStart);
}

void ReturnToStartPosition::OnCreate() {
    startPos = Owner().Position();
    startRot = Owner().Rotation();
    ownRB = GetComponent<RigidBody>();
}

void ReturnToStartPosition::OnCollisionEnter(const Collision& collision) {
    NoteContact(*collision.collider);
}

void ReturnToStartPosition::NoteContact(const Collider& other) {
    const std::string& tag = other.Owner().Tag();
    if (isReturning || (tag != TagData::teleport && tag != TagData::reset)) return;
    isReturning = true;
    isReturningStarttime = Time::Now();
}

void ReturnToStartPosition::OnFrame() {
    if (!isReturning) return;
    if (baseGrabbable && baseGrabbable->IsGrabbed()) {
        isReturning = false;
    } else if (Time::Now() - isReturningStarttime >= returnTime) {
        ReturnToStart();
    }
}

void ReturnToStartPosition::ReturnToStart() {
    Owner().SetWorldPose(customPosition ? customPosition->WorldPose() : Pose{startPos, startRot});
    isReturning = false;
    if (!ownRB) return;
    ownRB->SetVelocity(Vec3::zero);
    ownRB->SetAngularVelocity(Vec3::zero);
}

}  // namespace Tavorin
