#pragma once

#include <array>
#include <optional>

#include "engine/physics/RigidBody.h"

namespace engine {

namespace bullet {
struct Freedom;
class Link;
}  // namespace bullet

/// Ties its object's body to `connectedBody`; the two no longer collide. Without one it is tied to where it stands,
/// relative to its parent. While the connected body is inactive or gone, the joint holds nothing.
///
/// Positions and angles count from how the bodies stand at the joint's first physics step, when `anchor` and the axes
/// are read too. The other fields may change at any time. A range is [lowest, highest], in metres or degrees.
class Joint : public Component {
public:
    Joint();
    ~Joint() override;
    static void Describe(Type<Joint>& type);

    Ref<RigidBody> connectedBody;
    /// A greater load, in N or N m, removes the joint and calls `OnJointBreak` on its object.
    float breakForce = infinity, breakTorque = infinity;

protected:
    using Freedoms = std::array<bullet::Freedom, 6>;

    /// Metres along axis 0 to 2, degrees about axis 3 to 5.
    float Measure(int axis) const;

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    /// In the world, with x as the main axis.
    virtual Pose Frame(Vec3 centerOfMass) const { return {centerOfMass}; }
    virtual void Loosen(Freedoms&) const {}

    void OnEnable() override;
    void OnDisable() override;
    void BeforeStep();
    void TakeFrames(const RigidBody& body);
    void BreakIfOverloaded(float seconds);
    void Unlink();

    std::unique_ptr<bullet::Link> link;
    Ref<RigidBody> framesTakenWith;
    Ref<SceneObject> holder;  ///< The parent, where there is no connected body.
    Pose holderPose;
    std::optional<Pose> inBody;
    Pose inBase;
};

class FixedJoint : public Joint {
public:
    static void Describe(Type<FixedJoint>& type) { type.Base<Joint>(); }
};

/// A joint that leaves some motion free.
class MovingJoint : public Joint {
public:
    static void Describe(Type<MovingJoint>& type);

    Vec3 anchor;              ///< In the object's own space...
    Vec3 axis = Vec3::right;  ///< ...as is this.
    /// Pull it back to where it began: N per m and per m/s, or N m per radian and per rad/s.
    float spring = 0, damper = 0;
    float maxSpringForce = infinity;  ///< Newtons.

protected:
    /// No range leaves the axis free.
    bullet::Freedom Allow(const std::optional<Vec2>& range, bool turning) const;
    Pose FrameWith(Vec3 secondAxis) const;

private:
    Pose Frame(Vec3) const override { return FrameWith(Perpendicular(axis)); }
    void Validate() override;
};

class HingeJoint : public MovingJoint {
public:
    static void Describe(Type<HingeJoint>& type);

    /// Degrees about `axis`; in -180..180 without limits.
    float Angle() const { return Measure(3); }

    std::optional<Vec2> limits;

private:
    void Loosen(Freedoms& freedoms) const override;
};

class SliderJoint : public MovingJoint {
public:
    static void Describe(Type<SliderJoint>& type);

    /// Metres along `axis`.
    float Travel() const { return Measure(0); }

    std::optional<Vec2> limits;

private:
    void Loosen(Freedoms& freedoms) const override;
};

/// Its x is `axis`, its y is `secondaryAxis`. An axis is locked until it is given a range; a turning range of 360
/// degrees or more leaves it free.
class SixAxisJoint : public MovingJoint {
public:
    static void Describe(Type<SixAxisJoint>& type);

    Vec3 Travel() const { return {Measure(0), Measure(1), Measure(2)}; }
    Vec3 Angles() const { return {Measure(3), Measure(4), Measure(5)}; }

    Vec3 secondaryAxis = Vec3::up;
    Vec2 moveX, moveY, moveZ;
    Vec2 turnX, turnY, turnZ;

private:
    Pose Frame(Vec3) const override { return FrameWith(secondaryAxis); }
    void Loosen(Freedoms& freedoms) const override;
};

}  // namespace engine
