#pragma once

#include "tools/model/Generator.h"

namespace tools {

/// Two landscapes all around the viewer, with longitude along x and the zenith in the top row.
Jobs PanoramaJobs(const std::filesystem::path& folder);

}  // namespace tools
