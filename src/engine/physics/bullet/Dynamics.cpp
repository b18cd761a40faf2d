/*
 * Runs the rigid bodies in steps while still obstacles stay out of the world's object list and are
 * met only through broad-phase pairs. Obstacles that move are handed over with Carry before the
 * slices that move them, and DropCarried puts them back afterwards. Begin opens a step and Advance
 * solves one slice of it, during which Bullet calls the overrides here: damping, box updates,
 * contact finding with Review, then integration after the solver. Review fills newImpacts, which
 * Advance passes on, and sets the touching flag that the next slice reads.
 */
#include "engine/physics/bullet/Dynamics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/bullet/Link.h"

namespace engine::bullet {
namespace {

// Obstacles are masked to meet bodies only, so two of them never form a pair.
constexpr int bodyGroup = 1;
constexpr int obstacleGroup = 2;
constexpr float secondsUntilSleep = 0.6f;
/// A contact that breaks for this many steps or fewer is not a new collision when it closes again.
constexpr std::uint64_t touchMemory = 2;

// Obstacles store their volume as user pointer and dynamic objects their body, so the flags decide
// the cast. A child index outside the parts, such as -1, is clamped. The body needs at least one
// part; AddBody lets one without parts form no pairs.
Volume* VolumeAt(const btCollisionObject& object, int child) {
    if (object.isStaticOrKinematicObject()) return static_cast<Volume*>(object.getUserPointer());
    const auto& parts = static_cast<Body*>(object.getUserPointer())->parts;
    return parts[std::clamp(child, 0, static_cast<int>(parts.size()) - 1)].volume;
}

void Glide(btRigidBody& obstacle, float seconds) {
    btTransform next;
    btTransformUtil::integrateTransform(obstacle.getWorldTransform(), obstacle.getLinearVelocity() * seconds,
                                        obstacle.getAngularVelocity() * seconds, 1, next);
    obstacle.setWorldTransform(next);
}

float DepenetrationLimit(const Volume& volume) {
    return volume.obstacle ? BT_LARGE_FLOAT : volume.body->settings.maxDepenetrationSpeed;
}

}  // namespace

// Bullet's default is 4096 for each pool. A full pool falls back to the heap, so these sizes limit
// the memory taken up front, not the number of contacts.
btDefaultCollisionConstructionInfo DynamicsParts::SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

Dynamics::Dynamics(const PairFilter& filter)
    : btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &configuration), filter(filter) {
    // Deeper overlaps are undone without leaving the body any speed: what is let go inside a table rises
    // out of it and does not jump.
    m_solverInfo.m_splitImpulsePenetrationThreshold = -0.004f;
    m_solverInfo.m_restitutionVelocityThreshold = 0.5f;
    // Resting this deep keeps the parts of a compound body from losing their contacts at every other step.
    m_solverInfo.m_linearSlop = 0.0001f;
    // Stacks need many rounds while they settle, and with a full warm start hardly any afterwards.
    m_solverInfo.m_numIterations = 30;
    m_solverInfo.m_warmstartingFactor = 1;
    // The rounds stop once the residual falls this low, so the 30 above are a ceiling and not a
    // fixed cost.
    m_solverInfo.m_leastSquaresResidualThreshold = 1e-8f;
    for (const int shape : {BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE}) {
        dispatcher.registerCollisionCreateFunc(shape, TRIANGLE_SHAPE_PROXYTYPE, &triangleContacts);
    }
}

void Dynamics::AddBody(Body& body) {
    // A body without parts gets an empty mask: it still moves under forces but collides with
    // nothing.
    addRigidBody(&body.rigid, bodyGroup, body.parts.empty() ? 0 : bodyGroup | obstacleGroup);
}

void Dynamics::AddObstacle(Volume& volume) {
    volume.obstacle = std::make_unique<btRigidBody>(0, nullptr, ShapeOf(volume));
    btRigidBody& obstacle = *volume.obstacle;
    obstacle.setUserPointer(&volume);
    obstacle.setWorldTransform(volume.pose);
    // Bullet skips a pair in which neither object is active, so a sleeping body on a still
    // obstacle costs no contact search.
    obstacle.forceActivationState(ISLAND_SLEEPING);
    obstacle.setBroadphaseHandle(broadphase.createProxy(volume.bounds.Mins(), volume.bounds.Maxs(),
                                                        obstacle.getCollisionShape()->getShapeType(), &obstacle,
                                                        obstacleGroup, bodyGroup, &dispatcher));
}

