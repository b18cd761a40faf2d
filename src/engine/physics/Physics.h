#pragma once

#include <optional>
#include <vector>

#include "engine/core/math/Geometry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

/// Whether a query sees trigger volumes.
enum class Triggers { Hit, Ignore };

struct RayHit {
    /// The object of the collider's body, or the collider's own if it has none.
    SceneObject& BodyObject() const;

    Ref<Collider> collider;
    Vec3 point;  ///< Metres, in the world.
    Vec3 normal;
    float distance = 0;  ///< That the ray, or the centre of the sphere, travelled.
};

/// Questions about the enabled colliders of all scenes. The answers take in every change made so far, also within
/// the frame. A cast never hits a collider that it starts inside, and one without a direction hits nothing.
class Physics {
public:
    static constexpr Vec3 gravity{0, -9.81f, 0};  ///< Metres per second squared.

    /// Every layer but "Ignore Raycast".
    static LayerMask DefaultLayers();

    static std::optional<RayHit> CastRay(const Ray& ray, float reach = infinity, LayerMask layers = DefaultLayers(),
                                         Triggers triggers = Triggers::Hit);
    /// One hit per collider, nearest first.
    static std::vector<RayHit> CastRayAll(const Ray& ray, float reach = infinity, LayerMask layers = DefaultLayers(),
                                          Triggers triggers = Triggers::Hit);
    static std::optional<RayHit> CastSphere(const Ray& ray, float radius, float reach = infinity,
                                            LayerMask layers = DefaultLayers(), Triggers triggers = Triggers::Hit);
    /// One hit per collider, nearest first.
    static std::vector<RayHit> CastSphereAll(const Ray& ray, float radius, float reach = infinity,
                                             LayerMask layers = DefaultLayers(), Triggers triggers = Triggers::Hit);

    /// In the order in which the colliders were created.
    static std::vector<Ref<Collider>> OverlapSphere(Vec3 center, float radius, LayerMask layers = DefaultLayers(),
                                                    Triggers triggers = Triggers::Hit);
    static std::vector<Ref<Collider>> OverlapBox(const Pose& pose, Vec3 halfSize, LayerMask layers = DefaultLayers(),
                                                 Triggers triggers = Triggers::Hit);

    /// Colliders on layers that do not collide neither block nor trigger each other. Queries are not affected.
    /// The pairs to start with are "layersThatPass" in content/engine.data.jsonc.
    static void SetLayersCollide(Layer a, Layer b, bool collide);
    static bool LayersCollide(Layer a, Layer b);
};

}  // namespace engine
