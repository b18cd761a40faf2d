/*
 * Answers ray, sphere and overlap queries against the simulation. Casts go through `Cast` and
 * overlaps through `Overlapping`; both hand `Search` a coarse tree query that yields candidates
 * and an exact test for those on the wanted layers. A ray is cast as a sphere of radius 0, so both
 * kinds share one path. The order in which a tree yields volumes carries no meaning, so lists are
 * sorted by distance or collider id before they are returned.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/PhysicsWorld.h"

namespace engine {
namespace {

using bullet::FromBullet;
using bullet::ToBullet;

/// Stands in for an endless reach, which would spoil the arithmetic.
constexpr float longestReach = 1e6f;

/// Calls `search(tree, visit)` for each tree in question, with a `visit` that skips other layers.
void Search(LayerMask layers, Triggers triggers, auto&& search, auto&& visit) {
    // `Current()` and not the bare `simulation`, as the answers must take in changes made earlier
    // in the same frame.
    const bullet::Simulation& simulation = Service<PhysicsWorld>().Current();
    const auto onLayers = [&](const bullet::Volume& volume) {
        if (layers.Contains({volume.layer})) visit(volume);
    };
    search(simulation.Solids(), onLayers);
    // Triggers have a tree of their own, so ignoring them takes no test per volume.
    if (triggers == Triggers::Hit) search(simulation.Triggers(), onLayers);
}

/// Reports what a ball meets along the ray, or the ray itself for a radius of 0. `found` may shorten `reach`.
void Cast(const Ray& ray, float radius, float& reach, LayerMask layers, Triggers triggers, auto&& found) {
    const float length = ray.direction.Length();
    // Written as `!(reach >= 0)` so that NaN is turned away along with negative reaches. A zero
    // length would divide by zero below. An infinite reach, the default, passes and is then cut to
    // 1e6.
    if (!ray.origin.IsFinite() || !std::isfinite(length) || length == 0 || !(reach >= 0)) return;
    reach = std::min(reach, longestReach);
    // With a unit direction, distances come out in metres: (0, 0, 2) is cast as (0, 0, 1).
    const btVector3 from = ToBullet(ray.origin), direction = ToBullet(ray.direction / length);
    Search(
        layers, triggers,
        [&](auto& tree, auto& visit) { tree.Along(from, direction, reach, {radius, radius, radius}, visit); },
        [&](const bullet::Volume& volume) {
            // `reach` is read anew for each volume, so a `found` that shortens it narrows the
            // remaining tests too.
            const auto hit =
                radius > 0 ? Sweep({from, from, radius}, direction, reach, volume.InWorld(), bullet::AtStart::Ignore)
                           : CastRay(from, direction, reach, volume.InWorld());
            if (hit) found(RayHit{volume.collider, FromBullet(hit->point), FromBullet(hit->normal), hit->distance});
        });
}

bool IsNearer(const RayHit& a, const RayHit& b) {
    // The id breaks ties: of two walls both 5 m away, the one with the lower id comes first,
    // whichever the tree visits first.
    return std::pair(a.distance, a.collider->Id()) < std::pair(b.distance, b.collider->Id());
}

// The box around the posed probe picks the candidates, which may include volumes that only its
// corners reach; `Overlap` then tests the true shapes.
std::vector<Ref<Collider>> Overlapping(const bullet::Geometry& probe, const Pose& pose, LayerMask layers,
                                       Triggers triggers) {
    const btTransform transform = ToBullet(pose);
    btVector3 min, max;
    probe.Shape().getAabb(transform, min, max);
    std::vector<Ref<Collider>> found;
    Search(
        layers, triggers, [&](auto& tree, auto& visit) { tree.InBox(btDbvtVolume::FromMM(min, max), visit); },
        [&](const bullet::Volume& volume) {
            if (Overlap({probe, transform}, volume.InWorld())) found.emplace_back(volume.collider);
        });
    std::ranges::sort(found, {}, [](const Ref<Collider>& collider) { return collider->Id(); });
    return found;
}

}  // namespace

SceneObject& RayHit::BodyObject() const {
    const Ref<RigidBody> body = collider->Body();
    return body ? body->Owner() : collider->Owner();
}

LayerMask Physics::DefaultLayers() {
    return Service<PhysicsWorld>().defaultLayers;
}

std::optional<RayHit> Physics::CastRay(const Ray& ray, float reach, LayerMask layers, Triggers triggers) {
    return CastSphere(ray, 0, reach, layers, triggers);
}

std::vector<RayHit> Physics::CastRayAll(const Ray& ray, float reach, LayerMask layers, Triggers triggers) {
    return CastSphereAll(ray, 0, reach, layers, triggers);
}

std::vector<RayHit> Physics::CastSphereAll(const Ray& ray, float radius, float reach, LayerMask layers,
                                           Triggers triggers) {
    std::vector<RayHit> hits;
    Cast(ray, radius, reach, layers, triggers, [&](const RayHit& hit) { hits.push_back(hit); });
    std::ranges::sort(hits, IsNearer);
    return hits;
}

std::optional<RayHit> Physics::CastSphere(const Ray& ray, float radius, float reach, LayerMask layers,
                                          Triggers triggers) {
    std::optional<RayHit> nearest;
    Cast(ray, radius, reach, layers, triggers, [&](const RayHit& hit) {
        if (!nearest || IsNearer(hit, *nearest)) nearest = hit;
        // Nothing farther matters from here on: after a hit at 8 m and then one at 5 m, `reach` is
        // 5.
        reach = nearest->distance;
    });
    return nearest;
}

std::vector<Ref<Collider>> Physics::OverlapSphere(Vec3 center, float radius, LayerMask layers, Triggers triggers) {
    return Overlapping(bullet::PillGeometry(radius, 0), {center}, layers, triggers);
}

std::vector<Ref<Collider>> Physics::OverlapBox(const Pose& pose, Vec3 halfSize, LayerMask layers, Triggers triggers) {
    return Overlapping(bullet::BoxGeometry(ToBullet(halfSize)), pose, layers, triggers);
}

void Physics::SetLayersCollide(Layer a, Layer b, bool collide) {
    Service<PhysicsWorld>().Current().SetLayersCollide(a.index, b.index, collide);
}

bool Physics::LayersCollide(Layer a, Layer b) {
    return Service<PhysicsWorld>().simulation.Filter().LayersCollide(a.index, b.index);
}

}  // namespace engine
