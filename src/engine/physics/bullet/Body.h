#pragma once

#include <list>

#include "engine/physics/bullet/Volume.h"

namespace engine {
class RigidBody;
}

namespace engine::bullet {

class Link;

struct BodySettings {
    float mass = 1;  ///< Kilograms.
    bool kinematic = false;
    bool gravity = true;
    float linearDamping = 0;          ///< Factor lost per second.
    float angularDamping = 0;         ///< Factor lost per second.
    float maxSpeed = 0;               ///< Metres per second; 0 for no limit.
    float maxAngularSpeed = 0;        ///< Radians per second; 0 for no limit.
    float maxDepenetrationSpeed = 0;  ///< Metres per second; 0 for no limit.

    bool operator==(const BodySettings&) const = default;
};

/// A rigid body as the simulation sees it. Only a dynamic one is in the dynamics world; a kinematic one is
/// there through the obstacles of its volumes, and keeps `rigid` just for joints to hold on to.
class Body {
public:
    /// A child of the body's shape. `offset` and `radius` give the largest ball inside it, in its volume's frame.
    struct Part {
        Volume* volume;
        btVector3 offset;
        float radius;  ///< Metres.
    };

    Body(RigidBody& owner, const btTransform& pose);

    bool IsAwake() const { return !settings.kinematic && rigid.isActive(); }
    void Wake();
    /// Gathers the solid volumes into one shape and works out the centre of mass and the inertia.
    void Reshape();
    void ApplySettings(const btVector3& gravity);
    void SetPose(const btTransform& newPose);
    void LimitVelocity();
    /// Without it, balls and pens would roll for ever.
    void ResistRolling(float seconds);
    bool IsJoinedTo(const Body* other) const;

    RigidBody& owner;
    BodySettings settings;
    btTransform pose;                                    ///< Of the scene object.
    btTransform massFrame = btTransform::getIdentity();  ///< Centre of mass and principal axes, relative to `pose`.
    btRigidBody rigid;
    std::vector<Volume*> volumes;
    std::vector<Part> parts;  ///< In the order of the shape's children; valid unless `stale`.
    std::vector<Link*> links;
    float innerRadius = 0;  ///< Of the thinnest solid volume.
    bool stale = false;
    bool moved = false;
    bool touching = false;
    bool inWorld = false;

    /// A kinematic body's pose before the moves since the last step, and the velocities they amounted to.
    std::optional<btTransform> carriedFrom;
    btVector3 carriedVelocity{0, 0, 0};
    btVector3 carriedAngularVelocity{0, 0, 0};

private:
    void Combine();
    void AddEndBalls(Volume& volume, const Pill& pill);

    btEmptyShape noShape;
    std::unique_ptr<btCompoundShape> compound;
    std::list<btSphereShape> endBalls;
    btVector3 unitInertia{1, 1, 1};
};

/// The simulation takes shapes by mutable pointer although it only reads them.
inline btCollisionShape* ShapeOf(const Volume& volume) {
    return const_cast<btCollisionShape*>(&volume.geometry->Shape());
}

}  // namespace engine::bullet
