/*
 * Times one step of a plain Bullet world with 1,000 boxes on a floor, as a reference for other
 * measurements. The world first runs through its warm-up steps, and the result is measured once
 * and then kept.
 */
#include "bench/support/ReferenceStep.h"

#include <btBulletDynamicsCommon.h>

#include <deque>

#include "bench/support/Figures.h"

namespace bench {
namespace {

btVector3 ToBullet(engine::Vec3 v) {
    return {v.x, v.y, v.z};
}

double Measure() {
    // Bullet takes half the size of a box.
    btBoxShape floorShape(ToBullet(referenceFloorSize / 2));
    btBoxShape boxShape(ToBullet(engine::Vec3::one * referenceBoxSize / 2));
    // The world keeps pointers to the bodies, and a deque does not move them as it grows. Declared
    // before the world, they also outlive it.
    std::deque<btRigidBody> bodies;

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity({0, -9.81f, 0});

    const auto add = [&](btCollisionShape& shape, float mass, engine::Vec3 position) -> btRigidBody& {
        btVector3 inertia;
        shape.calculateLocalInertia(mass, inertia);
        btRigidBody& body = bodies.emplace_back(mass, nullptr, &shape, inertia);
        body.setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), ToBullet(position)));
        world.addRigidBody(&body);
        return body;
    };
    // Mass 0 makes the floor static; its top lies at height 0.
    add(floorShape, 0, {0, -referenceFloorSize.y / 2, 0});
    for (engine::Vec3 position : ReferenceBoxPositions())
        add(boxShape, 1, position).setActivationState(DISABLE_DEACTIVATION);

    // With 0 substeps Bullet advances by exactly the given time in one step.
    const auto step = [&] { world.stepSimulation(0.02f, 0); };
    for (int i = 0; i < referenceWarmUpSteps; ++i) step();
    return CpuSeconds(step, 5, 30);
}

}  // namespace

double ReferenceStepSeconds() {
    static const double seconds = Measure();
    return seconds;
}

std::vector<engine::Vec3> ReferenceBoxPositions() {
    std::vector<engine::Vec3> positions;
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 40; ++column)
            positions.push_back({column - 20.f, referenceBoxSize / 2, row - 12.f});
    return positions;
}

}  // namespace bench
