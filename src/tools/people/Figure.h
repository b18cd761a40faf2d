#pragma once

#include "tools/people/Skeleton.h"

namespace tools {

/// The solids of one build. They are the same on both sides and take points with x >= 0.
struct Figure {
    explicit Figure(const Skeleton& skeleton)
        : feminine(skeleton.build == Build::Feminine),
          shoulder(skeleton["RightArm"].position),
          along(skeleton["RightArm"].Axis()),
          wrist(skeleton["RightHand"].position),
          toHand(skeleton["RightHand"].rotation.Inverse()) {}

    float Trunk(Vec3 p) const;
    float Arm(Vec3 p) const;
    float ArmAndHand(Vec3 p) const;
    float DownArm(Vec3 p) const { return Dot(p - shoulder, along); }

    /// `ease` is the room between cloth and skin.
    float Garment(Vec3 p, float ease, float sleeve, float hem) const;
    float Trousers(Vec3 p) const;

    bool feminine;
    Vec3 shoulder, along, wrist;
    Quat toHand;
};

/// The right hand with a stub of wrist, in the hand's space.
float HandSolid(Vec3 p);

}  // namespace tools
