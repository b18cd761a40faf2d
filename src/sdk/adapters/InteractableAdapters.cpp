/*
 * Ties local interactables to state shared between peers, in both directions. A local grab, flip,
 * press, turn or pull leads to a request for authority or a send, and a delivered value is brought
 * back to the interactable. Switch and button take a delivered value at once, while handle and
 * pullable store it as a target and approach it frame by frame as long as this peer lacks
 * authority. Those two also remember the last value they set or sent, so a differing reading means
 * something else moved them here.
 */
#include "sdk/adapters/InteractableAdapters.h"

#include "engine/core/Text.h"
#include "engine/net/SyncedFields.h"
#include "engine/physics/RigidBody.h"
#include "sdk/adapters/OrvaneNetworkPhysicsObject.h"

namespace Quendral::Orvane {
namespace {

// Seconds without a change of angle after which a sprung handle counts as at rest.
constexpr float springRestTime = 0.1f;

}  // namespace

void OrvaneNetworkGrabbable::Describe(Type<OrvaneNetworkGrabbable>& type) {
    type.Requires<Tavorin::Grabbable>();
    type.Requires<OrvaneNetworkTransform>();
}

// The hold is connected before the events are subscribed, so the first grab already finds a way to
// the authority.
void OrvaneNetworkGrabbable::OnStart() {
    identity = GetComponent<OrvaneNetworkIdentity>();
    authority.Connect(grabbable(), identity->Access());
    grabbable().OnGrabbed.Subscribe(this, &OrvaneNetworkGrabbable::OnBeforeGrab);
    grabbable().OnReleased.Subscribe(this, &OrvaneNetworkGrabbable::OnReleased);
    identity->OnAuthorityChanged.Subscribe(this, &OrvaneNetworkGrabbable::OnAuthorityChanged);
}

void OrvaneNetworkGrabbable::OnBeforeGrab() {
    if (!identity->HasAuthority()) Log::Info(&grabbable(), "Trying to get Authority for this NetworkGrabbale");
    authority.Grabbed();
}

// A physics object at rest keeps its authority until another peer takes it; a thrown one too, and stays kept.
void OrvaneNetworkGrabbable::OnReleased() {
    if (GetComponent<OrvaneNetworkPhysicsObject>()) return authority.Released({});
    Log::Info(&Owner(), "OrvaneNetworkGrabbable.OnReleased");
    Log::Info("Rigidbody is kinematic: {}", ToText(grabbable().connectedRigidbody->IsKinematic()));
    // INSTANTANEOUS and KINEMATIC grabs count as placed and give the authority back. With other
    // grab types the object may still be flying, so this peer stays its keeper.
    const bool placed = IsHeldKinematically(grabbable());
    authority.Released({.giveBack = placed, .stayKept = !placed});
}

void OrvaneNetworkGrabbable::OnAuthorityChanged() {
    // Checked before the call below, which may make the hand let go and so end the grab being
    // reported.
    if (grabbable().IsGrabbed() && !identity->HasAuthority())
        Log::Info("NetworkGrabbable: Lost Ownership - Release from controller!");
    authority.AuthorityChanged();
}

void OrvaneNetworkFlipSwitch::Describe(Type<OrvaneNetworkFlipSwitch>& type) {
    type.Base<OrvaneNetworkComponent>();
    type.Requires<Tavorin::FlipSwitch>();
    // Delivery only stores the value; NetworkToLocal then brings the switch in line with the
    // field.
    SyncedFields(type)
        .Field<bool>(
            "isFlippedUp", [](OrvaneNetworkFlipSwitch& self) { return self.isFlippedUp; },
            [](OrvaneNetworkFlipSwitch& self, bool up) { self.isFlippedUp = up; })
        .AfterDelivery(&OrvaneNetworkFlipSwitch::NetworkToLocal);
}

void OrvaneNetworkFlipSwitch::OnCreate() {
    // With a sendUpdateDelegate already set, the field keeps the value it holds instead of being
    // overwritten from the local switch.
    if (!sendUpdateDelegate) isFlippedUpOriginal = isFlippedUp = flipSwitch().IsUp();
    flipSwitch().onFlipUp.Subscribe(this, &OrvaneNetworkFlipSwitch::FlipUp);
    flipSwitch().onFlipDown.Subscribe(this, &OrvaneNetworkFlipSwitch::FlipDown);
}

void OrvaneNetworkFlipSwitch::FlipUp() {
    // Sends only when the field was still false. After a delivery of true the field is already
    // set, so an up event that follows is not sent back.
    if (!std::exchange(isFlippedUp, true)) SendWithAuthority();
}

void OrvaneNetworkFlipSwitch::FlipDown() {
    isFlippedUp = false;
    SendWithAuthority();
}

void OrvaneNetworkFlipSwitch::NetworkToLocal() {
    if (flipSwitch().IsUp() != isFlippedUp) isFlippedUp ? flipSwitch().FlipUp() : flipSwitch().FlipDown();
}

void OrvaneNetworkFlipSwitch::ResetObject() {
    // The exchange restores the field and compares its old value in one step: a switch already in
    // its original state sends nothing. The field has to change first, because NetworkToLocal
    // flips the switch towards it.
    if (std::exchange(isFlippedUp, isFlippedUpOriginal) == isFlippedUpOriginal) return;
    NetworkToLocal();
    SendWithAuthority();
}

void OrvaneNetworkPressable::Describe(Type<OrvaneNetworkPressable>& type) {
    type.Base<OrvaneNetworkComponent>();
    type.Requires<Tavorin::Pressable>();
    // No copy of the state is kept here: what is sent is read straight from the button.
    SyncedFields(type).Field<bool>(
        "isPressed", [](OrvaneNetworkPressable& self) { return self.pressable().IsButtonPressed(); },
        &OrvaneNetworkPressable::NetworkToLocal);
}

void OrvaneNetworkPressable::OnCreate() {
    SetCurrentStateAsOriginal();
    pressable().OnButtonPressed.Subscribe(this, &OrvaneNetworkPressable::LocalToNetwork);
    pressable().OnButtonReleased.Subscribe(this, &OrvaneNetworkPressable::LocalToNetwork);
}

// Places the button at its end or start position and sets its flag directly. An equal value moves
// nothing, but the authority is released either way.
void OrvaneNetworkPressable::NetworkToLocal(bool newValue) {
    if (newValue != pressable().IsButtonPressed()) {
        Owner().SetLocalPosition(newValue ? pressable().LocalEndPos() : pressable().LocalStartPos());
        pressable().SetIsButtonPressed(newValue);
    }
    identity().ReleaseAuthority(0);
}

// Only the lock is restored: a button that was locked down at the start is locked again, any other
// is freed from its lock.
void OrvaneNetworkPressable::ResetObject() {
    originalLocked ? pressable().LockInPressedState() : pressable().ReleaseFromLockedState();
}

void OrvaneNetworkRotatable::Describe(Type<OrvaneNetworkRotatable>& type) {
    using Self = OrvaneNetworkRotatable;
    type.Base<OrvaneNetworkComponent>();
    type.Requires<Tavorin::Rotatable>();
    type.Field("lerpSpeed", &Self::lerpSpeed)
        .Unit("1/s")
        .Tooltip("Lerp to target value within 1/LerpSpeed seconds. (Only used where it makes sense.)");
    type.Field("lerpThreshold", &Self::lerpThreshold)
        .Unit("°")
        .Tooltip(
            "If the remaining rotation is smaller than this lerping stops and the value is set to the target value.");
    type.Field("AutoRequestAuthorityWhenChangedLocally", &Self::AutoRequestAuthorityWhenChangedLocally)
        .Tooltip("Request authority when changed locally, i.e. for auto-syncing physics interactions.");
    // Reading and writing are not symmetrical: the actual angle is sent, but a received one only
    // becomes the target that Follow turns towards.
    SyncedFields(type).Field<float>(
        "totalTurnAngle", [](Self& self) { return self.rotatable().TotalTurnedAngle(); },
        [](Self& self, float degrees) { self.targetTotalTurnAngle = degrees; });
}

void OrvaneNetworkRotatable::OnCreate() {
    SetCurrentStateAsOriginal();
    hold.SetAuthority(identity().Access());
    rotatable().OnGrabbed.Subscribe(this, &OrvaneNetworkRotatable::OnBeforeGrab);
    rotatable().OnReleased.Subscribe(this, &OrvaneNetworkRotatable::OnReleased);
}

void OrvaneNetworkRotatable::OnBeforeGrab() {
    if (!identity().HasAuthority()) Log::Info(&rotatable(), "Trying to get Authority for this NetworkGrabbale");
    hold.Take(rotatable().interactor, {});
}

void OrvaneNetworkRotatable::OnReleased() {
    Log::Info(&Owner(), "OrvaneNetworkGrabbable.OnReleased");
    // Counts the release as a movement, so a sprung handle is treated as springing from this
    // moment even if its angle has not changed yet.
    lastMoveTime = Time::Now();
    hold.LetGo({.giveBack = true});
}

// Runs each frame and splits on authority: without it the handle follows the target, with it a
// changed angle is sent. The comparison with lastSetTotalTurnAngle catches every source of
// movement, be it a hand, a spring or a reset.
void OrvaneNetworkRotatable::OnLateFrame() {
    const float angle = rotatable().TotalTurnedAngle();
    const bool changed = angle != lastSetTotalTurnAngle;
    if (!identity().HasAuthority()) {
        if (AutoRequestAuthorityWhenChangedLocally && changed) identity().RequestAuthority();
        return Follow();
    }
    if (changed) lastMoveTime = Time::Now();
    // Without authority a spring would stop where the hand let go.
    const bool isSpringing = rotatable().useSpring && Time::Now() - lastMoveTime < springRestTime;
    // For a spring that last moved at 5.00 s, springRestTime is passed at 5.05 s and 0 at 5.12 s.
    // Without a spring it is 0 at once. While the identity is to keep its authority, this is
    // skipped.
    if (!identity().KeepAuthority()) identity().ReleaseAuthority(isSpringing ? springRestTime : 0);
    if (!changed) return;
    // The target moves along too, so that Follow does not turn the handle back to an outdated
    // angle once the authority is gone.
    targetTotalTurnAngle = lastSetTotalTurnAngle = angle;
    sendUpdateDelegate();
}

// Covers a share of the remaining way per frame: at lerpSpeed 30 and a frame of 1/60 s the share
// is 0.5, so from 10° towards 20° the handle goes to 15°. Once the last set angle is within
// lerpThreshold, the handle is put exactly on the target.
void OrvaneNetworkRotatable::Follow() {
    const float angle = rotatable().TotalTurnedAngle();
    if (std::abs(lastSetTotalTurnAngle - targetTotalTurnAngle) > lerpThreshold) {
        rotatable().SetTotalturnangle(Lerp(angle, targetTotalTurnAngle, Time::Delta() * lerpSpeed));
        // Read back from the handle, so that a value it adjusted is not taken for a local turn in
        // the next frame.
        lastSetTotalTurnAngle = rotatable().TotalTurnedAngle();
    } else if (angle != targetTotalTurnAngle) {
        rotatable().SetTotalturnangle(lastSetTotalTurnAngle = targetTotalTurnAngle);
    }
}

void OrvaneNetworkKinematicPullable::Describe(Type<OrvaneNetworkKinematicPullable>& type) {
    type.Base<OrvaneNetworkComponent>();
    type.Requires<Tavorin::KinematicPullable>();
    type.Field("lerpSpeed", &OrvaneNetworkKinematicPullable::lerpSpeed)
        .Unit("1/s")
        .Tooltip("Lerp to target value within 1/LerpSpeed seconds. (Only used where it makes sense.)");
    type.Field("lerpThreshold", &OrvaneNetworkKinematicPullable::lerpThreshold)
        .Tooltip(
            "If the remaining distance is smaller than this lerping stops and the value is set to the target value.");
    SyncedFields(type)
        .Field<float>(
            "distance", [](OrvaneNetworkKinematicPullable& self) { return self.kinematicPullable().distance(); },
            [](OrvaneNetworkKinematicPullable& self, float distance) { self.targetDistance = distance; })
        .AfterDelivery(&OrvaneNetworkKinematicPullable::SyncValue);
}

void OrvaneNetworkKinematicPullable::OnCreate() {
    SetCurrentStateAsOriginal();
    kinematicPullable().OnGrabbed.Subscribe(this, &OrvaneNetworkKinematicPullable::OnBeforeGrab);
}

void OrvaneNetworkKinematicPullable::OnBeforeGrab() {
    // Nothing in this class releases the authority again, so it stays here until another peer
    // takes it.
    if (!identity().HasAuthority()) identity().RequestAuthority();
}

float OrvaneNetworkKinematicPullable::NextDistance() const {
    const float distance = kinematicPullable().distance(), maxDistance = kinematicPullable().maxDistance;
    const bool atAnEnd = targetDistance <= 0 || targetDistance >= maxDistance;
    if (atAnEnd || std::abs(targetDistance - distance) <= lerpThreshold) return Clamp(targetDistance, 0, maxDistance);
    return Lerp(distance, targetDistance, Time::Delta() * lerpSpeed);
}

// Called after each delivery and in every late frame, so it must do nothing when nothing changed:
// both branches compare with lastSetDistance first.
void OrvaneNetworkKinematicPullable::SyncValue() {
    if (!identity().HasAuthority()) {
        if (lastSetDistance == targetDistance) return;
        kinematicPullable().SetDistance(NextDistance());
        lastSetDistance = kinematicPullable().distance();
    } else if (kinematicPullable().distance() != lastSetDistance) {
        // Keeping the target equal to the sent distance leaves no old target to be pulled to when
        // the authority goes elsewhere.
        targetDistance = lastSetDistance = kinematicPullable().distance();
        sendUpdateDelegate();
    }
}

}  // namespace Quendral::Orvane
