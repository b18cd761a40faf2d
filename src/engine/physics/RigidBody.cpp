/*
 * Keeps a scene object and its `bullet::Body` in step. Settings pass through `Configure`. A pose
 * set by code is noted in `OnPoseChanged` and carried to the simulation by `Synchronize`, while a
 * simulated pose reaches the object through `Show`, which marks itself in `PhysicsWorld::showing`
 * so that its own write is not taken for a move by code. `state` exists only between `OnEnable`
 * and `OnDisable`; outside that time settings are merely stored and pushes do nothing.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/PhysicsWorld.h"

namespace engine {
namespace {

using bullet::FromBullet;
using bullet::ToBullet;

btVector3 Checked(Vec3 vector, const Object& body) {
    if (!vector.IsFinite()) throw Error("{} was given a vector that is not finite", body.Label());
    return ToBullet(vector);
}

bool IgnoresMass(Push kind) {
    return kind == Push::Acceleration || kind == Push::VelocityChange;
}

bool ActsAtOnce(Push kind) {
    return kind == Push::Impulse || kind == Push::VelocityChange;
}

}  // namespace

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::Describe(Type<RigidBody>& type) {
    type.Order(PhysicsWorld::componentOrder);
    type.Property("mass", &RigidBody::Mass, &RigidBody::SetMass);
    type.Property("kinematic", &RigidBody::IsKinematic, &RigidBody::SetKinematic);
    type.Property("gravity", &RigidBody::UsesGravity, &RigidBody::SetUsesGravity);
    type.Property("linearDamping", &RigidBody::LinearDamping, &RigidBody::SetLinearDamping);
    type.Property("angularDamping", &RigidBody::AngularDamping, &RigidBody::SetAngularDamping);
    type.Property("maxVelocity", &RigidBody::MaxVelocity, &RigidBody::SetMaxVelocity);
    type.Property("maxAngularVelocity", &RigidBody::MaxAngularVelocity, &RigidBody::SetMaxAngularVelocity);
    type.Property("maxDepenetrationVelocity", &RigidBody::MaxDepenetrationVelocity,
                  &RigidBody::SetMaxDepenetrationVelocity);
    type.Property("interpolate", &RigidBody::Interpolates, &RigidBody::SetInterpolates);
    type.Operation("WakeUp", &RigidBody::WakeUp);
}

void RigidBody::SetMass(float value) {
    // The negated comparison also turns away NaN, which `value <= 0` would let through.
    if (!(value > 0) || !std::isfinite(value)) throw Error("A body's mass must be positive, not {}", value);
    Change(mass, value);
}

void RigidBody::SetKinematic(bool value) {
    if (value == kinematic) return;
    Change(kinematic, value);
    if (!state) return;
    // From here on code moves it, starting from where it is seen.
    if (kinematic && stepStart != stepEnd && interpolate) {
        // An interpolated body is seen behind its simulated pose. Shown at 1.5 m between steps at
        // 1 m and 2 m, it is put back to 1.5 m, and equal step poses leave nothing to interpolate.
        Service<PhysicsWorld>().simulation.Teleport(*state, ToBullet(shown));
        stepStart = stepEnd = shown;
    }
    // `Body::Reshape` leaves out the volumes of a kinematic body, so the colliders have to be
    // taken in anew after a switch in either direction.
    for (bullet::Volume* volume : state->volumes) volume->collider->MarkChanged();
}

Pose RigidBody::WorldPose() const {
    const Pose pose = Owner().WorldPose();
    // While the object is still where the simulation last showed it, the end of the step is the
    // true pose. If code has moved it since, the object's own pose counts.
    return state && interpolate && pose == shown ? stepEnd : pose;
}

void RigidBody::MoveTo(const Pose& pose) {
    // This must come before the pose changes, because the motion is measured from where the body
    // was before the move.
    if (state && kinematic) Service<PhysicsWorld>().Current().BeginCarry(*state);
    Owner().SetWorldPose(pose);
}

Vec3 RigidBody::Velocity() const {
    if (!state) return {};
    const btVector3& given = state->rigid.getLinearVelocity();
    return FromBullet(kinematic && given.isZero() ? state->carriedVelocity : given);
}

Vec3 RigidBody::AngularVelocity() const {
    if (!state) return {};
    const btVector3& given = state->rigid.getAngularVelocity();
    return FromBullet(kinematic && given.isZero() ? state->carriedAngularVelocity : given);
}

void RigidBody::SetVelocity(Vec3 value) {
    // An unchanged value returns early and so does not wake the body: setting zero every frame
    // lets a resting body sleep.
    if (!state || Checked(value, *this) == state->rigid.getLinearVelocity()) return;
    state->rigid.setLinearVelocity(ToBullet(value));
    kinematic ? Service<PhysicsWorld>().simulation.ForgetVelocitySoon(*state) : WakeUp();
}

void RigidBody::SetAngularVelocity(Vec3 value) {
    if (!state || Checked(value, *this) == state->rigid.getAngularVelocity()) return;
    state->rigid.setAngularVelocity(ToBullet(value));
    kinematic ? Service<PhysicsWorld>().simulation.ForgetVelocitySoon(*state) : WakeUp();
}

// The vector is checked first, so one that is not finite throws even when the body is inactive or
// kinematic. A zero push returns null and leaves a sleeping body asleep.
bullet::Body* RigidBody::ReadyFor(Vec3 push) {
    if (Checked(push, *this).isZero() || !state || kinematic) return nullptr;
    // Brings in pending changes before the caller reads the pose, centre of mass or inertia.
    Service<PhysicsWorld>().Current();
    WakeUp();
    return state.get();
}

void RigidBody::AddForce(Vec3 force, Push kind) {
    if (const bullet::Body* body = ReadyFor(force)) {
        // Pushing at the centre of mass makes the arm zero, so the body gains no spin.
        AddForceAt(force, FromBullet(body->rigid.getCenterOfMassPosition()), kind);
    }
}

void RigidBody::AddForceAt(Vec3 force, Vec3 point, Push kind) {
    bullet::Body* body = ReadyFor(force);
    if (!body) return;
    const btVector3 arm = Checked(point, *this) - body->rigid.getCenterOfMassPosition();
    // Bullet wants a force or an impulse, so pushes that ignore mass are multiplied by it: a
    // velocity change of 3 m/s on 2 kg becomes an impulse of 6.
    const btVector3 amount = ToBullet(IgnoresMass(kind) ? force * mass : force);
    ActsAtOnce(kind) ? body->rigid.applyImpulse(amount, arm) : body->rigid.applyForce(amount, arm);
}

void RigidBody::AddTorque(Vec3 torque, Push kind) {
    bullet::Body* body = ReadyFor(torque);
    if (!body) return;
    btVector3 amount = ToBullet(torque);
    if (IgnoresMass(kind)) {
        const btMatrix3x3& axes = body->rigid.getWorldTransform().getBasis();
        // Inertia is known per body axis. `amount * axes` turns the vector into the body's frame,
        // the product scales each axis, and `axes *` turns it back: 2 rad/s² about an axis with
        // inertia 0.5 needs a torque of 1.
        amount = axes * (amount * axes * body->rigid.getLocalInertia());
    }
    ActsAtOnce(kind) ? body->rigid.applyTorqueImpulse(amount) : body->rigid.applyTorque(amount);
}

bool RigidBody::IsSleeping() const {
    // A dynamic body with a pose change still waiting for `Synchronize` does not count as asleep.
    return !state || (!state->IsAwake() && (kinematic || !changed));
}

void RigidBody::WakeUp() {
    if (state) state->Wake();
}

void RigidBody::OnEnable() {
    WatchPose();
    // All three poses start equal, so `WorldPose` and interpolation have no earlier step to go by.
    shown = stepStart = stepEnd = Owner().WorldPose();
    state = std::make_unique<bullet::Body>(*this, ToBullet(shown));
    Configure();
    for (const auto& collider : GetComponentsInChildren<Collider>()) collider->ForgetBody();
}

// Joints go first, while the body they hold still exists; `Unlink` has to shorten `links` for the
// loop to end. The body leaves the simulation before it is destroyed.
void RigidBody::OnDisable() {
    while (!state->links.empty()) state->links.back()->owner.Unlink();
    for (const auto& collider : GetComponentsInChildren<Collider>(Inactive::Include)) collider->ForgetBody();
    // Also reaches colliders that still have a volume in this body but are no longer found below
    // its object.
    for (bullet::Volume* volume : state->volumes) volume->collider->ForgetBody();
    Service<PhysicsWorld>().simulation.Remove(*state);
    state.reset();
}

void RigidBody::OnPoseChanged() {
    if (!state) return;
    PhysicsWorld& world = Service<PhysicsWorld>();
    if (world.showing == this) return;
    // Showing another body, such as a parent, has dragged this dynamic one along. That is listed
    // apart from moves by code; a kinematic body takes it as an ordinary move.
    if (world.showing && !kinematic) {
        world.displacedBodies.push_back(this);
    } else if (!std::exchange(changed, true)) {
        world.changedBodies.emplace_back(this);
    }
}

void RigidBody::Configure() {
    if (!state) return;
    Service<PhysicsWorld>().simulation.Configure(*state, {mass, kinematic, gravity, linearDamping, angularDamping,
                                                          maxVelocity, maxAngularVelocity, maxDepenetrationVelocity});
}

void RigidBody::Synchronize() {
    // Cleared even if nothing else happens here, or the next move would not be queued again.
    changed = false;
    const Pose pose = Owner().WorldPose();
    if (!state || pose == shown) return;
    shown = stepStart = stepEnd = pose;
    Service<PhysicsWorld>().simulation.Teleport(*state, ToBullet(pose));
}

void RigidBody::Show(const Pose& pose) {
    PhysicsWorld& world = Service<PhysicsWorld>();
    world.showing = this;
    Guarded(this, [&] { Owner().SetWorldPose(pose); });
    world.showing = nullptr;
    // Read back rather than copied from `pose`, as later comparisons are with what the object
    // itself reports.
    shown = Owner().WorldPose();
}

}  // namespace engine
