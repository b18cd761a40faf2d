/*
 * Turns the limits, springs and dampers of a joint's six freedoms into rows for Bullet's
 * constraint solver. Bullet asks getInfo1 for the number of rows, then getInfo2 measures the joint
 * through Axes and fills them, with DriveRow supplying the springs and dampers. Both must agree on
 * the rows, as the first sizes the storage that the second writes to. The forces found by the
 * solver arrive in feedback, and AddUpLoad sums them until ResetLoad.
 */
#include "engine/physics/bullet/Link.h"

#include <algorithm>
#include <cmath>

namespace engine::bullet {
namespace {

/// The share of an error that is undone in one step.
constexpr float correction = 0.4f;
/// Joints start each step cold, so they need more rounds than contacts do.
constexpr int solverRounds = 40;

bool IsLocked(const Freedom& freedom) {
    return freedom.low == freedom.high;
}

// A locked axis cannot move, so its spring and damper are ignored. DriveRow divides by a sum of
// the two and relies on one being positive.
bool IsDriven(const Freedom& freedom) {
    return !IsLocked(freedom) && (freedom.spring > 0 || freedom.damper > 0);
}

/// Angle `2 atan2(pointer . towards, 1 + pointer . rest)` and the axis along which turning changes it.
std::pair<float, btVector3> Swing(const btVector3& pointer, const btVector3& rest, const btVector3& towards) {
    // For a pointer turned by t, across is sin t and along is 1 + cos t, whose ratio is tan(t /
    // 2). At 90 degrees both are 1, atan2 gives 45 and doubling gives 90. The floor of 1e-4 keeps
    // the gradient finite when the pointer is opposite to rest and both are 0.
    const float across = pointer.dot(towards);
    const float along = 1 + pointer.dot(rest);
    const btVector3 gradient = (towards * along - rest * across) * 2 / std::max(along * along + across * across, 1e-4f);
    return {2 * std::atan2(across, along), pointer.cross(gradient)};
}

}  // namespace

Link::Link(Joint& owner, Body* base, Body& body, btRigidBody& ground)
    : btTypedConstraint(D6_CONSTRAINT_TYPE, base ? base->rigid : ground, body.rigid),
      owner(owner),
      base(base),
      body(body) {
    // The solver reports its forces only to a constraint that has a feedback object.
    setJointFeedback(&feedback);
    ResetLoad();
    setOverrideNumSolverIterations(solverRounds);
}

float Link::Measure(int axis) const {
    return Axes()[axis].value;
}

void Link::WakeBodies() {
    body.Wake();
    if (base) base->Wake();
}

void Link::ResetLoad() {
    // The feedback is cleared too: a sleeping joint is not solved, and AddUpLoad would add its
    // last force again.
    impulse = angularImpulse = feedback.m_appliedForceBodyB = feedback.m_appliedTorqueBodyB = {0, 0, 0};
}

void Link::AddUpLoad(float seconds) {
    impulse += feedback.m_appliedForceBodyB * seconds;
    angularImpulse += feedback.m_appliedTorqueBodyB * seconds;
}

std::array<Link::Axis, 6> Link::Axes() const {
    const btTransform from = base ? base->pose * inBase : inBase;
    const btTransform to = body.pose * inBody;
    // Both arms reach to the body's end of the joint, even when the ends have drifted apart. This
    // keeps the two impulses on one line and accounts for the axes turning with the base.
    const btVector3 baseArm = to.getOrigin() - m_rbA.getCenterOfMassPosition();
    const btVector3 bodyArm = to.getOrigin() - m_rbB.getCenterOfMassPosition();
    const auto shift = [&](const btVector3& along) {
        return Axis{along.dot(to.getOrigin() - from.getOrigin()), along, baseArm.cross(along), bodyArm.cross(along)};
    };
    const auto turn = [](const std::pair<float, btVector3>& angle) {
        return Axis{angle.first, {0, 0, 0}, angle.second, angle.second};
    };

    const btVector3 x = from.getBasis().getColumn(0);
    const btVector3 y = from.getBasis().getColumn(1);
    const btVector3 z = from.getBasis().getColumn(2);
    const btVector3 pointer = to.getBasis().getColumn(0);
    const btQuaternion relative = from.inverseTimes(to).getRotation();
    // Read nearest to the middle of the range, so that a range may reach past half a turn.
    const Freedom& range = freedoms[3];
    // For a range of 90 to 270 degrees the middle is 180, and a reading of -170 becomes 180 +
    // remainder(-350, 360) = 190. With an infinite end the middle is 0.
    const float middle = std::isfinite(range.high - range.low) ? (range.low + range.high) / 2 : 0;
    const float twist = middle + std::remainder(2 * std::atan2(relative.x(), relative.w()) - middle, SIMD_2_PI);
    // A positive turn about y carries x towards -z, hence the sign in the first swing. Without
    // swing the twist axis is x itself; the floor of 0.01 guards the pose in which pointer and x
    // are opposite.
    return {shift(x),
            shift(y),
            shift(z),
            turn({twist, (x + pointer) / std::max(1 + x.dot(pointer), 0.01f)}),
            turn(Swing(pointer, x, -z)),
            turn(Swing(pointer, x, y))};
}

/// A weak spring is applied as the force it has now. A stiff one would blow up that way, and is solved
/// as a soft constraint, which in turn diverges for weak ones.
Link::Row Link::DriveRow(const Axis& axis, const Freedom& freedom, float step) const {
    // The speed along the axis that one unit of impulse yields.
    const float mobility = axis.linear.length2() * (m_rbA.getInvMass() + m_rbB.getInvMass()) +
                           axis.baseAngular.dot(m_rbA.getInvInertiaTensorWorld() * axis.baseAngular) +
                           axis.bodyAngular.dot(m_rbB.getInvInertiaTensorWorld() * axis.bodyAngular);
    // The spring is judged at the end of the step, which makes the force resistance * (creep -
    // speed). With spring 100, damper 10, step 0.02 and value 0.06, resistance is 12 and creep is
    // -0.5.
    const float resistance = freedom.damper + freedom.spring * step;
    const float creep = -freedom.spring * axis.value / resistance;
    const float most = freedom.maxForce * step;
    // Each round feeds the impulse back times the softness, which settles only while that is below
    // 1. Past 1.2 it is below 0.84.
    if (const float stiffness = step * resistance * mobility; stiffness > 1.2f)
        return {creep, -most, most, 1 / stiffness};

    const float speed = axis.linear.dot(m_rbB.getLinearVelocity() - m_rbA.getLinearVelocity()) +
                        axis.bodyAngular.dot(m_rbB.getAngularVelocity()) -
                        axis.baseAngular.dot(m_rbA.getAngularVelocity());
    // The same law, with the speed from before the solve. From rest, the numbers above give -0.5 *
    // 12 * 0.02 = -0.12, and equal bounds make the solver apply just that.
    const float push = std::clamp((creep - speed) * resistance * step, -most, most);
    return {0, push, push};
}

void Link::getInfo1(btConstraintInfo1* info) {
    info->nub = 0;
    info->m_numConstraintRows = 0;
    for (const Freedom& freedom : freedoms) {
        // One finite end with a spring takes two rows; a free axis without a drive takes none.
        const int limits = IsLocked(freedom) ? 1 : std::isfinite(freedom.low) + std::isfinite(freedom.high);
        info->m_numConstraintRows += limits + IsDriven(freedom);
    }
}

void Link::getInfo2(btConstraintInfo2* info) {
    int offset = 0;
    const auto add = [&](const Axis& axis, const Row& row) {
        for (int i = 0; i < 3; ++i) {
            // The base's terms are negated, so a row's speed is the body's motion minus the
            // base's, as in DriveRow.
            info->m_J1linearAxis[offset + i] = -axis.linear[i];
            info->m_J1angularAxis[offset + i] = -axis.baseAngular[i];
            info->m_J2linearAxis[offset + i] = axis.linear[i];
            info->m_J2angularAxis[offset + i] = axis.bodyAngular[i];
        }
        info->m_constraintError[offset] = row.velocity;
        info->m_lowerLimit[offset] = row.minImpulse;
        info->m_upperLimit[offset] = row.maxImpulse;
        info->cfm[offset] = row.softness;
        offset += info->rowskip;
    };

    const auto axes = Axes();
    for (std::size_t i = 0; i < axes.size(); ++i) {
        const Freedom& freedom = freedoms[i];
        const Axis& axis = axes[i];
        // The speed that would reach the end within this step. A locked axis 0.01 m off at 60
        // steps per second needs 0.6 m/s; the row asks for 40 percent of it, 0.24 m/s, and so
        // undoes 0.004 m.
        const float toLow = (freedom.low - axis.value) * info->fps;
        const float toHigh = (freedom.high - axis.value) * info->fps;
        if (IsLocked(freedom)) {
            add(axis, {toLow * correction, -SIMD_INFINITY, SIMD_INFINITY});
            continue;
        }
        if (IsDriven(freedom)) add(axis, DriveRow(axis, freedom, 1 / info->fps));
        // A limit acts before it is reached, by allowing just the speed that arrives at it.
        if (std::isfinite(toLow)) add(axis, {toLow > 0 ? toLow * correction : toLow, 0, SIMD_INFINITY});
        if (std::isfinite(toHigh)) add(axis, {toHigh < 0 ? toHigh * correction : toHigh, -SIMD_INFINITY, 0});
    }
}

}  // namespace engine::bullet
