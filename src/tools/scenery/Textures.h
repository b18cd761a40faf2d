#pragma once

#include "tools/model/Generator.h"
#include "tools/model/sculpt/Field.h"

namespace tools {

/// Evaluates `colour` (sRGB) over the unit square.
Image Painted(int width, int height, const std::function<Vec3(Vec2)>& colour);

/// Tiling surfaces, pictures for the walls and the soft shade under furniture.
Jobs TextureJobs(const std::filesystem::path& folder);

}  // namespace tools
