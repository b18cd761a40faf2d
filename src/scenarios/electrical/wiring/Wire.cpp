/*
 * Implements a wire with two grabbable ends and a drawn body, the joints that carry its parts, the
 * treatment state of its ends and the terminals they snap into. Grab and snap events reach
 * WireController, where ManageCableState derives the next grab state from the hands and the
 * previous state, and BuildJoints then replaces the joints to match. Removing a KinematicJoint
 * makes its body dynamic again, so code that wants a body kinematic has to set that after the
 * joints are rebuilt. Snapping adds a second layer: while either end sits in a terminal, the whole
 * wire is held kinematic and its cable colliders are removed. Terminals can come in pairs that
 * share a screw, and the connection queries look at both fields of a pair.
 */
#include "scenarios/electrical/wiring/Wire.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "interaction/grab/Grabbable.h"
#include "interaction/snapping/Snappable.h"
#include "scenarios/electrical/shell/OrvanePortHelper.h"
#include "scenarios/electrical/tools/ScrewBehaviour.h"
#include "scenarios/electrical/wiring/CableCollider.h"
#include "scenarios/electrical/wiring/WireTerminals.h"
#include "training/common/Cable.h"

namespace Electrical {

using Tavorin::Grabbable;
using Tavorin::SnapField;
using Tavorin::Snappable;

void WireController::Describe(Type<WireController>& type) {
    type.Field("wireColor", &WireController::wireColor);
    type.Field("oneEnd", &WireController::oneEnd).Required();
    type.Field("otherEnd", &WireController::otherEnd).Required();
    type.Field("drawWireObj", &WireController::drawWireObj).Required();
    type.Field("oneEndLRAnchor", &WireController::oneEndLRAnchor);
    type.Field("otherEndLRAnchor", &WireController::otherEndLRAnchor);
    type.Field("isBedienkastenWire", &WireController::isBedienkastenWire);
    type.Field("isConnectedToDispenser", &WireController::isConnectedToDispenser);
    type.Field("OnGrabStateChanged", &WireController::OnGrabStateChanged);
    type.Operation("ManageCableState", &WireController::ManageCableState);
    type.Operation("OneEndSnapChanged", &WireController::OneEndSnapChanged);
    type.Operation("OtherEndSnapChanged", &WireController::OtherEndSnapChanged);
    type.Operation("DisableCollisions", &WireController::DisableCollisions);
    type.Operation("EnableCollisions", &WireController::EnableCollisions);
    type.Operation("EnableVisuals", &WireController::EnableVisuals);
    type.Operation("DisableVisuals", &WireController::DisableVisuals);
}

void WireController::OnCreate() {
    Setup();
}

void WireController::Setup() {
    if (oneEnd) {
        oneEndGrab = oneEnd->GetComponent<Grabbable>();
        oneEndSnap = oneEnd->GetComponent<Snappable>();
        oneEndRb = oneEnd->GetComponent<RigidBody>();
        // The back reference lets a terminal get from a snapped end to its wire and, through
        // OtherEnd, to the far side.
        oneEnd->OwnWire = this;
    }
    if (otherEnd) {
        otherEndGrab = otherEnd->GetComponent<Grabbable>();
        otherEndSnap = otherEnd->GetComponent<Snappable>();
        otherEndRb = otherEnd->GetComponent<RigidBody>();
        otherEnd->OwnWire = this;
    }
    if (drawWireObj) {
        cable = drawWireObj->GetComponent<Orvane::Common::Cable>();
        wireGrab = drawWireObj->GetComponent<Grabbable>();
        wireSnap = drawWireObj->GetComponent<Snappable>();
        cableCollider = drawWireObj->GetComponent<Orvane::Demo::CableCollider>();
        wireRB = drawWireObj->GetComponent<RigidBody>();
        const auto curve = drawWireObj->GetComponent<Orvane::Common::CurveCalculation>();
        // Anchors that are already set on the curve are kept.
        if (curve && !curve->Anchor0()) curve->SetAnchors(oneEndLRAnchor, otherEndLRAnchor);
    }
    // On a spool only one end is in use: it stays kinematic even after being let go, while the
    // other end and the body are hidden. CutFromDispenser undoes each of these settings, so keep
    // the two in step.
    if (isConnectedToDispenser) {
        if (oneEndRb) oneEndRb->SetKinematic(true);
        if (oneEndGrab) oneEndGrab->stayKinematicAfterGrab = true;
        if (otherEnd) otherEnd->Owner().SetActive(false);
        if (drawWireObj) drawWireObj->SetActive(false);
    }
}

void WireController::OnEnable() {
    Listen(true);
}

// Lets go of held parts while the handlers are still subscribed, so that ManageCableState and
// EnableCollisions can still react to the release.
void WireController::OnDisable() {
    for (const auto& grab : {oneEndGrab, otherEndGrab, wireGrab}) {
        if (grab && grab->IsGrabbed()) grab->ReleaseFromInteractor();
    }
    Listen(false);
}

void WireController::OnDestroy() {
    // The fields let go of the ends first, so that no terminal stays registered or locked on a wire that is gone.
    for (const auto& snap : {oneEndSnap, otherEndSnap}) {
        const Ref<SnapField> field = snap ? snap->CurrentSnapField() : nullptr;
        if (!field) continue;
        field->SetIsLocked(false);
        field->ReleaseObject();
    }
}

// Drops this object's subscriptions before adding any, so calling it twice with true does not make
// handlers run twice.
void WireController::Listen(bool listen) {
    for (const auto& grab : {oneEndGrab, otherEndGrab, wireGrab}) {
        if (!grab) continue;
        grab->OnGrabbedEvent.UnsubscribeAll(this);
        grab->OnReleasedEvent.UnsubscribeAll(this);
    }
    for (const auto& snap : {oneEndSnap, otherEndSnap}) {
        if (!snap) continue;
        snap->OnSnappedInteraction.UnsubscribeAll(this);
        snap->OnReleasedInteraction.UnsubscribeAll(this);
    }
    if (!listen) return;
    if (oneEndGrab) {
        oneEndGrab->OnGrabbedEvent.Subscribe(this, &WireController::OneEndGrab);
        oneEndGrab->OnReleasedEvent.Subscribe(this, &WireController::ManageCableState);
    }
    if (otherEndGrab) {
        otherEndGrab->OnGrabbedEvent.Subscribe(this, &WireController::OtherEndGrab);
        otherEndGrab->OnReleasedEvent.Subscribe(this, &WireController::ManageCableState);
    }
    if (wireGrab) {
        wireGrab->OnGrabbedEvent.Subscribe(this, &WireController::WireBodyIsGrabbed);
        wireGrab->OnReleasedEvent.Subscribe(this, &WireController::ManageCableState);
    }
    // Subscribed after the state handlers, because these rebuild the joints, and removing a joint
    // turns colliders solid. If handlers run in order of subscription, DisableCollisions has the
    // last word on a grab.
    for (const auto& grab : {wireGrab, oneEndGrab, otherEndGrab}) {
        if (!grab) continue;
        grab->OnGrabbedEvent.Subscribe(this, &WireController::DisableCollisions);
        grab->OnReleasedEvent.Subscribe(this, &WireController::EnableCollisions);
    }
    if (oneEndSnap) {
        oneEndSnap->OnSnappedInteraction.Subscribe(this, &WireController::OneEndSnappedInteraction);
        oneEndSnap->OnReleasedInteraction.Subscribe(this, &WireController::OneEndReleasedInteraction);
    }
    if (otherEndSnap) {
        otherEndSnap->OnSnappedInteraction.Subscribe(this, &WireController::OtherEndSnappedInteraction);
        otherEndSnap->OnReleasedInteraction.Subscribe(this, &WireController::OtherEndReleasedInteraction);
    }
}

void WireController::OnStart() {
    if (isConnectedToDispenser) return;
    // With nothing held, ManageCableState returns early from NoEndsGrabbed and would build no
    // joints. Starting from BothEndsGrabbed sends it through the full transition to NoEndsGrabbed,
    // which draws the curve and fixes the ends to the body. A wire on a spool skips this and gets
    // the same treatment when it is cut.
    grabState = WIREGRABSTATE::BothEndsGrabbed;
    ManageCableState();
}

namespace {
/// Metres: an end lifted right beside the other still hangs a little below it.
constexpr float minimumHang = 0.05f;

bool Held(const Ref<Grabbable>& grab) {
    return grab && grab->IsGrabbed();
}
void Release(const Ref<Grabbable>& grab) {
    if (Held(grab)) grab->ReleaseFromInteractor();
}
}  // namespace

// The next state depends on the previous one as well as on the hands. From NoEndsGrabbed, taking
// one end gives OneEndGrabbed; if the second is then held too, BothEndsGrabbed; letting one go
// leads back to OneEndGrabbed, and letting go of that to NoEndsGrabbed. It is not idempotent: a
// second call while the body is held goes from WireBodyGrabbed to NoEndsGrabbed, so call it once
// per change.
void WireController::ManageCableState() {
    const bool g1 = Held(oneEndGrab), g2 = Held(otherEndGrab), gw = Held(wireGrab);
    const WIREGRABSTATE old = grabState;
    WIREGRABSTATE next;
    if (old != WIREGRABSTATE::OneEndGrabbed && g1 != g2) {
        next = WIREGRABSTATE::OneEndGrabbed;
    } else if (old != WIREGRABSTATE::BothEndsGrabbed && g1 && g2) {
        grabState = WIREGRABSTATE::BothEndsGrabbed;
        RemoveCableColliders();
        BuildJoints();
        OnGrabStateChanged.Raise();
        return;
    } else if (gw) {
        next = old == WIREGRABSTATE::WireBodyGrabbed ? WIREGRABSTATE::NoEndsGrabbed : WIREGRABSTATE::WireBodyGrabbed;
    } else if (old == WIREGRABSTATE::NoEndsGrabbed) {
        // Nothing was held and nothing is: the existing joints stay and no event is raised.
        return;
    } else {
        next = WIREGRABSTATE::NoEndsGrabbed;
    }
    // Stored before the releases below, whose events can lead back into this method.
    grabState = next;
    // After both ends were free to move apart, the curve is rebuilt from where they are now, then
    // the colliders, which follow the curve. A new or freshly cut wire gets its first curve this
    // way too. With an end in a terminal this is skipped, as such a wire carries no cable
    // colliders.
    if (old == WIREGRABSTATE::BothEndsGrabbed && !oneEndSnapped && !otherEndSnapped) {
        RebuildCurve();
        UpdateCableColliders();
        ResetBodyPhysics();
    }
    switch (next) {
    case WIREGRABSTATE::WireBodyGrabbed:
        Release(oneEndGrab);
        Release(otherEndGrab);
        break;
    case WIREGRABSTATE::BothEndsGrabbed: RemoveCableColliders(); break;
    case WIREGRABSTATE::OneEndGrabbed: Release(wireGrab); break;
    case WIREGRABSTATE::NoEndsGrabbed: break;
    }
    BuildJoints();
    // Raised last, so that listeners find the new state and its joints in place.
    OnGrabStateChanged.Raise();
}

void WireController::DestroyJoints() {
    for (Ref<FixedJoint>* joint : {&oneEndFj, &otherEndFj, &wireFj}) {
        if (*joint) (*joint)->Remove();
        *joint = nullptr;
    }
    // Removing a kinematic joint makes the body it carried dynamic and solid at once.
    for (Ref<KinematicJoint>* joint : {&oneEndKj, &otherEndKj, &wireKj}) {
        if (*joint) (*joint)->Remove();
        *joint = nullptr;
    }
}

// The offset to the target is not measured here but when the joint first runs Setup, so the
// follower keeps the relative pose it has at that moment. With a null target the joint stays idle.
Ref<KinematicJoint> WireController::Follow(SceneObject& follower, const Ref<RigidBody>& target) {
    return follower.AddComponent<KinematicJoint>([&](KinematicJoint& joint) { joint.targetRB = target; });
}

// Starts from no joints at all and builds those of grabState. With nothing held, the ends are
// fixed to the dynamic body; with one end held, the other end and the body follow it; with both
// held, the body follows oneEnd; with the body held, both ends follow the body.
void WireController::BuildJoints() {
    DestroyJoints();
    switch (grabState) {
    case WIREGRABSTATE::NoEndsGrabbed:
        if (wireRB) {
            for (const auto& [end, joint] : {std::pair{oneEnd, &oneEndFj}, std::pair{otherEnd, &otherEndFj}}) {
                // An inactive end is left without a joint.
                if (end && end->Owner().ActiveInHierarchy()) {
                    *joint =
                        end->Owner().AddComponent<FixedJoint>([&](FixedJoint& fixed) { fixed.connectedBody = wireRB; });
                }
            }
        }
        UpdateCableColliders();
        break;
    case WIREGRABSTATE::OneEndGrabbed: {
        const bool oneHeld = Held(oneEndGrab);
        const Ref<RigidBody> target = oneHeld ? oneEndRb : otherEndRb;
        const Ref<WireEndController> free = oneHeld ? otherEnd : oneEnd;
        if (free) {
            Ref<KinematicJoint>& joint = oneHeld ? otherEndKj : oneEndKj;
            joint = Follow(free->Owner(), target);
            // A free end hangs from the held one; one that sits in a terminal stays with the wire's rigid pose.
            const bool snapped = oneHeld ? otherEndSnapped : oneEndSnapped;
            if (joint && target && !snapped) {
                // The string is as long as the ends are apart now: 0.13 m stays 0.13, while 0.02
                // becomes 0.05. The minimum also keeps the value above zero, which KinematicJoint
                // reads as a rigid connection.
                joint->hangLength =
                    std::max(minimumHang, Distance(free->Owner().Position(), target->WorldPose().position));
            }
        }
        if (drawWireObj) wireKj = Follow(*drawWireObj, target);
        break;
    }
    case WIREGRABSTATE::BothEndsGrabbed:
        if (drawWireObj) wireKj = Follow(*drawWireObj, oneEndRb);
        // DestroyJoints may just have made an end dynamic that was following the other, so both
        // are set kinematic again.
        if (oneEndRb) oneEndRb->SetKinematic(true);
        if (otherEndRb) otherEndRb->SetKinematic(true);
        break;
    case WIREGRABSTATE::WireBodyGrabbed:
        if (oneEnd) oneEndKj = Follow(oneEnd->Owner(), wireRB);
        if (otherEnd) otherEndKj = Follow(otherEnd->Owner(), wireRB);
        // Needed after DestroyJoints for the same reason: a body that followed an end has just
        // become dynamic.
        if (wireRB) wireRB->SetKinematic(true);
        break;
    }
    ResetBodyPhysics();
}

// Taking one end makes the hand's other holds give way, except that an end sitting in a terminal
// keeps its hold. By this path BothEndsGrabbed therefore needs the other end to be snapped. The
// releases come first so that ManageCableState judges the final holds.
void WireController::OneEndGrab() {
    if (Held(otherEndGrab) && !otherEndSnapped) otherEndGrab->ReleaseFromInteractor();
    Release(wireGrab);
    ManageCableState();
}

void WireController::OtherEndGrab() {
    if (Held(oneEndGrab) && !oneEndSnapped) oneEndGrab->ReleaseFromInteractor();
    Release(wireGrab);
    ManageCableState();
}

// Unlike a grab of an end, this releases both ends even if one is snapped.
void WireController::WireBodyIsGrabbed() {
    Release(oneEndGrab);
    Release(otherEndGrab);
    ManageCableState();
}

void WireController::OneEndSnappedInteraction(SnapField&, Snappable&) {
    OneEndSnapChanged(true);
}
void WireController::OneEndReleasedInteraction(SnapField&, Snappable&) {
    OneEndSnapChanged(false);
}
void WireController::OtherEndSnappedInteraction(SnapField&, Snappable&) {
    OtherEndSnapChanged(true);
}
void WireController::OtherEndReleasedInteraction(SnapField&, Snappable&) {
    OtherEndSnapChanged(false);
}

void WireController::OneEndSnapChanged(bool newState) {
    oneEndSnapped = newState;
    ManageSnappedEnds();
}

void WireController::OtherEndSnapChanged(bool newState) {
    otherEndSnapped = newState;
    ManageSnappedEnds();
}

// Runs after a snap flag has changed. The grab state is settled first because rebuilding joints
// can make bodies dynamic, which would undo the kinematic settings made below.
void WireController::ManageSnappedEnds() {
    if (isConnectedToDispenser) return;
    ManageCableState();
    if (!oneEndSnapped && !otherEndSnapped) {
        // An end still in a hand stays kinematic; only loose ones fall.
        if (oneEndRb && !Held(oneEndGrab)) oneEndRb->SetKinematic(false);
        if (otherEndRb && !Held(otherEndGrab)) otherEndRb->SetKinematic(false);
        // For such a wire the body and the stay flags keep the values they had, even with both
        // ends out of their terminals.
        if (!isBedienkastenWire) {
            if (wireRB) wireRB->SetKinematic(false);
            SetStayKinematic(false);
        }
        UpdateCableColliders();
        ResetBodyPhysics();
    } else {
        RemoveCableColliders();
        // One snapped end is enough to get here, so a wire with its other end still loose is
        // frozen as a whole.
        SetAllKinematic(true);
        SetStayKinematic(true);
    }
}

void WireController::SetAllKinematic(bool kinematic) {
    for (const auto& body : {wireRB, oneEndRb, otherEndRb}) {
        if (body) body->SetKinematic(kinematic);
    }
}

void WireController::SetStayKinematic(bool stay) {
    for (const auto& grab : {wireGrab, oneEndGrab, otherEndGrab}) {
        if (grab) grab->stayKinematicAfterGrab = stay;
    }
}

// Colliders become triggers rather than being disabled, so they still report overlaps but push
// nothing. Inactive parts are included so that they match when they are shown.
void WireController::DisableCollisions() {
    for (const Ref<Collider>& collider : Owner().GetComponentsInChildren<Collider>(Inactive::Include)) {
        collider->SetTrigger(true);
    }
}

// Makes all colliders below the wire solid, including any that were triggers before
// DisableCollisions; the earlier setting is not remembered.
void WireController::EnableCollisions() {
    for (const Ref<Collider>& collider : Owner().GetComponentsInChildren<Collider>(Inactive::Include)) {
        collider->SetTrigger(false);
    }
}

void WireController::UpdateCableColliders() {
    if (cableCollider) cableCollider->UpdateCollider();
}

void WireController::RemoveCableColliders() {
    if (cableCollider) cableCollider->RemoveColliders();
}

// Sets the cable up again before drawing it, and does nothing while the cable has no curve.
void WireController::RebuildCurve() {
    if (!cable || !cable->curve) return;
    cable->Setup();
    cable->UpdateCable();
}

void WireController::ResetBodyPhysics() {
    // Centre of mass and inertia follow the solid colliders by themselves; a body that was carried is woken so that
    // it settles anew.
    for (const auto& body : {wireRB, oneEndRb, otherEndRb}) {
        if (body && body->IsActiveAndEnabled() && !body->IsKinematic()) body->WakeUp();
    }
}

// The list holds a point at most once. A repeated registration is logged and dropped, so a single
// unregister is enough to remove it.
void WireController::RegisterWireScrewedPoint(WireScrewedPoint& point) {
    if (std::ranges::find(connectedWireScrewedPoints, Ref(&point)) != connectedWireScrewedPoints.end()) {
        Log::Error(this, "WireScrewedPoint already registered");
        return;
    }
    connectedWireScrewedPoints.emplace_back(&point);
}

void WireController::UnregisterWireScrewedPoint(WireScrewedPoint& point) {
    if (std::erase(connectedWireScrewedPoints, Ref(&point)) == 0) Log::Error(this, "WireScrewedPoint not registered");
}

void WireController::EnableVisuals() {
    for (const Ref<SceneObject>& child : Owner().Children()) child->SetActive(true);
}

// Switches the direct children and not the wire's own object, so this controller stays enabled and
// keeps its subscriptions.
void WireController::DisableVisuals() {
    for (const Ref<SceneObject>& child : Owner().Children()) child->SetActive(false);
}

// Turns the spool's wire into a free one by reversing what Setup did for the dispenser. The flag
// is cleared first, as ManageSnappedEnds ignores the wire while it is set.
void WireController::CutFromDispenser(Vec3 otherEndPos) {
    isConnectedToDispenser = false;
    if (otherEnd) {
        // Placed while still inactive, so that the end appears at the cut and not at its old
        // position.
        otherEnd->Owner().SetPosition(otherEndPos);
        otherEnd->Owner().SetActive(true);
    }
    if (drawWireObj) drawWireObj->SetActive(true);
    if (oneEndGrab) oneEndGrab->stayKinematicAfterGrab = false;
    if (otherEndGrab) otherEndGrab->stayKinematicAfterGrab = false;
    // If the user is holding the end during the cut, it stays kinematic in the hand; otherwise it
    // falls.
    if (oneEndRb) oneEndRb->SetKinematic(Held(oneEndGrab));
    if (otherEndRb) otherEndRb->SetKinematic(false);
    // As in OnStart, this forces a full transition: to OneEndGrabbed if one end is in a hand, else
    // to NoEndsGrabbed. Either way the curve is rebuilt, unless an end is snapped.
    grabState = WIREGRABSTATE::BothEndsGrabbed;
    ManageCableState();
}

void WireEndController::Describe(Type<WireEndController>& type) {
    type.Field("endState", &WireEndController::endState);
    type.Field("isStrand", &WireEndController::isStrand);
    type.Field("unclipped", &WireEndController::unclipped);
    type.Field("clipped", &WireEndController::clipped);
    type.Field("ferrulePlaced", &WireEndController::ferrulePlaced);
    type.Field("crimped", &WireEndController::crimped);
}

// Null until the wire's Setup has set OwnWire.
Ref<WireEndController> WireEndController::OtherEnd() const {
    if (!OwnWire) return nullptr;
    return OwnWire->oneEnd.Get() == this ? OwnWire->otherEnd : OwnWire->oneEnd;
}

// A stranded end has to go through Clipped, FerrulePlaced and Crimped in that order, so
// FerrulePlaced on an Unclipped strand is refused: false, no event and unchanged visuals. An end
// that is not a strand takes FerrulePlaced from any state. Unclipped is accepted at any time and
// starts the sequence over, while asking for Clipped or Crimped twice fails the second time.
bool WireEndController::ChangeEndState(WireEndState state) {
    using enum WireEndState;
    bool accepted = false;
    switch (state) {
    case Unclipped: accepted = true; break;
    case Clipped: accepted = endState == Unclipped; break;
    case FerrulePlaced: accepted = endState == Clipped || !isStrand; break;
    case Crimped: accepted = endState == FerrulePlaced; break;
    }
    if (!accepted) return false;
    const std::pair<WireEndState, Ref<SceneObject>> visuals[] = {
        {Unclipped, unclipped}, {Clipped, clipped}, {FerrulePlaced, ferrulePlaced}, {Crimped, crimped}};
    for (const auto& [shownIn, visual] : visuals) {
        if (visual) visual->SetActive(shownIn == state);
    }
    endState = state;
    // Raised after the state and the visuals are set, so listeners read the new values.
    OnEndStateChanged.Raise();
    return true;
}

void ChangeWireEnd::Describe(Type<ChangeWireEnd>& type) {
    type.Field("changeToState", &ChangeWireEnd::changeToState);
    type.Field("OnWireEndChanged", &ChangeWireEnd::OnWireEndChanged);
}

void ChangeWireEnd::DoChangeWireEnd(Collider& other) {
    Ref<WireEndController> end = other.Owner().GetComponent<WireEndController>();
    // The touching collider may sit on a child, so the object carrying its rigid body is tried
    // next.
    if (!end && other.Body()) end = other.Body()->GetComponent<WireEndController>();
    if (!end) return;
    // Refused changes stay silent; a ferrule held against an end that has not been clipped reports
    // nothing if that end is a strand.
    if (end->ChangeEndState(changeToState)) OnWireEndChanged.Raise(changeToState);
}

void KinematicJoint::Describe(Type<KinematicJoint>& type) {
    type.Field("targetRB", &KinematicJoint::targetRB);
}

void KinematicJoint::OnCreate() {
    ownRB = GetComponent<RigidBody>();
}

// Measures the pose relative to the target once and keeps it until the joint is disabled. With the
// target at (1,0,0) without rotation and this object at (1,0.2,0), localPos is (0,0.2,0); when the
// target moves to (3,0,0), this object goes to (3,0.2,0).
void KinematicJoint::Setup() {
    if (!targetRB || isSetup) return;
    if (!ownRB) ownRB = GetComponent<RigidBody>();
    if (ownRB) {
        ownRB->SetInterpolates(true);
        ownRB->SetKinematic(true);
    }
    for (const Ref<Collider>& collider : GetComponentsInChildren<Collider>(Inactive::Include))
        collider->SetTrigger(true);
    const Pose target = targetRB->WorldPose();
    localPos = target.rotation.Inverse() * (Owner().Position() - target.position);
    rotationOffset = target.rotation.Inverse() * Owner().Rotation();
    isSetup = true;
}

void KinematicJoint::OnFrame() {
    // Tried again in every frame, so a target assigned later is still picked up. Until then the
    // move methods return at once.
    Setup();
    if (hangLength <= 0) MoveThisJoint();
}

void KinematicJoint::OnPhysicsStep() {
    // Hanging is integrated over time and so runs only in physics steps, whereas a rigid follower
    // is also moved in each frame.
    if (hangLength > 0) {
        Hang(Time::Delta());
    } else {
        MoveThisJoint();
    }
}

// A point on a string: gravity pulls it, the air slows it, and the string stops it from going further than its length
// from the target. Moving the held end so drags it along behind.
void KinematicJoint::Hang(float seconds) {
    if (!isSetup || !targetRB) return;
    constexpr float damping = 4;  ///< Per second: a wire settles within a second or so.
    const Vec3 from = targetRB->WorldPose().position;
    // At a step of 0.02 seconds the factor is 0.92. The max matters for steps longer than 0.25
    // seconds, where the factor would turn negative and reverse the motion.
    hangVelocity = (hangVelocity + Physics::gravity * seconds) * std::max(0.f, 1 - damping * seconds);
    Vec3 at = Owner().Position() + hangVelocity * seconds;
    const Vec3 out = at - from;
    if (const float length = out.Length(); length > hangLength) {
        const Vec3 direction = out / length;
        at = from + direction * hangLength;
        // Removes only the part of the velocity that pulls outwards, so the sideways swing goes on
        // and a fall back towards the target is not braked.
        hangVelocity -= direction * std::max(0.f, Dot(hangVelocity, direction));
    }
    const Vec3 up = Owner().Rotation() * Vec3::up, towards = from - at;
    // Turns the object's up axis towards the target. Closer than 0.1 mm there is no usable
    // direction, and the rotation is kept.
    const Quat turn = towards.Length() > 1e-4f ? Quat::FromTo(up, towards.Normalized()) : Quat();
    const Pose pose{at, turn * Owner().Rotation()};
    if (ownRB) {
        ownRB->MoveTo(pose);
    } else {
        Owner().SetWorldPose(pose);
    }
}

void KinematicJoint::MoveThisJoint() {
    if (!isSetup || !targetRB) return;
    const Pose target = targetRB->WorldPose();
    const Pose pose{target.position + target.rotation * localPos, target.rotation * rotationOffset};
    if (ownRB) {
        ownRB->MoveTo(pose);
    } else {
        Owner().SetWorldPose(pose);
    }
}

// Gives the body back to physics and makes its colliders solid. Clearing isSetup means that
// enabling the joint again measures a new offset from the poses at that time.
void KinematicJoint::OnDisable() {
    isSetup = false;
    if (!ownRB) return;
    ownRB->SetKinematic(false);
    for (const Ref<Collider>& collider : GetComponentsInChildren<Collider>(Inactive::Include)) {
        collider->SetTrigger(false);
    }
}

void SnapField_Wire::Describe(Type<SnapField_Wire>& type) {
    type.Base<SnapField>();
    type.Field("sameScrewSnapField", &SnapField_Wire::sameScrewSnapField);
    type.Field("isBedienkastenWireSnapfield", &SnapField_Wire::isBedienkastenWireSnapfield);
    type.Field("OrvanePortHelper", &SnapField_Wire::OrvanePortHelper);
}

void SnapField_Wire::OnCreate() {
    SnapField::OnCreate();
    FindIfUnset(OrvanePortHelper, LookIn::Scenes, Inactive::Include);
}

// Accepts only objects that have a wire end on themselves or on a child, hidden ones included, and
// then leaves the decision to the base class.
bool SnapField_Wire::IsValidItem(Snappable& otherSnappable) {
    if (!otherSnappable.GetComponentInChildren<WireEndController>(Inactive::Include)) return false;
    return SnapField::IsValidItem(otherSnappable);
}

namespace {
Ref<WireEndController> EndOf(const Ref<Snappable>& snapped) {
    return snapped ? snapped->GetComponentInChildren<WireEndController>(Inactive::Include) : nullptr;
}
}  // namespace

void SnapField_Wire::SnapObject() {
    // The base class snaps first, so that snappedObject names the new end when it is marked as
    // attached.
    SnapField::SnapObject();
    if (const auto end = EndOf(snappedObject)) end->IsAttached = true;
    TurnScrewOnDesktop();
}

void SnapField_Wire::ReleaseObject() {
    // The reverse order of SnapObject: the end is looked up before the base class lets it go,
    // while snappedObject still names it.
    if (const auto end = EndOf(snappedObject)) end->IsAttached = false;
    SnapField::ReleaseObject();
    TurnScrewOnDesktop();
}

// Called after both snapping and releasing. A missing OrvanePortHelper counts as desktop use.
void SnapField_Wire::TurnScrewOnDesktop() {
    if (!isBedienkastenWireSnapfield || (OrvanePortHelper && OrvanePortHelper->IsVRModeActive())) return;
    // A terminal taken down with its scene lets its end go, but has no screw left to turn.
    if (point && point->screw && point->screw->Owner().ActiveInHierarchy()) point->screw->AutoRotateScrew();
}

// Looks at this field and its partner on the same screw. On true, the output is the other field of
// the pair, which is null when this field holds the object and has no partner. On false it is null
// as well, so test the return value and not the output.
bool SnapField_Wire::isObjectPlacedInAnySnapField(const SceneObject& obj,
                                                  Ref<SnapField_Wire>& fieldNotContainingObject) const {
    if (snappedObject && &snappedObject->Owner() == &obj) {
        fieldNotContainingObject = sameScrewSnapField;
        return true;
    }
    if (sameScrewSnapField && sameScrewSnapField->snappedObject &&
        &sameScrewSnapField->snappedObject->Owner() == &obj) {
        fieldNotContainingObject = const_cast<SnapField_Wire*>(this);
        return true;
    }
    fieldNotContainingObject = nullptr;
    return false;
}

// True if either field of the pair is empty; a field without a partner answers for itself alone.
bool SnapField_Wire::IsAnySnapfieldFree() const {
    return !snappedObject || (sameScrewSnapField && !sameScrewSnapField->snappedObject);
}

bool SnapField_Wire::IsAnyObjectPlacedInAny() const {
    return snappedObject || (sameScrewSnapField && sameScrewSnapField->snappedObject);
}

std::vector<Ref<SceneObject>> SnapField_Wire::getAllSnappedObjects() const {
    std::vector<Ref<SceneObject>> objects;
    if (snappedObject) objects.emplace_back(&snappedObject->Owner());
    if (sameScrewSnapField && sameScrewSnapField->snappedObject) {
        objects.emplace_back(&sameScrewSnapField->snappedObject->Owner());
    }
    return objects;
}

// Follows the wire in each field of this pair to its far end and checks whether that sits in
// either field of other's pair. If this field's wire leads elsewhere and the partner's leads to
// other, wrongObjects gains the first snapped object, connectingWire is the second wire and the
// result is true. So wrongObjects can be filled on success too, and it is appended to, not
// cleared.
bool SnapField_Wire::isConnectedToOtherWireSnapfield(const SnapField_Wire& other,
                                                     std::vector<Ref<SceneObject>>& wrongObjects,
                                                     Ref<WireController>& connectingWire) const {
    connectingWire = nullptr;
    for (const SnapField_Wire* field : {this, static_cast<const SnapField_Wire*>(sameScrewSnapField.Get())}) {
        if (!field || !field->snappedObject) continue;
        const auto end = EndOf(field->snappedObject);
        const auto otherEnd = end ? end->OtherEnd() : nullptr;
        if (otherEnd) {
            Ref<SnapField_Wire> unused;
            if (other.isObjectPlacedInAnySnapField(otherEnd->Owner(), unused)) {
                connectingWire = end->OwnWire;
                return true;
            }
        }
        // Also reached by a snapped object without a wire end, or whose end has no known far side.
        wrongObjects.emplace_back(&field->snappedObject->Owner());
    }
    return false;
}

}  // namespace Electrical
