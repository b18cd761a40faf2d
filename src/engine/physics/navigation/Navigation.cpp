/*
 * Turns the colliders that stay in place into a walkable area and holds agents to it. The area is
 * built when `Sample` first needs it and then kept, and agents query it in their late frame, after
 * which they turn towards where they moved.
 */
#include "engine/physics/navigation/Navigation.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Search.h"

namespace engine {
namespace {

/// An agent further than this from the mesh, in metres, is left where it is.
constexpr float agentReach = 2;

}  // namespace

void NavigationMesh::Describe(Type<NavigationMesh>& type) {
    type.Field("layers", &NavigationMesh::layers);
    type.Field("radius", &NavigationMesh::radius);
    type.Field("height", &NavigationMesh::height);
    type.Field("stepHeight", &NavigationMesh::stepHeight);
    type.Field("slopeLimit", &NavigationMesh::slopeLimit);
    type.Operation("Rebuild", &NavigationMesh::Rebuild);
}

std::optional<Vec3> NavigationMesh::Sample(Vec3 point, float reach) {
    std::optional<Vec3> nearest;
    for (const auto& mesh : FindAll<NavigationMesh>()) {
        if (!mesh->Enabled()) continue;
        // The best distance so far limits the next search, so a later mesh wins only by being at
        // least as near.
        if (const auto found = mesh->Area().Nearest(point, nearest ? Distance(*nearest, point) : reach))
            nearest = found;
    }
    return nearest;
}

const WalkableArea& NavigationMesh::Area() {
    if (area) return *area;
    std::vector<Vec3> corners;
    // A volume this large makes the box query visit all solids.
    const auto everywhere = btDbvtVolume::FromCR({0, 0, 0}, BT_LARGE_FLOAT);
    Service<PhysicsWorld>().Current().Solids().InBox(everywhere, [&](const bullet::Volume& volume) {
        // Moving things are left out, because the area would keep them where they stood when it
        // was built.
        const bool moves = volume.body || dynamic_cast<CharacterController*>(volume.collider);
        if (moves || !layers.Contains({volume.layer}) || volume.collider->Owner().GetScene() != Owner().GetScene())
            return;
        std::vector<btVector3> local;
        volume.geometry->AppendTriangles(local);
        // Corners arrive in threes in the collider's frame; the order is kept so that they still
        // form triangles.
        for (const btVector3& corner : local) corners.push_back(bullet::FromBullet(volume.pose * corner));
    });
    area = std::make_unique<WalkableArea>(corners, WalkerSize{radius, height, stepHeight, slopeLimit});
    return *area;
}

void NavigationAgent::Describe(Type<NavigationAgent>& type) {
    type.Field("updatesPosition", &NavigationAgent::updatesPosition);
    type.Field("updatesRotation", &NavigationAgent::updatesRotation);
}

void NavigationAgent::OnEnable() {
    // Keeps a move made while disabled from counting as a heading.
    lastPosition = Owner().Position();
}

void NavigationAgent::OnLateFrame() {
    if (const auto onMesh = updatesPosition ? NavigationMesh::Sample(Owner().Position(), agentReach) : std::nullopt) {
        Owner().SetPosition(*onMesh);
    }
    // Read after the snap, so the heading follows the corrected path.
    const Vec3 position = Owner().Position();
    // `lastPosition` is updated even when rotation is off. A move of (3, 1, 4) gives (0.6, 0,
    // 0.8): height is dropped to keep the agent upright.
    const Vec3 heading = (position - std::exchange(lastPosition, position)).WithY(0).Normalized();
    if (updatesRotation && heading != Vec3::zero) Owner().SetRotation(Quat::Look(heading));
}

}  // namespace engine
