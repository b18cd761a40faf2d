/*
 * Builds and maintains the Bullet rigid body behind a `RigidBody`. `Reshape` turns the solid
 * volumes into one shape, centred on its mass and turned to its principal axes, and stores the
 * inertia for 1 kg. `ApplySettings` scales that inertia by the mass, so it has to follow a
 * `Reshape` for the new inertia to take effect. `pose` is that of the scene object, `rigid` sits
 * at `pose * massFrame`, and `SetPose` keeps the two together.
 */
#include "engine/physics/bullet/Body.h"

#include "engine/physics/bullet/Link.h"

#include <algorithm>
#include <cmath>

namespace engine::bullet {
namespace {

constexpr float rollingResistance = 0.2f;  ///< Torque per kilogram and per metre of radius.
constexpr float restingSpeed = 0.04f;
constexpr float restingAngularSpeed = 0.15f;

btVector3 Limited(const btVector3& velocity, float limit) {
    // Keeps the direction: (30, 40, 0) has length 50, so a limit of 10 scales it by 0.2 to (6, 8,
    // 0).
    return velocity.length2() > limit * limit ? velocity * (limit / velocity.length()) : velocity;
}

std::optional<Pill> CapsuleOf(const Volume& volume) {
    const auto pill = volume.geometry->AsConvex()->AsPill();
    return pill && pill->a != pill->b ? pill : std::nullopt;
}

}  // namespace

Body::Body(RigidBody& owner, const btTransform& pose) : owner(owner), pose(pose), rigid(0, nullptr, nullptr) {
    // `noShape` is declared after `rigid` and is constructed later, so it can only be handed over
    // here.
    rigid.setCollisionShape(&noShape);
    rigid.setUserPointer(this);
    rigid.setSleepingThresholds(restingSpeed, restingAngularSpeed);
    // Otherwise Bullet would put the world's gravity in place of the body's own when the body is
    // added to the world.
    rigid.setFlags(BT_DISABLE_WORLD_GRAVITY);
    SetPose(pose);
}

void Body::Wake() {
    if (!settings.kinematic) rigid.activate(true);
}

void Body::Reshape() {
    parts.clear();
    innerRadius = BT_LARGE_FLOAT;
    for (Volume* volume : volumes) {
        const ConvexGeometry* convex = volume->geometry->AsConvex();
        if (settings.kinematic || volume->trigger || !convex) continue;
        parts.push_back({volume, {0, 0, 0}, convex->InnerRadius()});
        innerRadius = std::min(innerRadius, convex->InnerRadius());
    }

    // This frees the shape that `rigid` may still point to, so each branch below has to give it
    // another.
    compound.reset();
    endBalls.clear();
    if (parts.empty()) {
        rigid.setCollisionShape(&noShape);
        massFrame.setIdentity();
        unitInertia = {1, 1, 1};
    } else if (Volume& first = *parts.front().volume; parts.size() == 1 && !CapsuleOf(first)) {
        rigid.setCollisionShape(ShapeOf(first));
        massFrame = first.local;
        ShapeOf(first)->calculateLocalInertia(1, unitInertia);
    } else {
        Combine();
    }
    // A pen or a wire spins so easily about its long axis that the solver never brings it to rest.
    const float least = unitInertia[unitInertia.maxAxis()] / 20;
    // With inertias of (1, 0.01, 1), the middle one is raised to 0.05.
    unitInertia.setMax({least, least, least});
    SetPose(pose);
}

void Body::Combine() {
    compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    std::vector<float> shares;
    float total = 0;
    for (const Part& part : parts) {
        compound->addChildShape(part.volume->local, ShapeOf(*part.volume));
        total += shares.emplace_back(part.volume->geometry->AsConvex()->Volume());
    }
    for (float& share : shares) share /= total;
    compound->calculatePrincipalAxisTransform(shares.data(), massFrame, unitInertia);

    // The bound is `shares.size()` because `AddEndBalls` appends to `parts` during the loop. The
    // balls come after the mass is worked out and so add none, and they are appended to shape and
    // `parts` alike, which keeps the indices equal.
    for (int i = 0; i < static_cast<int>(shares.size()); ++i) {
        Volume& volume = *parts[i].volume;
        compound->updateChildTransform(i, massFrame.inverseTimes(volume.local), false);
        if (const auto capsule = CapsuleOf(volume)) AddEndBalls(volume, *capsule);
    }
    compound->recalculateLocalAabb();
    rigid.setCollisionShape(compound.get());
}

/// A capsule gets one new contact point per step and so rocks for ever; a ball in each end gives it two.
void Body::AddEndBalls(Volume& volume, const Pill& pill) {
    // The compound keeps a pointer to the ball; a list does not move its elements as it grows.
    btSphereShape& ball = endBalls.emplace_back(pill.radius);
    for (const btVector3& end : {pill.a, pill.b}) {
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), massFrame.invXform(volume.local * end)),
                                &ball);
        parts.push_back({&volume, end, pill.radius});
    }
}

void Body::ApplySettings(const btVector3& gravity) {
    const float mass = settings.kinematic ? 0 : settings.mass;
    rigid.setMassProps(mass, unitInertia * mass);
    rigid.updateInertiaTensor();
    rigid.setGravity(settings.gravity ? gravity : btVector3(0, 0, 0));
    // Bullet keeps a share of (1 - damping) per second, so a setting of 1 becomes 0.632 and leaves
    // 0.368 of the speed after a second.
    rigid.setDamping(1 - std::exp(-settings.linearDamping), 1 - std::exp(-settings.angularDamping));
    Wake();
}

void Body::SetPose(const btTransform& newPose) {
    pose = newPose;
    rigid.setCenterOfMassTransform(pose * massFrame);
}

void Body::LimitVelocity() {
    rigid.setLinearVelocity(Limited(rigid.getLinearVelocity(), settings.maxSpeed));
    rigid.setAngularVelocity(Limited(rigid.getAngularVelocity(), settings.maxAngularSpeed));
}

void Body::ResistRolling(float seconds) {
    if (parts.empty()) return;
    const btMatrix3x3& axes = rigid.getWorldTransform().getBasis();
    // Multiplying by the matrix from the right gives the spin about the body's own axes, where the
    // inertia applies axis by axis.
    btVector3 spin = rigid.getAngularVelocity() * axes;
    for (int axis = 0; axis < 3; ++axis) {
        const float most = rollingResistance * innerRadius / unitInertia[axis] * seconds;
        // The clamp stops a slow spin at zero instead of reversing it: with `most` at 0.1, a spin
        // of 0.3 drops to 0.2 and one of 0.05 to 0.
        spin[axis] -= std::clamp(spin[axis], -most, most);
    }
    rigid.setAngularVelocity(axes * spin);
}

bool Body::IsJoinedTo(const Body* other) const {
    // Either end of a link may be this body, so both are compared. A null `other` must not match a
    // link whose `base` is null.
    return other &&
           std::ranges::any_of(links, [&](const Link* link) { return link->base == other || &link->body == other; });
}

}  // namespace engine::bullet
