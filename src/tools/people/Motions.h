#pragma once

#include "tools/people/Clip.h"

namespace tools {

/// By name: standing, waving, jumping, falling, and walking, running and crouching in four directions, all on the
/// spot. Every gait starts on the same foot, so that any two blend.
std::map<std::string, Clip> BodyClips();

}  // namespace tools
