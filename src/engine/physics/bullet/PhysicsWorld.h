#pragma once

#include <map>

#include "engine/core/Object.h"
#include "engine/core/math/Quat.h"
#include "engine/physics/bullet/Simulation.h"
#include "engine/physics/bullet/geometry/MeshGeometry.h"
#include "engine/scene/Layers.h"

namespace engine {

class Mesh;

namespace bullet {

/// A collider's geometry and where it sits on its object, in metres. An empty mesh has no geometry.
struct Form {
    std::unique_ptr<Geometry> geometry;
    Pose offset;
};

}  // namespace bullet

/// The service that joins the simulation to the scene. Components only note that they changed; the simulation catches
/// up before a step or a question, so whatever nobody touches costs nothing.
class PhysicsWorld : public Object {
public:
    /// Bodies and colliders wake before the components that use them.
    static constexpr int componentOrder = -10000;

    PhysicsWorld();

    /// The simulation, brought up to date with the scene.
    bullet::Simulation& Current();
    /// Null for a mesh without triangles.
    Shared<bullet::TriangleSet> TrianglesOf(const Shared<Mesh>& mesh);

    bullet::Simulation simulation;
    LayerMask defaultLayers = LayerMask::all;
    std::vector<Ref<Collider>> changedColliders;
    std::vector<Ref<RigidBody>> changedBodies;
    std::vector<Joint*> joints;
    /// The body whose object is being put at its simulated pose, and the dynamic bodies below that it drags along.
    RigidBody* showing = nullptr;
    std::vector<RigidBody*> displacedBodies;

private:
    struct PreparedMesh {
        std::uint64_t revision = 0;
        Shared<bullet::TriangleSet> triangles;
    };

    void Step();
    void Report();
    void Interpolate();
    void PutBackDisplaced();

    bullet::StepReport report;
    std::vector<Ref<RigidBody>> interpolated;
    std::map<std::weak_ptr<Mesh>, PreparedMesh, std::owner_less<>> meshes;
};

}  // namespace engine
