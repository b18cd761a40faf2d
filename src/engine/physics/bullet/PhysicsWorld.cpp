/*
 * Runs a scene's physics in three engine phases: a step moves the bodies, a report tells scene
 * objects what they touched, and interpolation shows poses between two steps. Changed bodies and
 * colliders wait in lists, which Current() empties into the simulation before each step. Step()
 * fills the shared report; Report() passes it on and empties it. A body's stepStart and stepEnd
 * carry its last two simulated poses from Step() to Interpolate().
 */
#include "engine/physics/bullet/PhysicsWorld.h"

#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Engine.h"
#include "engine/scene/content/Library.h"

namespace engine {
namespace {

/// Tells the collider's object, then its body's. An earlier listener may have switched either collider off.
void Tell(Collider& own, Collider& other, auto&& send) {
    if (!own.IsActiveAndEnabled() || !other.IsActiveAndEnabled()) return;
    const Ref<RigidBody> body = own.Body();
    send(own.Owner());
    // A body on the collider's own object is skipped, or that object would hear of the same event
    // twice.
    if (body && &body->Owner() != &own.Owner()) send(body->Owner());
}

void TellTrigger(bullet::TriggerEvent::Kind kind, Collider& own, Collider& other) {
    Tell(own, other, [&](SceneObject& object) {
        if (kind == bullet::TriggerEvent::Enter) Notify::TriggerEnter(object, other);
        if (kind == bullet::TriggerEvent::Stay) Notify::TriggerStay(object, other);
        if (kind == bullet::TriggerEvent::Exit) Notify::TriggerExit(object, other);
    });
}

/// Whether the collider's object or its body's may still take stays.
bool TakesStays(const Collider& collider) {
    if (Notify::TakesTriggerStay(collider.Owner())) return true;
    const Ref<RigidBody> body = collider.Body();
    return body && Notify::TakesTriggerStay(body->Owner());
}

void TellImpact(const bullet::Impact& impact, Collider& own, Collider& other) {
    // Normal and velocity are stored as impact.a sees them and are turned round for the other
    // side: a normal of (0, 1, 0) reaches impact.b as (0, -1, 0).
    const float side = &own == impact.a ? 1 : -1;
    const Collision collision{other, other.Body(), bullet::FromBullet(impact.point),
                              bullet::FromBullet(impact.normal * side),
                              bullet::FromBullet(impact.relativeVelocity * side)};
    Tell(own, other, [&](SceneObject& object) { Notify::CollisionEnter(object, collision); });
}

}  // namespace

PhysicsWorld::PhysicsWorld() : simulation(bullet::ToBullet(Physics::gravity)) {
    if (const auto ignored = Layer::Find("Ignore Raycast")) defaultLayers = ~LayerMask(*ignored);
    if (const Json& pairs = EngineSettings()["layersThatPass"]; !pairs.IsNull()) {
        for (const auto& pair : FromJson<std::vector<std::vector<Layer>>>(pairs)) {
            if (pair.size() != 2) pairs.Fail("each entry must name two layers");
            simulation.SetLayersCollide(pair[0].index, pair[1].index, false);
        }
    }
    Engine::Current().On(Phase::PhysicsSimulation, this, &PhysicsWorld::Step);
    Engine::Current().On(Phase::PhysicsContacts, this, &PhysicsWorld::Report);
    Engine::Current().On(Phase::AfterPhysics, this, &PhysicsWorld::Interpolate);
}

bullet::Simulation& PhysicsWorld::Current() {
    for (const auto& body : changedBodies) {
        if (body) body->Synchronize();
    }
    changedBodies.clear();
    for (const auto& collider : changedColliders) {
        if (collider) collider->Synchronize();
    }
    changedColliders.clear();
    // Settling comes last, so that it covers bodies whose volumes changed in the two loops above.
    simulation.Settle();
    return simulation;
}

Shared<bullet::TriangleSet> PhysicsWorld::TrianglesOf(const Shared<Mesh>& mesh) {
    const std::size_t count = mesh ? std::min<std::size_t>(mesh->Whole().indexCount, mesh->indices.size()) : 0;
    if (count < 3) return nullptr;
    PreparedMesh& prepared = meshes[mesh];
    // Colliders with the same mesh share one triangle set until the mesh's revision changes. A
    // replaced set lives on for those who still hold it.
    if (prepared.triangles && prepared.revision == mesh->Revision()) return prepared.triangles;

    std::vector<int> indices(mesh->indices.begin(), mesh->indices.begin() + count);
    // The lists may be half way through a refill.
    if (std::ranges::max(mesh->indices) >= mesh->positions.size()) return nullptr;
    std::vector<btVector3> vertices;
    for (Vec3 position : mesh->positions) vertices.push_back(bullet::ToBullet(position));
    prepared = {mesh->Revision(), std::make_shared<bullet::TriangleSet>(std::move(vertices), std::move(indices))};
    // Meshes that are gone are dropped whenever a set is built. The entry in use stays, because
    // the caller holds its mesh, so the reference remains valid.
    std::erase_if(meshes, [](const auto& entry) { return entry.first.expired(); });
    return prepared.triangles;
}

void PhysicsWorld::Step() {
    Current();
    // These were last shown at a blended pose and return to the simulated one. With stepStart
    // equal to stepEnd, a body that does not move in this step is no longer blended.
    for (const auto& body : std::exchange(interpolated, {})) {
        if (!body || !body->state) continue;
        body->stepStart = body->stepEnd;
        body->Show(body->stepEnd);
    }
    PutBackDisplaced();
    for (Joint* joint : joints) joint->BeforeStep();

    // Asks for the simulation again, since the poses shown and the joints prepared above may have
    // noted new changes.
    Current().Step(Time::PhysicsStep(), report);
    for (bullet::Body* moved : report.moved) {
        RigidBody& body = moved->owner;
        // The old end becomes the start: a body that went from x = 2 to x = 3 and now reaches x =
        // 5 keeps 3 and 5.
        body.stepStart = std::exchange(body.stepEnd, bullet::FromBullet(moved->pose));
        body.Show(body.stepEnd);
        if (body.interpolate) interpolated.emplace_back(body);
    }
    PutBackDisplaced();
}

void PhysicsWorld::Report() {
    for (const bullet::TriggerEvent& event : report.triggers) {
        // Stays come again each step, so they are dropped early if neither side listens. Enter and
        // Exit go through regardless.
        if (event.kind == bullet::TriggerEvent::Stay && !TakesStays(*event.a) && !TakesStays(*event.b)) continue;
        TellTrigger(event.kind, *event.a, *event.b);
        TellTrigger(event.kind, *event.b, *event.a);
    }
    for (const bullet::Impact& impact : report.impacts) {
        TellImpact(impact, *impact.a, *impact.b);
        TellImpact(impact, *impact.b, *impact.a);
    }
    if (!report.moved.empty()) {
        // Walks a copy, as a joint that breaks may change the list. Without moved bodies there is
        // no new load to check.
        for (Joint* joint : std::vector(joints)) joint->BreakIfOverloaded(Time::PhysicsStep());
    }
    // The simulation appends to these lists, so anything left here would be reported a second
    // time.
    report.moved.clear();
    report.impacts.clear();
    report.triggers.clear();
}

void PhysicsWorld::Interpolate() {
    if (interpolated.empty()) return;
    Current();
    const float blend = Time::PhysicsBlend();
    for (const auto& body : interpolated) {
        if (!body || !body->state || body->stepStart == body->stepEnd) continue;
        const Pose from = body->stepStart, to = body->stepEnd;
        // With a blend of 0.25, a body going from x = 2 to x = 4 is shown at 2.5. Its simulated
        // pose in stepEnd is not touched.
        body->Show({Lerp(from.position, to.position, blend), Slerp(from.rotation, to.rotation, blend)});
    }
    PutBackDisplaced();
}

void PhysicsWorld::PutBackDisplaced() {
    // The list grows meanwhile, by the bodies further down.
    for (std::size_t i = 0; i < displacedBodies.size(); ++i) displacedBodies[i]->Show(displacedBodies[i]->stepEnd);
    // Cleared after the whole walk, since the bodies appended during it also need to be put back.
    displacedBodies.clear();
}

}  // namespace engine
