#pragma once

#include "tools/model/Generator.h"
#include "tools/model/sculpt/Field.h"

namespace tools {

/// Evaluates `colour` (sRGB) over the unit square.
Image Painted(int width, int height, const std::function<Vec3(Vec2)>& colour);

/// Tiling surfaces, and pictures for the walls.
Jobs TextureJobs(const std::filesystem::path& folder);

}  // namespace tools
