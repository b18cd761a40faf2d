#pragma once

#include "interaction/snapping/SnapField.h"
#include "scenarios/electrical/Prelude.h"

namespace engine {
class FixedJoint;
class RigidBody;
class LineRenderer;
}  // namespace engine
namespace Tavorin {
class Grabbable;
class Snappable;
}  // namespace Tavorin
namespace Orvane::Demo {
class CableCollider;
}
namespace Orvane::Common {
class Cable;
}

namespace Electrical {

class KinematicJoint;
class OrvanePortHelper;
class WireEndController;
class WireScrewedPoint;

/// A wire of the workbench: two grabbable ends joined by a drawn body. Its children are, in this order, the one end,
/// the other end and the body. It keeps its parts together with joints that follow whichever part is held, lies
/// loose with cable colliders when nothing is held, and goes kinematic while an end sits in a terminal.
class WireController : public Component {
public:
    enum class WIRECOLOR { DarkBlue, LightBlue, YellowGreen, Black };
    enum class WIREGRABSTATE { NoEndsGrabbed, OneEndGrabbed, BothEndsGrabbed, WireBodyGrabbed };

    static void Describe(Type<WireController>& type);

    void Setup();
    /// Re-evaluates `grabState` from the hands and rebuilds the joints.
    void ManageCableState();
    void OneEndGrab();
    void OtherEndGrab();
    void WireBodyIsGrabbed();
    void OneEndSnappedInteraction(Tavorin::SnapField& field, Tavorin::Snappable& snappable);
    void OneEndReleasedInteraction(Tavorin::SnapField& field, Tavorin::Snappable& snappable);
    void OtherEndSnappedInteraction(Tavorin::SnapField& field, Tavorin::Snappable& snappable);
    void OtherEndReleasedInteraction(Tavorin::SnapField& field, Tavorin::Snappable& snappable);
    void OneEndSnapChanged(bool newState);
    void OtherEndSnapChanged(bool newState);
    /// Every collider of the wire becomes a trigger, or solid again.
    void DisableCollisions();
    void EnableCollisions();
    /// Logs an error and changes nothing for a terminal listed twice or not listed.
    void RegisterWireScrewedPoint(WireScrewedPoint& point);
    void UnregisterWireScrewedPoint(WireScrewedPoint& point);
    /// The ends and the body.
    void EnableVisuals();
    void DisableVisuals();
    /// The wire leaves its dispenser; its other end appears at `otherEndPos`, in the world.
    void CutFromDispenser(Vec3 otherEndPos);

    WIRECOLOR WireColor() const { return wireColor; }
    WIREGRABSTATE GrabState() const { return grabState; }
    const Ref<WireEndController>& OneEnd() const { return oneEnd; }
    const Ref<WireEndController>& OtherEnd() const { return otherEnd; }
    bool IsConnectedToDispenser() const { return isConnectedToDispenser; }
    bool OneEndSnapped() const { return oneEndSnapped; }
    bool OtherEndSnapped() const { return otherEndSnapped; }
    std::vector<Ref<WireEndController>> WireEndings() const { return {oneEnd, otherEnd}; }
    const Ref<SceneObject>& OneEndLRAnchor() const { return oneEndLRAnchor; }
    const Ref<SceneObject>& OtherEndLRAnchor() const { return otherEndLRAnchor; }
    const Ref<SceneObject>& DrawWireObj() const { return drawWireObj; }
    /// The body's curve and its line, shared with every cable of the training floor.
    const Ref<Orvane::Common::Cable>& BodyCable() const { return cable; }
    /// The terminals that hold an end of it, in the order they registered.
    const std::vector<Ref<WireScrewedPoint>>& ConnectedWireScrewedPoints() const { return connectedWireScrewedPoints; }
    /// The joints it made; empty refs where there is none.
    Ref<FixedJoint> OneEndFixedJoint() const { return oneEndFj; }
    Ref<FixedJoint> OtherEndFixedJoint() const { return otherEndFj; }
    Ref<KinematicJoint> OneEndKinematicJoint() const { return oneEndKj; }
    Ref<KinematicJoint> OtherEndKinematicJoint() const { return otherEndKj; }
    Ref<KinematicJoint> WireKinematicJoint() const { return wireKj; }

    WIRECOLOR wireColor = WIRECOLOR::DarkBlue;
    Ref<WireEndController> oneEnd, otherEnd;
    Ref<SceneObject> drawWireObj;
    Ref<SceneObject> oneEndLRAnchor, otherEndLRAnchor;
    bool isBedienkastenWire = false;  ///< A control-box wire: its body never lies free.
    bool isConnectedToDispenser = false;
    SceneEvent<> OnGrabStateChanged;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Listen(bool listen);
    void ManageSnappedEnds();
    void BuildJoints();
    void DestroyJoints();
    void UpdateCableColliders();
    void RemoveCableColliders();
    void ResetBodyPhysics();
    void RebuildCurve();
    void SetAllKinematic(bool kinematic);
    void SetStayKinematic(bool stay);
    Ref<KinematicJoint> Follow(SceneObject& follower, const Ref<RigidBody>& target);

