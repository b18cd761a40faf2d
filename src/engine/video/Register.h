/*
 * Declares the function that adds the video types to a registry.
 */
#pragma once

#include "engine/scene/Registry.h"

namespace engine {

void RegisterVideo(Registry& registry);

}  // namespace engine
