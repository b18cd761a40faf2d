#pragma once

#include <string>
#include <vector>

#include "engine/core/math/Quat.h"

namespace engine {

/// The keys of one property of one object.
struct Track {
    enum class Property { Position, Rotation, Scale, BlendShape };
    enum class Interpolation { Linear, Step, Cubic };

    /// Holds the first and last key outside their times.
    Vec4 Sample(float time) const;

    /// "" for the animated object itself, else the name of a descendant or a path of children ("Arm/Hand").
    std::string target;
    Property property = Property::Position;
    std::string blendShape;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;  ///< Seconds, never falling; at least one.
    /// One a key: xyz, a quaternion, or a weight in x. Cubic keys have three: slope in, value, slope out.
    std::vector<Vec4> values;
};

constexpr Vec4 ToVec4(Vec3 v) {
    return {v.x, v.y, v.z, 0};
}
constexpr Vec4 ToVec4(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
constexpr Quat ToQuat(Vec4 v) {
    return {v.x, v.y, v.z, v.w};
}

}  // namespace engine
