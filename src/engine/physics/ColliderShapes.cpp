/*
 * Turns the sizes of each kind of collider into a Bullet shape and the offset at which it sits.
 * Sizes that were not set are read from the shown mesh until OnCreate fixes them, after which a
 * change of mesh no longer alters them. MakeForm applies the world scale to both size and centre,
 * since the pose that the offset is later joined to carries none. Mesh colliders differ: they look
 * up their mesh's triangles whenever a form is made.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/PhysicsWorld.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

float Largest(Vec3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

Vec3 Across(Vec3 v, CapsuleCollider::Axis axis) {
    // Leaves only the two directions that a capsule's radius spans.
    v[static_cast<int>(axis)] = 0;
    return v;
}

/// About the middle of its corners, which serves as its centre of mass.
bullet::Form HullForm(std::vector<btVector3> corners, Vec3 scale) {
    btVector3 middle(0, 0, 0);
    // Scales each corner in place while summing, so the middle is that of the scaled hull. There
    // must be at least one corner, as the sum is divided by their count.
    for (btVector3& corner : corners) middle += corner *= bullet::ToBullet(scale);
    middle /= static_cast<float>(corners.size());
    for (btVector3& corner : corners) corner -= middle;
    // The offset puts back what was subtracted from the corners, so the hull stays where the mesh
    // is.
    return {std::make_unique<bullet::HullGeometry>(corners), {bullet::FromBullet(middle)}};
}

}  // namespace

void BoxCollider::Describe(Type<BoxCollider>& type) {
    type.Base<Collider>();
    type.Property("center", &BoxCollider::Center, &BoxCollider::SetCenter);
    type.Property("size", &BoxCollider::Size, &BoxCollider::SetSize);
}

Vec3 BoxCollider::Center() const {
    // A box given a size but no centre sits on the object's origin; only one with neither takes
    // the mesh's centre.
    return center ? *center : size ? Vec3() : BoundsToFit().center;
}

Vec3 BoxCollider::Size() const {
    return size ? *size : BoundsToFit().Size();
}

void BoxCollider::OnCreate() {
    // The centre must come first: once `size` is set, Center() would answer zero instead of the
    // mesh's centre.
    center = Center();
    size = Size();
}

bullet::Form BoxCollider::MakeForm(Vec3 scale, bool) const {
    return {std::make_unique<bullet::BoxGeometry>(bullet::ToBullet(Size() * scale / 2)), {Center() * scale}};
}

void SphereCollider::Describe(Type<SphereCollider>& type) {
    type.Base<Collider>();
    type.Property("center", &SphereCollider::Center, &SphereCollider::SetCenter);
    type.Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
}

Vec3 SphereCollider::Center() const {
    return center ? *center : radius ? Vec3() : BoundsToFit().center;
}

float SphereCollider::Radius() const {
    // The largest half extent, not the half diagonal: a mesh with extents 1, 2 and 0.5 gets radius
    // 2, and its corners may stick out.
    return radius ? *radius : Largest(BoundsToFit().extents);
}

void SphereCollider::OnCreate() {
    // Before the radius, for the same reason as in the box.
    center = Center();
    radius = Radius();
}

bullet::Form SphereCollider::MakeForm(Vec3 scale, bool) const {
    // A pill with no straight part is a sphere. Radius 0.5 at scale (1, 2, -3) becomes 1.5.
    return {std::make_unique<bullet::PillGeometry>(Radius() * Largest(scale), 0), {Center() * scale}};
}

void CapsuleCollider::Describe(Type<CapsuleCollider>& type) {
    type.Base<Collider>();
    type.Property("center", &CapsuleCollider::Center, &CapsuleCollider::SetCenter);
    type.Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius);
    type.Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight);
    type.Property("axis", &CapsuleCollider::GetAxis, &CapsuleCollider::SetAxis);
}

Vec3 CapsuleCollider::Center() const {
    // Here the height decides: a capsule given just a radius still takes the mesh's centre.
    return center ? *center : height ? Vec3() : BoundsToFit().center;
}

float CapsuleCollider::Radius() const {
    return radius ? *radius : Largest(Across(BoundsToFit().extents, axis));
}

float CapsuleCollider::Height() const {
    return height ? *height : BoundsToFit().Size()[static_cast<int>(axis)];
}

void CapsuleCollider::OnCreate() {
    // Has to precede the height, on which Center() depends.
    center = Center();
    radius = Radius();
    height = Height();
}

bullet::Form CapsuleCollider::MakeForm(Vec3 scale, bool) const {
    const float scaledRadius = Radius() * Largest(Across(scale, axis));
    // Half the straight part between the round ends: height 1.8 and radius 0.3 at scale 1 give
    // 0.6. It is zero or less when the height is at most twice the radius.
    const float halfLength = Height() * std::abs(scale[static_cast<int>(axis)]) / 2 - scaledRadius;
    // The pill lies along y, so the other axes need a quarter turn; its symmetry makes the
    // direction of the turn irrelevant.
    const Quat turn = Quat::Euler(axis == Axis::Z ? 90 : 0, 0, axis == Axis::X ? 90 : 0);
    return {std::make_unique<bullet::PillGeometry>(scaledRadius, halfLength), {Center() * scale, turn}};
}

void MeshCollider::Describe(Type<MeshCollider>& type) {
    type.Base<Collider>();
    type.Property("mesh", &MeshCollider::GetMesh, &MeshCollider::SetMesh);
    type.Property("convex", &MeshCollider::IsConvex, &MeshCollider::SetConvex);
}

Shared<Mesh> MeshCollider::GetMesh() const {
    return mesh ? mesh : ShownMesh();
}

void MeshCollider::SetMesh(Shared<Mesh> value) {
    mesh = std::move(value);
    // Reshapes even if the mesh is the same one, which is how changed triangles get picked up.
    Reshape();
}

bullet::Form MeshCollider::MakeForm(Vec3 scale, bool hull) const {
    const auto triangles = Service<PhysicsWorld>().TrianglesOf(GetMesh());
    // An empty form makes Synchronize take the collider out of the simulation until it has a
    // shape.
    if (!triangles) return {};
    if (hull) return HullForm(triangles->HullCorners(), scale);
    return {std::make_unique<bullet::MeshGeometry>(triangles, bullet::ToBullet(scale))};
}

}  // namespace engine