    WIREGRABSTATE grabState = WIREGRABSTATE::NoEndsGrabbed;
    bool oneEndSnapped = false, otherEndSnapped = false;
    Ref<Tavorin::Grabbable> oneEndGrab, otherEndGrab, wireGrab;
    Ref<Tavorin::Snappable> oneEndSnap, otherEndSnap, wireSnap;
    Ref<KinematicJoint> oneEndKj, otherEndKj, wireKj;
    Ref<FixedJoint> oneEndFj, otherEndFj, wireFj;
    Ref<RigidBody> oneEndRb, otherEndRb, wireRB;
    Ref<Orvane::Common::Cable> cable;
    Ref<Orvane::Demo::CableCollider> cableCollider;
    std::vector<Ref<WireScrewedPoint>> connectedWireScrewedPoints;
};

/// One end of a wire and how far it is prepared: stripped, given a ferrule, crimped.
class WireEndController : public Component {
public:
    enum class WireEndState { Unclipped, Clipped, FerrulePlaced, Crimped };

    static void Describe(Type<WireEndController>& type);

    /// Refused (false, nothing changes) where the preparation cannot go that way: `Clipped` only from `Unclipped`,
    /// `Crimped` only from `FerrulePlaced`, `FerrulePlaced` from `Clipped` or, on a solid end, from any state.
    bool ChangeEndState(WireEndState state);

    WireEndState EndState() const { return endState; }
    Ref<WireEndController> OtherEnd() const;

    WireEndState endState = WireEndState::Unclipped;
    Ref<WireController> OwnWire;
    bool isStrand = true;  ///< A braid, which takes a ferrule only once stripped.
    bool IsAttached = false;
    Ref<SceneObject> unclipped, clipped, ferrulePlaced, crimped;
    Event<> OnEndStateChanged;
};

/// A trigger volume that prepares the wire ends that enter it; the hand tools call it too.
class ChangeWireEnd : public Component {
public:
    using WireEndEvent = SceneEvent<WireEndController::WireEndState>;

    static void Describe(Type<ChangeWireEnd>& type);

    void DoChangeWireEnd(Collider& other);

    WireEndController::WireEndState changeToState = WireEndController::WireEndState::Unclipped;
    WireEndEvent OnWireEndChanged;

private:
    void OnTriggerEnter(Collider& other) override { DoChangeWireEnd(other); }
};

/// Makes its kinematic body ride on `targetRB`, keeping the pose it had relative to it when it was set up.
/// While it lives its colliders are triggers; disabling or removing it makes the body dynamic and solid again.
class KinematicJoint : public Component {
public:
    static void Describe(Type<KinematicJoint>& type);

    /// Once there is a target; takes the relative pose.
    void Setup();
    void MoveThisJoint();

    Ref<RigidBody> targetRB;
    Vec3 localPos;  ///< Metres, in the target's space.
    Quat rotationOffset;
    Ref<RigidBody> ownRB;
    bool isSetup = false;
    /// Metres. Above 0 the object does not ride rigidly but hangs from the target at up to this distance, as a wire's
    /// free end hangs from the end that a hand holds: it swings, trails when the hand moves and comes to rest below,
    /// its up direction, where the wire leaves it, turned towards the target.
    float hangLength = 0;

private:
    void OnCreate() override;
    void OnEnable() override { Setup(); }
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDisable() override;
    void Hang(float seconds);

    Vec3 hangVelocity;  ///< Metres per second.
};

/// The snap field of a terminal. It takes wire ends only, and a two-wire terminal has two of them that name each
/// other in `sameScrewSnapField`.
class SnapField_Wire : public Tavorin::SnapField {
public:
    static void Describe(Type<SnapField_Wire>& type);

    void SnapObject() override;
    void ReleaseObject() override;
    /// Refuses anything that is no wire end.
    bool IsValidItem(Tavorin::Snappable& otherSnappable) override;

    /// Whether this field or its partner holds `obj`; `fieldNotContainingObject` is the other field of the pair.
    bool isObjectPlacedInAnySnapField(const SceneObject& obj, Ref<SnapField_Wire>& fieldNotContainingObject) const;
    bool IsAnySnapfieldFree() const;
    bool IsAnyObjectPlacedInAny() const;
    std::vector<Ref<SceneObject>> getAllSnappedObjects() const;
    /// Whether an end held here or in the partner has its other end in `other` or in `other`'s partner. Held ends
    /// that do not are added to `wrongObjects`.
    bool isConnectedToOtherWireSnapfield(const SnapField_Wire& other, std::vector<Ref<SceneObject>>& wrongObjects,
                                         Ref<WireController>& connectingWire) const;

    Ref<WireScrewedPoint> point;
    Ref<SnapField_Wire> sameScrewSnapField;
    bool isBedienkastenWireSnapfield = false;
    Ref<Electrical::OrvanePortHelper> OrvanePortHelper;

private:
    void OnCreate() override;
    void TurnScrewOnDesktop();
};

}  // namespace Electrical
