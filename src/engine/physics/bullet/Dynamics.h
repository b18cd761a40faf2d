#pragma once

#include "engine/physics/bullet/Body.h"
#include "engine/physics/bullet/geometry/TriangleContacts.h"

namespace engine::bullet {

/// Two solid volumes began to touch. The normal points from `b` to `a`; the velocity is `b`'s minus `a`'s.
struct Impact {
    Collider* a;
    Collider* b;
    btVector3 point, normal, relativeVelocity;
};

/// What the dynamics world is built from; a base class so that it is there before the world.
struct DynamicsParts {
    btDefaultCollisionConfiguration configuration{SmallPools()};
    TriangleContacts triangleContacts;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;

    static btDefaultCollisionConstructionInfo SmallPools();
};

/// The dynamics world, changed so that a step never looks at an obstacle that stands still: obstacles are
/// in the broad phase but not in the world's own list of objects.
class Dynamics final : private DynamicsParts, public btDiscreteDynamicsWorld {
public:
    explicit Dynamics(const PairFilter& filter);

    void AddBody(Body& body);
    void AddObstacle(Volume& volume);
    void MoveObstacle(Volume& volume);
    void RemoveObstacle(Volume& volume);
    /// Has the obstacle arrive at its pose during the next step, at these velocities.
    void Carry(Volume& volume, const btVector3& velocity, const btVector3& angularVelocity, float seconds);
    void DropCarried();

    void ForEachAwake(auto&& visit) {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (m_nonStaticRigidBodies[i]->isActive())
                visit(*static_cast<Body*>(m_nonStaticRigidBodies[i]->getUserPointer()));
    }
    /// A step is one `Begin` and any number of `Advance`, which appends the contacts that began.
    void Begin();
    void Advance(float seconds, std::vector<Impact>& impacts);

private:
    void updateAabbs() override;
    void predictUnconstraintMotion(btScalar seconds) override;
    void createPredictiveContacts(btScalar) override {}
    void performDiscreteCollisionDetection() override;
    void integrateTransforms(btScalar seconds) override;

    void Review(btPersistentManifold& manifold);
    /// True when the two were not touching a moment ago.
    bool NoteTouch(Volume& a, Volume& b) const;

    const PairFilter& filter;
    std::vector<btRigidBody*> carried;
    std::vector<Impact> newImpacts;
    std::uint64_t stepCount = 0;
};

}  // namespace engine::bullet