void Dynamics::MoveObstacle(Volume& volume) {
    volume.obstacle->setWorldTransform(volume.pose);
    broadphase.setAabb(volume.obstacle->getBroadphaseHandle(), volume.bounds.Mins(), volume.bounds.Maxs(), &dispatcher);
}

void Dynamics::RemoveObstacle(Volume& volume) {
    // The proxy points at the rigid body and must go first; destroying it also drops the cached
    // pairs.
    broadphase.destroyProxy(volume.obstacle->getBroadphaseHandle(), &dispatcher);
    volume.obstacle.reset();
}

void Dynamics::Carry(Volume& volume, const btVector3& velocity, const btVector3& angularVelocity, float seconds) {
    btRigidBody& obstacle = *volume.obstacle;
    obstacle.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    obstacle.setLinearVelocity(velocity);
    obstacle.setAngularVelocity(angularVelocity);
    // The obstacle's transform must already be its target. It is run backwards here and forwards
    // again by Advance: at 2 m/s and 0.02 s it starts 0.04 m back. The slices must add up to the
    // same seconds.
    Glide(obstacle, -seconds);
    btVector3 min, max;
    obstacle.getAabb(min, max);
    // The box covers both start and end, because updateAabbs refreshes only bodies and would not
    // follow the obstacle.
    min.setMin(volume.bounds.Mins());
    max.setMax(volume.bounds.Maxs());
    broadphase.setAabb(obstacle.getBroadphaseHandle(), min, max, &dispatcher);
    // The index must equal the place in the list. DropCarried pops from the back, so no body may
    // be added or removed before it has run.
    obstacle.setWorldArrayIndex(m_collisionObjects.size());
    m_collisionObjects.push_back(&obstacle);
    carried.push_back(&obstacle);
}

void Dynamics::Begin() {
    ++stepCount;
    ForEachAwake([&](Body& body) {
        // Advance calls Bullet's inner step directly, which neither applies gravity nor clears
        // forces, so gravity is added once here and acts in each slice.
        body.rigid.applyGravity();
        // Bullet's own waiting time is a global, 2 s by default. A huge value exceeds it at once,
        // so a body can sleep after 0.6 s.
        if (body.rigid.getDeactivationTime() > secondsUntilSleep) body.rigid.setDeactivationTime(BT_LARGE_FLOAT);
    });
    for (int i = 0; i < m_constraints.size(); ++i) static_cast<Link*>(m_constraints[i])->ResetLoad();
}

void Dynamics::Advance(float seconds, std::vector<Impact>& impacts) {
    // Review needs this time during contact finding, which is before Bullet sets it itself.
    m_solverInfo.m_timeStep = seconds;
    internalSingleStepSimulation(seconds);
    for (btRigidBody* obstacle : carried) Glide(*obstacle, seconds);
    for (int i = 0; i < m_constraints.size(); ++i) static_cast<Link*>(m_constraints[i])->AddUpLoad(seconds);
    impacts.insert(impacts.end(), newImpacts.begin(), newImpacts.end());
    newImpacts.clear();
}

void Dynamics::DropCarried() {
    for (btRigidBody* obstacle : carried) {
        obstacle->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        obstacle->setLinearVelocity({0, 0, 0});
        obstacle->setAngularVelocity({0, 0, 0});
        obstacle->setCompanionId(-1);
        // Restores the exact pose, without the rounding of the slices, and shrinks the swept box
        // again.
        MoveObstacle(*static_cast<Volume*>(obstacle->getUserPointer()));
        m_collisionObjects.pop_back();
    }
    carried.clear();
}

void Dynamics::updateAabbs() {
    ForEachAwake([&](Body& body) { updateSingleAabb(&body.rigid); });
}

void Dynamics::predictUnconstraintMotion(btScalar seconds) {
    ForEachAwake([&](Body& body) {
        body.rigid.applyDamping(seconds);
        // The flag was set by Review in the slice before. Clearing it here makes a body that lost
        // its contacts roll freely again.
        if (std::exchange(body.touching, false)) body.ResistRolling(seconds);
        body.rigid.setInterpolationWorldTransform(body.rigid.getWorldTransform());
    });
}

