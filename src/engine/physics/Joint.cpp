/*
 * Ties two bodies, or a body and a place, through a link in the simulation. BeforeStep creates the
 * link when both sides are ready, follows a moving parent and passes on changed limits;
 * BreakIfOverloaded removes the joint when its load is too great. The frames on both sides are
 * taken once and outlive the link, so a joint that is disabled and enabled again still holds its
 * first stance. Subclasses only choose the frame and say which of the six axes may move.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/PhysicsWorld.h"

namespace engine {

// Out of the header because the unique_ptr needs bullet::Link to be complete.
Joint::Joint() = default;
Joint::~Joint() = default;

void Joint::Describe(Type<Joint>& type) {
    type.Requires<RigidBody>();
    type.Field("connectedBody", &Joint::connectedBody);
    type.Field("breakForce", &Joint::breakForce);
    type.Field("breakTorque", &Joint::breakTorque);
}

float Joint::Measure(int axis) const {
    if (!link) return 0;
    Service<PhysicsWorld>().Current();
    // The link measures turns in radians.
    return axis < 3 ? link->Measure(axis) : Degrees(link->Measure(axis));
}

void Joint::OnEnable() {
    Service<PhysicsWorld>().joints.push_back(this);
}

void Joint::OnDisable() {
    Unlink();
    std::erase(Service<PhysicsWorld>().joints, this);
}

void Joint::Unlink() {
    if (link) Service<PhysicsWorld>().simulation.Remove(*link);
    link.reset();
}

void Joint::BeforeStep() {
    // Another partner makes the old frames meaningless; dropping `inBody` has them taken anew
    // below.
    if (connectedBody != framesTakenWith) {
        Unlink();
        inBody.reset();
    }
    if (!link) {
        const auto body = GetComponent<RigidBody>();
        bullet::Body* base = connectedBody ? connectedBody->state.get() : nullptr;
        // A connected body that was set but is inactive or gone must not pass for none, or the
        // joint would tie its body to the world. Linking is simply tried again at the next step.
        if (!body || !body->state || (connectedBody.Identity() && !base) || body == connectedBody) return;
        if (!inBody) TakeFrames(*body);
        link = Service<PhysicsWorld>().simulation.Join(*this, base, *body->state, bullet::ToBullet(holderPose * inBase),
                                                       bullet::ToBullet(*inBody));
    }

    // With a connected body there is no holder, and that body's own motion carries the frame.
    if (holder && holder->WorldPose() != holderPose) {
        holderPose = holder->WorldPose();
        link->inBase = bullet::ToBullet(holderPose * inBase);
        // Bodies at rest would otherwise not react to the moved frame.
        link->WakeBodies();
    }
    // Built afresh in each step, so edits to limits and springs need no setter. The comparison
    // below keeps an unchanged joint from waking its bodies every time.
    Freedoms freedoms;
    Loosen(freedoms);
    if (freedoms == link->freedoms) return;
    link->freedoms = freedoms;
    link->WakeBodies();
}

void Joint::TakeFrames(const RigidBody& body) {
    // A joint without an anchor holds best at the centre of mass, where pulling does not also turn the body.
    const Pose frame = Frame(bullet::FromBullet(body.state->rigid.getCenterOfMassPosition()));
    framesTakenWith = connectedBody;
    holder = connectedBody ? nullptr : Owner().Parent();
    // Identity if there is no parent, which leaves `inBase` in the world, or if there is a
    // connected body, which leaves it in that body's space.
    holderPose = holder ? holder->WorldPose() : Pose();
    // Both sides store the same world frame, so the joint starts with no offset to correct.
    inBody = body.WorldPose().Inverse() * frame;
    inBase = (connectedBody ? connectedBody->WorldPose() : holderPose).Inverse() * frame;
}

void Joint::BreakIfOverloaded(float seconds) {
    if (!link) return;
    // Impulse over time gives the mean force of the step: 5 N s in 0.02 s is 250 N. A load equal
    // to the limit still holds.
    const float force = link->impulse.length() / seconds;
    if (force <= breakForce && link->angularImpulse.length() / seconds <= breakTorque) return;
    Remove();
    // The handler gets the force even if it was the torque that broke the joint.
    Notify::JointBreak(Owner(), force);
}

void MovingJoint::Describe(Type<MovingJoint>& type) {
    type.Base<Joint>();
    type.Field("anchor", &MovingJoint::anchor);
    type.Field("axis", &MovingJoint::axis);
    type.Field("spring", &MovingJoint::spring);
    type.Field("damper", &MovingJoint::damper);
    type.Field("maxSpringForce", &MovingJoint::maxSpringForce);
}

void MovingJoint::Validate() {
    // FrameWith could not build a rotation from a zero axis.
    if (axis.Normalized() == Vec3::zero) throw Error("A joint's axis needs a direction");
}

bullet::Freedom MovingJoint::Allow(const std::optional<Vec2>& range, bool turning) const {
    bullet::Freedom freedom{-infinity, infinity, spring, damper, maxSpringForce};
    // A span of a full turn limits nothing: -200 to 200 is free. The spring and damper still
    // apply.
    if (!range || (turning && std::abs(range->y - range->x) >= 360)) return freedom;
    const Vec2 ends = *range * (turning ? Radians(1) : 1);
    // The ends may come in either order: 90 and -30 degrees give about -0.52 to 1.57 radians.
    freedom.low = std::min(ends.x, ends.y);
    freedom.high = std::max(ends.x, ends.y);
    return freedom;
}

Pose MovingJoint::FrameWith(Vec3 secondAxis) const {
    // A second axis parallel to the first spans no plane with it, so any perpendicular one takes
    // its place.
    if (Cross(axis, secondAxis).Normalized() == Vec3::zero) secondAxis = Perpendicular(axis);
    const Vec3 third = Cross(axis, secondAxis);
    // The second cross product squares the second axis to the first. For right and up, `third` is
    // z and the result is up again, so the frame's x is `axis`.
    return {Owner().TransformPoint(anchor), Owner().Rotation() * Quat::Look(third, Cross(third, axis))};
}

void HingeJoint::Describe(Type<HingeJoint>& type) {
    type.Base<MovingJoint>();
    type.Field("limits", &HingeJoint::limits);
}

void HingeJoint::Loosen(Freedoms& freedoms) const {
    // Axis 3 is the turn about the frame's x; the others keep their default and stay locked.
    freedoms[3] = Allow(limits, true);
}

void SliderJoint::Describe(Type<SliderJoint>& type) {
    type.Base<MovingJoint>();
    type.Field("limits", &SliderJoint::limits);
}

void SliderJoint::Loosen(Freedoms& freedoms) const {
    freedoms[0] = Allow(limits, false);
}

void SixAxisJoint::Describe(Type<SixAxisJoint>& type) {
    type.Base<MovingJoint>();
    type.Field("secondaryAxis", &SixAxisJoint::secondaryAxis);
    type.Field("moveX", &SixAxisJoint::moveX);
    type.Field("moveY", &SixAxisJoint::moveY);
    type.Field("moveZ", &SixAxisJoint::moveZ);
    type.Field("turnX", &SixAxisJoint::turnX);
    type.Field("turnY", &SixAxisJoint::turnY);
    type.Field("turnZ", &SixAxisJoint::turnZ);
}

void SixAxisJoint::Loosen(Freedoms& freedoms) const {
    // These ranges are plain values, not optionals, so one left at zero gives low = high = 0 and
    // locks its axis.
    freedoms = {Allow(moveX, false), Allow(moveY, false), Allow(moveZ, false),
                Allow(turnX, true),  Allow(turnY, true),  Allow(turnZ, true)};
}

}  // namespace engine
