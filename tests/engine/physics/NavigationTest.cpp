/*
 * Builds a navigation mesh over a floor with obstacles and samples it near chosen points,
 * expecting either the closest walkable spot or nothing. The walkable area ends 0.3 inside the
 * floor's edges, and Rebuild brings it up to date after the scene has changed.
 */
#include "engine/physics/navigation/Navigation.h"

#include "support/physics/PhysicsScene.h"

namespace engine {
namespace {

TEST(Navigation, SamplesOnlyWhereAPersonFits) {
    PhysicsScene scene;
    // With no mesh in the scene, sampling gives an empty result instead of failing.
    EXPECT_FALSE(NavigationMesh::Sample({}, 100));
    scene.Load(
        R"({"name": "Floor", "position": [0, -0.5, 0], "BoxCollider": {"size": [12, 1, 12]}, "NavigationMesh": {}},
                  {"name": "Low roof", "position": [3, 1.2, 0], "BoxCollider": {"size": [4, 0.1, 4]}},
                  {"position": [-3, 0.5, 0], "BoxCollider": {"size": [4, 1, 4], "trigger": true}},
                  {"position": [-3, 0.5, 0], "BoxCollider": {"size": [4, 1, 4]}, "RigidBody": {"kinematic": true}},
                  {"name": "Agent", "position": [0, 0, 6.5], "NavigationAgent": {}})");
    // The trigger and the kinematic body both cover this spot, and neither may block it or raise
    // the result above the floor.
    EXPECT_THAT(NavigationMesh::Sample({-3, 0.1f, 0}, 0.8f).value(), IsNear(Vec3{-3, 0, 0}, 0.06));
    // The floor ends at x = 6, so the mesh ends at 5.7, which is 0.5 away and within the search
    // distance.
    EXPECT_THAT(NavigationMesh::Sample({6.2f, 0, 4}, 0.8f).value(), IsNear(Vec3{5.7f, 0, 4}, 0.15));
    // The nearest corner is (5.7, 5.7), about 0.99 away and beyond 0.8.
    EXPECT_FALSE(NavigationMesh::Sample({6.4f, 0, 6.4f}, 0.8f));
    // The roof leaves 1.15 of headroom, and its nearest edge is 2 away.
    EXPECT_FALSE(NavigationMesh::Sample({3, 0.1f, 0}, 0.8f));

    FindByName("Low roof")->SetActive(false);
    Named<NavigationMesh>("Floor")->Rebuild();
    EXPECT_TRUE(NavigationMesh::Sample({3, 0.1f, 0}, 0.8f));
    scene.Step();
    // The agent began beyond the edge at 6.5 and is brought onto the mesh.
    EXPECT_THAT(FindByName("Agent")->Position(), IsNear(Vec3{0, 0, 5.7f}, 0.15));
}

}  // namespace
}  // namespace engine