void Dynamics::performDiscreteCollisionDetection() {
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        if (manifold.getNumContacts() > 0) Review(manifold);
    }
}

void Dynamics::integrateTransforms(btScalar seconds) {
    ForEachAwake([&](Body& body) {
        // The limit comes after the solver, so it also covers speed that contacts and joints have
        // just added.
        body.LimitVelocity();
        btTransform next;
        body.rigid.predictIntegratedTransform(seconds, next);
        body.rigid.proceedToTransform(next);
    });
}

/// Runs between finding contacts and solving them: the only moment at which the collider within a compound
/// body is known and the velocities are still those before the impact.
void Dynamics::Review(btPersistentManifold& manifold) {
    const auto& rigidA = *static_cast<const btRigidBody*>(manifold.getBody0());
    const auto& rigidB = *static_cast<const btRigidBody*>(manifold.getBody1());
    Volume& a = *VolumeAt(rigidA, manifold.getContactPoint(0).m_index0);
    Volume& b = *VolumeAt(rigidB, manifold.getContactPoint(0).m_index1);
    if (!filter.Allows(a, b) || (a.body && !a.body->links.empty() && a.body->IsJoinedTo(b.body))) {
        // An emptied manifold gives the solver nothing to do, so the pair passes through each
        // other and reports no impact.
        manifold.clearManifold();
        return;
    }

    const float seconds = m_solverInfo.m_timeStep;
    // The solver undoes depth * erp2 / seconds, so capping the depth caps the speed. With a limit
    // of 3 m/s, 0.01 s and an erp2 of 0.2, no point counts as deeper than 0.15 m.
    const float deepest = -std::min(DepenetrationLimit(a), DepenetrationLimit(b)) * seconds / m_solverInfo.m_erp2;
    // 0.4 against 0.9 gives 0.6, and a zero on either side makes the pair frictionless.
    const float friction = std::sqrt(a.friction * b.friction);
    const btManifoldPoint* nearest = &manifold.getContactPoint(0);
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        btManifoldPoint& point = manifold.getContactPoint(i);
        point.m_combinedFriction = friction;
        point.m_combinedRestitution = std::max(a.bounce, b.bounce);
        point.m_distance1 = std::max(point.m_distance1, deepest);
        if (point.m_distance1 < nearest->m_distance1) nearest = &point;
    }

    const btVector3 relativeVelocity = rigidB.getLinearVelocity() - rigidA.getLinearVelocity();
    // The normal points from B to A, so a positive product means closing. A gap of 0.05 m closing
    // at 3 m/s for 0.02 s gives 0.05 - 0.06 = -0.01, which counts as touching before the surfaces
    // meet.
    const float approach = std::max(0.f, relativeVelocity.dot(nearest->m_normalWorldOnB)) * seconds;
    if (nearest->m_distance1 - approach > 2 * cornerRadius) return;
    for (const Volume* volume : {&a, &b})
        if (volume->body) volume->body->touching = true;
    if (NoteTouch(a, b))
        newImpacts.push_back(
            {a.collider, b.collider, nearest->m_positionWorldOnB, nearest->m_normalWorldOnB, relativeVelocity});
}

bool Dynamics::NoteTouch(Volume& a, Volume& b) const {
    // The note is kept by a body, as a floor's list would be long.
    const bool keptByA = b.obstacle || (!a.obstacle && a.id < b.id);
    auto& touches = (keptByA ? a : b).touches;
    const std::uint64_t other = (keptByA ? b : a).id;
    // A touch at step 10 is still recent at step 13, after two missed steps, and stale at 14. The
    // slices of one step share stepCount, so they cannot report the same touch twice.
    const auto isRecent = [&](const Volume::Touch& touch) { return stepCount - touch.step <= touchMemory + 1; };
    for (Volume::Touch& touch : touches) {
        if (touch.other != other || !isRecent(touch)) continue;
        touch.step = stepCount;
        return false;
    }
    // Stale notes are dropped only when a new one is added, which also leaves one note per
    // partner.
    std::erase_if(touches, std::not_fn(isRecent));
    touches.push_back({other, stepCount});
    return true;
}

}  // namespace engine::bullet
