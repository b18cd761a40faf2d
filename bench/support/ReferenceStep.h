#pragma once

#include <vector>

#include "engine/core/math/Vector.h"

namespace bench {

/// The yardstick of the figures: CPU seconds of one bare Bullet step of 1,000 awake boxes. Measured once per run.
double ReferenceStepSeconds();

/// The reference scene: cubes of 1 kg standing on a floor whose top is at height 0.
inline constexpr float referenceBoxSize = 0.5f;
inline constexpr engine::Vec3 referenceFloorSize{100, 1, 100};
/// Steps that pass before timing starts, so that every contact exists.
inline constexpr int referenceWarmUpSteps = 30;
std::vector<engine::Vec3> ReferenceBoxPositions();

}  // namespace bench
