/*
 * Declares the one call that registers the shell's component types.
 */
#pragma once

#include "engine/scene/Registry.h"

namespace Orvane {

void RegisterShell(engine::Registry& types);

}  // namespace Orvane
