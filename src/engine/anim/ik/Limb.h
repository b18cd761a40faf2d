#pragma once

#include "engine/core/math/Curve.h"
#include "engine/scene/SceneObject.h"

namespace engine::ik {

/// Three bones in a row, such as upper arm, forearm and hand, or thigh, calf and foot.
struct Limb {
    Ref<SceneObject> upper, middle, end;

    bool IsSet() const { return upper && middle && end; }
    /// Metres between the joints as they stand now.
    float Length() const;
};

struct Reach {
    Vec3 position;     ///< Metres, in the world.
    float weight = 1;  ///< 0 leaves the limb as it is.
    /// The side to which the middle joint bends, in world space. Along the line to the target it is not used.
    Vec3 pole;
    /// How much longer than at rest the limb may grow, by the distance to the target over its length. Empty: none.
    Curve stretch;
};

/// Turns the upper and middle bones so that the end bone reaches the target, or points at it from as near as the
/// limb allows. The end bone keeps its world rotation.
void Solve(const Limb& limb, const Reach& reach);

/// The part of `rotation` that turns about `axis` (unit length).
Quat Twist(Quat rotation, Vec3 axis);

}  // namespace engine::ik
