/*
 * Declares the single entry point that registers the workspace's types.
 */
#pragma once

#include "engine/scene/Registry.h"

namespace Orvane {

void RegisterWorkspace(engine::Registry& registry);

}  // namespace Orvane
