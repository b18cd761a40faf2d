/*
 * Both functions know a solid only by sampling its field: differences between samples give a
 * direction, and repeated steps find a point of contact.
 */
#include "tools/model/sculpt/Field.h"

namespace tools {

Vec3 NormalAt(const Field& field, Vec3 point, float reach) {
    Vec3 slope;
    for (int axis = 0; axis < 3; ++axis) {
        Vec3 step;
        step[axis] = reach;
        slope[axis] = (field(point + step) - field(point - step)) / reach;
    }
    // Where opposite samples cancel out, as at the centre of a ball, there is nothing to
    // normalise, so up is returned.
    return slope.Length() > 1e-4f ? slope.Normalized() : Vec3(0, 1, 0);
}

Vec3 Hit(const Field& field, Vec3 from, Vec3 direction) {
    Vec3 closest = from;
    float least = field(from);
    for (int step = 0; step < 80 && least > 2e-5f; ++step) {
        const float distance = field(from);
        if (std::abs(distance) < least) {
            least = std::abs(distance);
            closest = from;
        }
        // Distances are approximate, so a step covers only part of one, 0.08 for 0.1, to avoid
        // jumping through the surface.
        from += direction * (distance * 0.8f);
    }
    return closest;
}

}  // namespace tools
