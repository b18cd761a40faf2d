#pragma once

#include <optional>

#include "engine/core/math/Geometry.h"
#include "engine/scene/Component.h"

namespace engine {

class Mesh;
class RigidBody;

namespace bullet {
struct Form;
struct Volume;
}  // namespace bullet

/// What `OnCollisionEnter` is told, on the collider's object and on its body's.
struct Collision {
    Ref<Collider> collider;  ///< The other one.
    Ref<RigidBody> body;     ///< The other one's, if it has one.
    Vec3 point;              ///< Metres, in the world.
    Vec3 normal;             ///< Out of the other collider's surface.
    Vec3 relativeVelocity;   ///< Just before the impact: the other's minus the own.
};

/// A shape that blocks bodies, or only reports them if it is a trigger. It follows its object's pose, scale and layer,
/// and belongs to the nearest `RigidBody` at or above that object. Everything may be changed at run time.
///
/// When two colliders overlap and one is a trigger, both their objects and the objects of their bodies get
/// `OnTriggerEnter`, then `OnTriggerStay` in every physics step, then `OnTriggerExit`. No body is needed for that, but
/// colliders of one body ignore each other; and where neither has a body, the stays come only in the steps in which
/// one of them moved or changed. A collider that is disabled or destroyed leaves without an exit.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;
    static void Describe(Type<Collider>& type);

    bool IsTrigger() const { return trigger; }
    void SetTrigger(bool value) { Change(trigger, value); }
    /// Two surfaces grip with the geometric mean of their frictions...
    float Friction() const { return friction; }
    void SetFriction(float value) { Change(friction, std::max(0.f, value)); }
    /// ...and part with the larger bounce: the share of the speed that is kept, 0..1.
    float Bounce() const { return bounce; }
    void SetBounce(float value) { Change(bounce, Clamp01(value)); }

    Ref<RigidBody> Body() const;
    // These two also work while disabled.
    Bounds WorldBounds();
    /// The point itself if it lies inside. A mesh collider that is not convex has no inside.
    Vec3 ClosestPoint(Vec3 point);

protected:
    /// Sets a value that decides the shape.
    template <class T>
    void Reshape(T& field, const std::type_identity_t<T>& value) {
        if (field == value) return;
        field = value;
        Reshape();
    }
    void Reshape();
    /// The mesh that the object shows, or null.
    Shared<Mesh> ShownMesh() const;
    /// The bounds of that mesh, or else a cube of one unit.
    Bounds BoundsToFit() const;
    /// Up to date; only while active and enabled.
    bullet::Volume& CurrentVolume();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    /// The shape at this world scale. `convex` is asked for where the body is dynamic.
    virtual bullet::Form MakeForm(Vec3 scale, bool convex) const = 0;
    virtual bool IsAlwaysConvex() const { return true; }

    void OnPoseChanged() override { MarkChanged(); }
    void OnLayerChanged() override { MarkChanged(); }
    void OnParentChanged() override { ForgetBody(); }

    template <class T>
    void Change(T& field, T value) {
        if (std::exchange(field, value) != value) MarkChanged();
    }
    void MarkChanged();
    void ForgetBody();
    void Synchronize();
    template <class Question>
    auto Ask(Question question);

    std::unique_ptr<bullet::Volume> volume;
    RigidBody* body = nullptr;
    Vec3 formScale;
    Pose formOffset;
    float friction = 0.6f, bounce = 0;  ///< Factors; a bounce of 1 keeps all speed.
    bool trigger = false;
    bool changed = false, formStale = true, formConvex = true, bodyKnown = false;
};

// Sizes are in the object's own units. A shape given no size fits the object's mesh when it is created, and takes
// the mesh's centre too; without a mesh it fits a cube of one unit.

class BoxCollider : public Collider {
public:
    static void Describe(Type<BoxCollider>& type);

    Vec3 Center() const;
    void SetCenter(Vec3 value) { Reshape(center, value); }
    Vec3 Size() const;
    void SetSize(Vec3 value) { Reshape(size, value); }

private:
    void OnCreate() override;
    bullet::Form MakeForm(Vec3 scale, bool convex) const override;

    std::optional<Vec3> center, size;
};

/// Stays round: it grows by the largest of the object's three scales.
class SphereCollider : public Collider {
public:
    static void Describe(Type<SphereCollider>& type);

    Vec3 Center() const;
    void SetCenter(Vec3 value) { Reshape(center, value); }
    float Radius() const;
    void SetRadius(float value) { Reshape(radius, value); }

private:
    void OnCreate() override;
    bullet::Form MakeForm(Vec3 scale, bool convex) const override;

    std::optional<Vec3> center;
    std::optional<float> radius;
};

class CapsuleCollider : public Collider {
public:
    enum class Axis { X, Y, Z };

    static void Describe(Type<CapsuleCollider>& type);

    Vec3 Center() const;
    void SetCenter(Vec3 value) { Reshape(center, value); }
    float Radius() const;
    void SetRadius(float value) { Reshape(radius, value); }
    /// From tip to tip. At twice the radius or less the capsule is a sphere.
    float Height() const;
    void SetHeight(float value) { Reshape(height, value); }
    Axis GetAxis() const { return axis; }
    void SetAxis(Axis value) { Reshape(axis, value); }

private:
    void OnCreate() override;
    bullet::Form MakeForm(Vec3 scale, bool convex) const override;

    std::optional<Vec3> center;
    std::optional<float> radius, height;
    Axis axis = Axis::Y;
};

/// The triangles of a mesh, or their convex hull. On a dynamic body it is always the hull.
class MeshCollider : public Collider {
public:
    static void Describe(Type<MeshCollider>& type);

    /// The object's own mesh unless another was set. Set it again after its triangles have changed.
    Shared<Mesh> GetMesh() const;
    void SetMesh(Shared<Mesh> value);
    bool IsConvex() const { return convex; }
    void SetConvex(bool value) { Reshape(convex, value); }

private:
    bullet::Form MakeForm(Vec3 scale, bool hull) const override;
    bool IsAlwaysConvex() const override { return convex; }

    Shared<Mesh> mesh;
    bool convex = false;
};

}  // namespace engine
