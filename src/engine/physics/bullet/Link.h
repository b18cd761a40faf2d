#pragma once

#include "engine/physics/bullet/Body.h"

namespace engine {
class Joint;
}

namespace engine::bullet {

/// What one of a link's six axes may do, in metres or radians. Equal ends lock it, infinite ends free it.
struct Freedom {
    float low = 0;
    float high = 0;
    float spring = 0;                 ///< Pulls towards 0.
    float damper = 0;                 ///< Newton seconds per metre, or per radian.
    float maxForce = BT_LARGE_FLOAT;  ///< Newtons, or newton metres.

    bool operator==(const Freedom&) const = default;
};

/// The one constraint behind every kind of joint: three shifts, a twist about x and two swings.
class Link final : public btTypedConstraint {
public:
    /// `ground` stands in for a missing `base`.
    Link(Joint& owner, Body* base, Body& body, btRigidBody& ground);

    /// Position along axis 0 to 2, or angle about axis 3 to 5.
    float Measure(int axis) const;
    void WakeBodies();
    void ResetLoad();
    void AddUpLoad(float seconds);

    Joint& owner;
    Body* const base;
    Body& body;
    /// The joint's frame relative to each body's pose; relative to the world without a base.
    btTransform inBase, inBody;
    std::array<Freedom, 6> freedoms;
    /// What the link had to bear during the last step, in N s and N m s.
    btVector3 impulse{0, 0, 0};
    btVector3 angularImpulse{0, 0, 0};

private:
    /// A coordinate and how it changes with the motion of both bodies.
    struct Axis {
        float value;
        btVector3 linear, baseAngular, bodyAngular;
    };
    struct Row {
        float velocity, minImpulse, maxImpulse, softness = 0;
    };

    std::array<Axis, 6> Axes() const;
    Row DriveRow(const Axis& axis, const Freedom& freedom, float step) const;

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

    btJointFeedback feedback{};
};

}  // namespace engine::bullet
