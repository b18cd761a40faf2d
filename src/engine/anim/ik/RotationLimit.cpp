/*
 * Brings a bone's local rotation back into a range measured from its rest rotation. Apply
 * expresses the current rotation relative to rest, passes it to the subclass's Limited and writes
 * the result back only when it differs. The hinge rebuilds a pure turn about its axis, while the
 * cone and the polygon first swing the axis back inside with SwingTo and then clamp the twist with
 * LimitTwist. Everything inside Limited is in the rest frame, so moving the rest rotation moves
 * the whole range.
 */
#include "engine/anim/ik/RotationLimit.h"

#include "engine/anim/ik/Limb.h"

namespace engine {

void RotationLimit::Describe(Type<RotationLimit>& type) {
    type.Field("axis", &RotationLimit::axis);
    type.Field("defaultLocalRotation", &RotationLimit::defaultLocalRotation);
    type.Field("hasDefaultLocalRotation", &RotationLimit::hasDefaultLocalRotation);
    type.Operation("Apply", &RotationLimit::Apply);
}

void RotationLimit::OnCreate() {
    // A rest rotation that is already set is kept; otherwise the pose at creation becomes the
    // rest.
    if (!hasDefaultLocalRotation) SetDefaultLocalRotation();
}

void RotationLimit::SetDefaultLocalRotation() {
    defaultLocalRotation = Owner().LocalRotation();
    hasDefaultLocalRotation = true;
}

bool RotationLimit::Apply() {
    if (!hasDefaultLocalRotation) SetDefaultLocalRotation();
    // With the rest on the left, local = rest * relative. The write below multiplies on the same
    // side, so the order must match in both places.
    const Quat relative = defaultLocalRotation.Inverse() * Owner().LocalRotation();
    const Quat limited = Limited(relative).Normalized();
    // A quaternion and its negative are the same rotation, and Limited may return either sign.
    // Without the second test a bone within range could be rewritten and reported as limited.
    if (Approximately(limited, relative) ||
        Approximately(limited, Quat{-relative.x, -relative.y, -relative.z, -relative.w}))
        return false;
    Owner().SetLocalRotation(defaultLocalRotation * limited);
    return true;
}

Quat RotationLimit::LimitTwist(Quat rotation, float limit) const {
    if (limit >= 180) return rotation;
    const Vec3 main = axis.Normalized();
    const Quat twist = ik::Twist(rotation, main);
    // Here rotation = swing * twist. The twist leaves the axis where it is, so clamping it below
    // does not change where the axis points.
    const Quat swing = rotation * twist.Inverse();
    float degrees;
    Vec3 around;
    twist.ToAngleAxis(degrees, around);
    // Brings the angle to -180..180 and then signs it by `main`: 350 degrees becomes -10, and 30
    // degrees about the opposite axis becomes -30, which a limit of 20 clamps to -20.
    if (degrees > 180) degrees -= 360;
    if (Dot(around, main) < 0) degrees = -degrees;
    return swing * Quat::AngleAxis(Clamp(degrees, -limit, limit), main);
}

Quat RotationLimit::SwingTo(Quat rotation, Vec3 direction) const {
    return Quat::FromTo(rotation * axis.Normalized(), direction) * rotation;
}

void RotationLimitHinge::Describe(Type<RotationLimitHinge>& type) {
    type.Base<RotationLimit>();
    type.Field("min", &RotationLimitHinge::min);
    type.Field("max", &RotationLimitHinge::max);
    type.Field("useLimits", &RotationLimitHinge::useLimits);
    type.Field("zeroAxisDisplayOffset", &RotationLimitHinge::zeroAxisDisplayOffset);
}

Quat RotationLimitHinge::Limited(Quat rotation) const {
    const Vec3 main = axis.Normalized();
    // Whatever turns off the hinge's axis is dropped first.
    const Quat onAxis = Quat::FromTo(rotation * main, main) * rotation;
    // Without limits the angle is free, but the bone still turns only about its axis.
    if (!useLimits) return onAxis;
    float degrees;
    Vec3 around;
    onAxis.ToAngleAxis(degrees, around);
    if (degrees > 180) degrees -= 360;
    if (Dot(around, main) < 0) degrees = -degrees;
    return Quat::AngleAxis(Clamp(degrees, min, max), main);
}

void RotationLimitSpline::Describe(Type<RotationLimitSpline>& type) {
    type.Base<RotationLimit>();
    type.Field("spline", &RotationLimitSpline::spline);
    type.Field("twistLimit", &RotationLimitSpline::twistLimit);
}

Quat RotationLimitSpline::Limited(Quat rotation) const {
    const Vec3 main = axis.Normalized();
    const Vec3 direction = rotation * main;
    const Vec3 x = Perpendicular(main).Normalized(), y = Cross(main, x);
    const Vec3 across = ProjectOnPlane(direction, main);
    // atan2 gives -180..180, while the curve is read over 0..360, so -90 is looked up at 270. A
    // direction on the axis has no bearing, and 0 stands in.
    const float round =
        across.LengthSquared() < 1e-10f ? 0 : Repeat(Degrees(std::atan2(Dot(across, y), Dot(across, x))), 360);
    const float opening = std::max(0.f, spline.Evaluate(round));
    Quat swung = rotation;
    // Only the tilt shrinks and the bearing stays: with an opening of 45, a direction tilted by 70
    // comes back to 45 on the same side. If the direction is exactly opposite the axis there is no
    // side, so x is taken.
    if (Angle(main, direction) > opening) {
        const Vec3 side = across.LengthSquared() < 1e-10f ? x : across.Normalized();
        swung = SwingTo(rotation, Quat::AngleAxis(opening, Cross(main, side).Normalized()) * main);
    }
    return LimitTwist(swung, twistLimit);
}

void RotationLimitPolygonal::Describe(Type<RotationLimitPolygonal>& type) {
    type.Base<RotationLimit>();
    type.Field("points", &RotationLimitPolygonal::points);
    type.Field("twistLimit", &RotationLimitPolygonal::twistLimit);
}

bool RotationLimitPolygonal::Reaches(Vec3 direction) const {
    // Fewer than three points enclose nothing and mean no bound. Limited relies on this too, as
    // its edge search then never runs on an empty list.
    if (points.size() < 3) return true;
    const Vec3 main = axis.Normalized();
    // Each pair of neighbouring points spans a cone with the axis; the polygon is their union.
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec3 p = points[i].Normalized(), q = points[(i + 1) % points.size()].Normalized();
        // Flips the three plane tests together, so the points may run round the axis either way.
        const float sense = Dot(Cross(p, q), main) >= 0 ? 1 : -1;
        if (Dot(Cross(main, p), direction) * sense >= 0 && Dot(Cross(p, q), direction) * sense >= 0 &&
            Dot(Cross(q, main), direction) * sense >= 0)
            return true;
    }
    return false;
}

Quat RotationLimitPolygonal::Limited(Quat rotation) const {
    const Vec3 direction = (rotation * axis.Normalized()).Normalized();
    if (Reaches(direction)) return LimitTwist(rotation, twistLimit);
    // The nearest direction on the polygon's edges.
    Vec3 best = direction;
    // Below any dot product of unit vectors, so the first edge is taken as a start.
    float bestDot = -2;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec3 p = points[i].Normalized(), q = points[(i + 1) % points.size()].Normalized();
        const Vec3 normal = Cross(p, q).Normalized();
        // The nearest point on the whole great circle through p and q, which may lie beyond the
        // edge itself.
        Vec3 onArc = ProjectOnPlane(direction, normal).Normalized();
        // Outside the arc between p and q the nearer end counts.
        if (Dot(Cross(p, onArc), normal) < 0 || Dot(Cross(onArc, q), normal) < 0)
            onArc = Dot(direction, p) > Dot(direction, q) ? p : q;
        if (Dot(onArc, direction) > bestDot) {
            bestDot = Dot(onArc, direction);
            best = onArc;
        }
    }
    return LimitTwist(SwingTo(rotation, best), twistLimit);
}

}  // namespace engine
