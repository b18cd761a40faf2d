/*
 * Tests whether a world point is near a surface, in the space of an object that defaults to the
 * component's owner.
 */
#include "engine/physics/BlockingSurface.h"

namespace engine {

void BlockingSurface::Describe(Type<BlockingSurface>& type) {
    type.Field("referential", &BlockingSurface::referential);
    type.Field("positiveProximityThresholds", &BlockingSurface::positiveProximityThresholds);
    type.Field("negativeProximityThresholds", &BlockingSurface::negativeProximityThresholds);
    type.Field("maxDepth", &BlockingSurface::maxDepth);
}

bool BlockingSurface::IsNear(Vec3 point) const {
    const Vec3 local = referential->InverseTransformPoint(point);
    for (int axis = 0; axis < 3; ++axis) {
        // Zero falls to the negative side, whose bound is inclusive. With the default z
        // thresholds, -0.001 and 0.199 are within, but 0.2 is not.
        const bool within = local[axis] > 0 ? local[axis] < positiveProximityThresholds[axis]
                                            : local[axis] >= negativeProximityThresholds[axis];
        if (!within) return false;
    }
    return true;
}

void BlockingSurface::OnCreate() {
    // A referential that was already set is kept.
    if (!referential) referential = Owner();
}

}  // namespace engine
