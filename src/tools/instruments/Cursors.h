#pragma once

#include "tools/model/Generator.h"

namespace tools {

/// The cursor pictures of the workshop's desktop tools: each tool seen from above, its working tip in the top left
/// corner, where the pointer's hot spot is, with a dark rim that shows on light and dark ground alike.
Jobs CursorJobs(const std::filesystem::path& folder);

}  // namespace tools
