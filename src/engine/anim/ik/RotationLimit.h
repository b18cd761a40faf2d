#pragma once

#include "engine/core/math/Curve.h"
#include "engine/scene/Component.h"

namespace engine {

/// Keeps its bone's local rotation within a range around the rotation it had at rest. An enabled limit applies
/// itself after the animation and the solvers of each frame; a disabled one only when `Apply` is called.
class RotationLimit : public Component {
public:
    static void Describe(Type<RotationLimit>& type);

    /// Turns the bone back into its range. True if it had left it.
    bool Apply();
    /// The current local rotation becomes the rest.
    void SetDefaultLocalRotation();
    /// `rotation` is relative to the rest; the result lies within range.
    virtual Quat Limited(Quat rotation) const = 0;

    Vec3 axis{0, 0, 1};  ///< The main axis, in the rest frame of the bone.
    Quat defaultLocalRotation;
    bool hasDefaultLocalRotation = false;

protected:
    /// Limits the turn about `axis` to `limit` degrees either way.
    Quat LimitTwist(Quat rotation, float limit) const;
    /// Turns the rotation so that it carries `axis` to `direction`, keeping its twist.
    Quat SwingTo(Quat rotation, Vec3 direction) const;

private:
    void OnCreate() override;
    void OnLateFrame() override { Apply(); }
};

/// A hinge: one turn about `axis`, between `min` and `max` degrees.
class RotationLimitHinge : public RotationLimit {
public:
    static void Describe(Type<RotationLimitHinge>& type);

    Quat Limited(Quat rotation) const override;

    float min = -45, max = 90;  ///< Degrees.
    bool useLimits = true;
    float zeroAxisDisplayOffset = 0;  ///< Only where editors draw the range.
};

/// A cone around `axis` whose opening, in degrees, depends on the direction round it (0..360, measured from the
/// bone's rest x axis towards y), with a limit on the twist.
class RotationLimitSpline : public RotationLimit {
public:
    static void Describe(Type<RotationLimitSpline>& type);

    Quat Limited(Quat rotation) const override;

    Curve spline = Curve::Constant(45);
    float twistLimit = 180;  ///< Degrees to either side.
};

/// A reach bounded by a polygon of directions around `axis`, with a limit on the twist. The points are directions in
/// the rest frame, in order round the axis.
class RotationLimitPolygonal : public RotationLimit {
public:
    static void Describe(Type<RotationLimitPolygonal>& type);

    Quat Limited(Quat rotation) const override;
    /// Whether a direction in the rest frame lies within the polygon.
    bool Reaches(Vec3 direction) const;

    std::vector<Vec3> points;
    float twistLimit = 180;  ///< Degrees to either side.
};

}  // namespace engine
