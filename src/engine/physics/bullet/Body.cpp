#include "engine/physics/bullet/Body.h"

#include "engine/physics/bullet/Link.h"

#include <algorithm>
#include <cmath>

namespace engine::bullet {
namespace {

constexpr float restingSpeed = 0.04f;
constexpr float restingAngularSpeed = 0.15f;

btVector3 Limited(const btVector3& velocity, float limit) {
    return velocity.length2() > limit * limit ? velocity * (limit / velocity.length()) : velocity;
}

}  // namespace

Body::Body(RigidBody& owner, const btTransform& pose) : owner(owner), pose(pose), rigid(0, nullptr, nullptr) {
    rigid.setCollisionShape(&noShape);
    rigid.setUserPointer(this);
    rigid.setSleepingThresholds(restingSpeed, restingAngularSpeed);
    rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    SetPose(pose);
}

void Body::Wake() {
    if (!settings.kinematic) rigid.activate(true);
}

void Body::Reshape() {
    solids.clear();
    innerRadius = BT_LARGE_FLOAT;
    for (Volume* volume : volumes) {
        const ConvexGeometry* convex = volume->geometry->AsConvex();
        if (settings.kinematic || volume->trigger || !convex) continue;
        solids.push_back(volume);
        innerRadius = std::min(innerRadius, convex->InnerRadius());
    }

    compound.reset();
    if (solids.empty()) {
        rigid.setCollisionShape(&noShape);
        massFrame.setIdentity();
        unitInertia = {1, 1, 1};
    } else if (solids.size() == 1) {
        rigid.setCollisionShape(ShapeOf(*solids.front()));
        massFrame = solids.front()->local;
        rigid.getCollisionShape()->calculateLocalInertia(1, unitInertia);
    } else {
        unitInertia = Combine();
        rigid.setCollisionShape(compound.get());
    }
    // A pen or a wire spins so easily about its long axis that the solver never brings it to rest.
    const float least = unitInertia[unitInertia.maxAxis()] / 20;
    unitInertia.setMax({least, least, least});
    SetPose(pose);
}

btVector3 Body::Combine() {
    compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
    std::vector<float> shares;
    float total = 0;
    for (Volume* solid : solids) {
        compound->addChildShape(solid->local, ShapeOf(*solid));
        total += shares.emplace_back(solid->geometry->AsConvex()->Volume());
    }
    for (float& share : shares) share /= total;

    btVector3 inertia;
    compound->calculatePrincipalAxisTransform(shares.data(), massFrame, inertia);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        compound->updateChildTransform(i, massFrame.inverseTimes(solids[i]->local), false);
    compound->recalculateLocalAabb();
    return inertia;
}

void Body::ApplySettings(const btVector3& gravity) {
    const float mass = settings.kinematic ? 0 : settings.mass;
    rigid.setMassProps(mass, unitInertia * mass);
    rigid.updateInertiaTensor();
    rigid.setGravity(settings.gravity ? gravity : btVector3(0, 0, 0));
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

bool Body::IsJoinedTo(const Body* other) const {
    return other &&
           std::ranges::any_of(links, [&](const Link* link) { return link->base == other || &link->body == other; });
}

}  // namespace engine::bullet
