#include "sdk/adapters/OrvaneNetworkTransform.h"

#include "engine/net/SyncedFields.h"

#include "engine/physics/RigidBody.h"
#include "sdk/adapters/InteractableAdapters.h"
#include "sdk/adapters/OrvaneNetworkPhysicsObject.h"

namespace Quendral::Orvane {

void OrvaneNetworkTransform::Describe(Type<OrvaneNetworkTransform>& type) {
    type.Base<OrvaneNetworkComponent>();
    type.Requires<RigidBody>();
    type.Field("syncMode", &OrvaneNetworkTransform::syncMode).Tooltip("Don't use LocalSpace for parent-grabbing!");
    type.Field("lerpSpeed", &OrvaneNetworkTransform::lerpSpeed)
        .Unit("1/s")
        .Tooltip("Lerp to target value within 1/LerpSpeed seconds. (Only used where it makes sense.)");
    type.Field("lerpThreshold", &OrvaneNetworkTransform::lerpThreshold);
    // The world pose (or the local one, as `syncMode` says), the local scale and whether a hand holds it. The first
    // field sets the adapter up, for an object that has never been active.
    using Self = OrvaneNetworkTransform;
    SyncedFields(type)
        .Field<Vec3>(
            "position",
            [](Self& self) {
                self.Setup();
                return self.targetPosition;
            },
            [](Self& self, Vec3 position) {
                self.Setup();
                self.targetPosition = position;
            })
        .Field<Quat>(
            "rotation", [](Self& self) { return self.targetRotation; },
            [](Self& self, Quat rotation) { self.targetRotation = rotation; })
        .Field<Vec3>(
            "scale", [](Self& self) { return self.Owner().LocalScale(); },
            [](Self& self, Vec3 scale) { self.targetScale = scale; })
        .Field<bool>(
            "isGrabbed", [](Self& self) { return self.targetIsGrabbed; },
            [](Self& self, bool grabbed) { self.targetIsGrabbed = grabbed; });
}

void OrvaneNetworkTransform::Setup() {
    if (std::exchange(isSetUp, true)) return;
    rb = GetComponent<RigidBody>();
    isPhysicsObject = bool(GetComponent<OrvaneNetworkPhysicsObject>());
    Capture();
    networkGrabbable = GetComponent<OrvaneNetworkGrabbable>();
    SetCurrentStateAsOriginal();
}

bool OrvaneNetworkTransform::IsGrabbed() const {
    return networkGrabbable ? networkGrabbable->grabbable().IsGrabbed() : lastIsGrabbed;
}

bool OrvaneNetworkTransform::ChangedLocally() const {
    // Against what the others were last told: a peer that has just taken over may still be easing towards it.
    const Pose pose = CurrentPose();
    return !Approximately(pose.position, targetPosition) || !Approximately(pose.rotation, targetRotation) ||
           !Approximately(Owner().LocalScale(), targetScale) || IsGrabbed() != targetIsGrabbed;
}

void OrvaneNetworkTransform::OnLateFrame() {
    const bool atRest = rb && !rb->IsKinematic() && rb->IsSleeping();
    if (atRest && !isPhysicsObject && !identity().KeepAuthority() && identity().HasAuthority())
        identity().ReleaseAuthority(0);
    SyncValue();
}

void OrvaneNetworkTransform::SyncValue() {
    if (!identity().HasAuthority()) {
        Follow();
        if (rb && !rb->IsKinematic()) rb->SetKinematic(true);
    } else if (ChangedLocally()) {
        Capture();
        sendUpdateDelegate();
    } else if (!rb && !identity().KeepAuthority()) {
        identity().ReleaseAuthority(0);
    }
}

void OrvaneNetworkTransform::Capture() {
    const Pose pose = CurrentPose();
    targetPosition = lastSetPosition = pose.position;
    targetRotation = lastSetRotation = pose.rotation;
    targetScale = lastSetScale = Owner().LocalScale();
    targetIsGrabbed = lastIsGrabbed = IsGrabbed();
}

void OrvaneNetworkTransform::Follow() {
    // Whatever moved it here (a move in the frame that the authority went, a local reset) is undone, so that it shows
    // the shared pose. Only while this peer's own hand holds it, waiting for the authority, does news alone move it.
    const Pose pose = CurrentPose();
    const bool heldHere = networkGrabbable && networkGrabbable->grabbable().IsGrabbed();
    const Pose from = heldHere ? Pose{lastSetPosition, lastSetRotation} : pose;
    const Vec3 fromScale = heldHere ? lastSetScale : Owner().LocalScale();
    const bool turned = std::abs(Dot(from.rotation, targetRotation)) <= 0.999999f &&
                        Angle(from.rotation, targetRotation) > lerpThreshold;
    if (!turned && lastIsGrabbed == targetIsGrabbed && Distance(from.position, targetPosition) <= lerpThreshold &&
        Distance(fromScale, targetScale) <= lerpThreshold) {
        return;
    }
    const float t = Time::Delta() * lerpSpeed;
    lastSetPosition = Lerp(pose.position, targetPosition, t);
    lastSetRotation = Lerp(pose.rotation, targetRotation, t);
    lastSetScale = Lerp(Owner().LocalScale(), targetScale, t);
    lastIsGrabbed = targetIsGrabbed;
    Place({lastSetPosition, lastSetRotation}, lastSetScale);
}

void OrvaneNetworkTransform::Place(const Pose& pose, Vec3 scale) {
    syncMode == SyncMode::WorldSpace ? Owner().SetWorldPose(pose) : Owner().SetLocalPose(pose);
    Owner().SetLocalScale(scale);
}

void OrvaneNetworkTransform::SetCurrentStateAsOriginal() {
    originalPosition = CurrentPose().position;
    originalRotation = CurrentPose().rotation;
    originalScale = Owner().LocalScale();
}

void OrvaneNetworkTransform::ResetObject() {
    Setup();
    Place({originalPosition, originalRotation}, originalScale);
    targetIsGrabbed = lastIsGrabbed = false;
    if (!rb) return;
    rb->SetVelocity({});
    rb->SetAngularVelocity({});
}

}  // namespace Quendral::Orvane
