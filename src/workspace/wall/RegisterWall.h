/*
 * Declares the function that registers the media wall's component types.
 */
#pragma once

#include "engine/scene/Registry.h"

namespace Quendral::Orvane {

void RegisterWall(engine::Registry& registry);

}  // namespace Quendral::Orvane
