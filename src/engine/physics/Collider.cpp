/*
 * Keeps a collider's volume in the simulation in step with its object, body and settings. Changes
 * only mark the collider and queue it once with PhysicsWorld; Synchronize later does the work,
 * rebuilding the shape only when it has to. The volume exists from OnEnable to OnDisable, and
 * queries made outside that time build a temporary shape instead.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/PhysicsWorld.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

/// A world scale is worked out from a matrix, so it wavers while the object turns.
bool AlikeScales(Vec3 a, Vec3 b) {
    for (int axis = 0; axis < 3; ++axis) {
        // The tolerance is relative: a scale of 2 may waver by 0.0002, while a scale of 0 matches
        // only 0.
        if (std::abs(a[axis] - b[axis]) > 1e-4f * std::abs(a[axis])) return false;
    }
    return true;
}

}  // namespace

// Defined here, where bullet::Volume is a complete type, as the unique_ptr to it needs.
Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::Describe(Type<Collider>& type) {
    type.Order(PhysicsWorld::componentOrder);
    type.Property("trigger", &Collider::IsTrigger, &Collider::SetTrigger);
    type.Property("friction", &Collider::Friction, &Collider::SetFriction);
    type.Property("bounce", &Collider::Bounce, &Collider::SetBounce);
}

Ref<RigidBody> Collider::Body() const {
    // Once synchronized, this is the body that the simulation uses, which may be none. Until then
    // the parents are searched, and disabled bodies are passed over.
    if (bodyKnown) return body;
    for (const auto& candidate : GetComponentsInParent<RigidBody>(Inactive::Include)) {
        if (candidate->Enabled()) return candidate;
    }
    return {};
}

template <class Question>
auto Collider::Ask(Question question) {
    if (volume && CurrentVolume().leaf) return question(volume->InWorld());
    bullet::Form form = MakeForm(Owner().WorldScale(), IsAlwaysConvex());
    // Without a shape, such as for a collider with no mesh, a pill of no size answers for the
    // object. The form lives only until the question returns, so an answer must not refer to it.
    if (!form.geometry) form.geometry = std::make_unique<bullet::PillGeometry>(0, 0);
    return question(bullet::Placed{*form.geometry, bullet::ToBullet(Owner().WorldPose() * form.offset)});
}

Bounds Collider::WorldBounds() {
    return Ask([](bullet::Placed shape) {
        btVector3 min, max;
        shape.geometry.Shape().getAabb(shape.pose, min, max);
        return Bounds::Between(bullet::FromBullet(min), bullet::FromBullet(max));
    });
}

Vec3 Collider::ClosestPoint(Vec3 point) {
    return Ask([point](bullet::Placed shape) {
        const btVector3 local = shape.pose.invXform(bullet::ToBullet(point));
        const btVector3 closest = shape.geometry.Closest(local);
        // A point inside comes back exactly as given, not rounded by the trip into local space and
        // back.
        return closest == local ? point : bullet::FromBullet(shape.pose * closest);
    });
}

Shared<Mesh> Collider::ShownMesh() const {
    const auto renderer = GetComponent<MeshRenderer>();
    return renderer ? renderer->mesh : nullptr;
}

Bounds Collider::BoundsToFit() const {
    const Shared<Mesh> mesh = ShownMesh();
    return mesh && mesh->Whole().indexCount > 0 ? mesh->LocalBounds() : Bounds{{}, Vec3::one / 2};
}

bullet::Volume& Collider::CurrentVolume() {
    Service<PhysicsWorld>().Current();
    return *volume;
}

void Collider::OnEnable() {
    // The volume must exist before Reshape, because MarkChanged ignores a collider without one.
    volume = std::make_unique<bullet::Volume>();
    volume->collider = this;
    WatchPose();
    Reshape();
}

void Collider::OnDisable() {
    // The simulation must let go of the volume before it is destroyed.
    Service<PhysicsWorld>().simulation.Remove(*volume);
    volume.reset();
    ForgetBody();
}

void Collider::Reshape() {
    formStale = true;
    MarkChanged();
}

void Collider::MarkChanged() {
    // The flag keeps a collider from being queued twice, however many setters run before the next
    // Synchronize.
    if (volume && !std::exchange(changed, true)) Service<PhysicsWorld>().changedColliders.emplace_back(this);
}

void Collider::ForgetBody() {
    body = nullptr;
    bodyKnown = false;
    MarkChanged();
}

void Collider::Synchronize() {
    // Cleared even if the collider has since been disabled; otherwise the flag would stay set and
    // a later OnEnable could not queue it.
    changed = false;
    if (!volume) return;
    if (!bodyKnown) body = Body().Get();
    // A body that is enabled but not yet awake tells its colliders when it is.
    if (body && !body->state) body = nullptr;
    bodyKnown = true;

    bullet::Simulation& simulation = Service<PhysicsWorld>().simulation;
    const Pose pose = Owner().WorldPose();
    const Vec3 scale = Owner().WorldScale();
    const bool convex = IsAlwaysConvex() || (body && !body->IsKinematic());
    bullet::Form form;
    // A change of body can matter here too: a mesh collider needs its hull once the body is
    // dynamic.
    if (formStale || convex != formConvex || !AlikeScales(scale, formScale)) {
        form = MakeForm(scale, convex);
        // With no geometry the form stays stale, so the next Synchronize tries again.
        formStale = !form.geometry;
        if (formStale) return simulation.Remove(*volume);
        formScale = scale;
        formConvex = convex;
        // Remembered because a later pass may skip MakeForm and still needs the offset to place
        // the volume.
        formOffset = form.offset;
    }

    // Relative to the body if there is one, else in the world. With no rotation, a body at x = 2
    // and a collider at x = 5 give x = 3.
    const Pose inBody = !body ? pose : &body->Owner() == &Owner() ? Pose() : body->Owner().WorldPose().Inverse() * pose;
    simulation.Configure(*volume,
                         {body ? body->state.get() : nullptr, Owner().GetLayer().index, trigger, friction, bounce},
                         bullet::ToBullet(inBody * formOffset), std::move(form.geometry));
}

}  // namespace engine
