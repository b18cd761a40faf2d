#pragma once

#include "tools/model/Generator.h"

namespace tools {

/// House plants without their pots, a tree and a bush. Each grows from the origin.
Jobs PlantJobs(const std::filesystem::path& folder);

}  // namespace tools
