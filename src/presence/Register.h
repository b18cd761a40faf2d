/*
 * Declares the call that registers the presence layer's component types.
 */
#pragma once

#include "engine/scene/Registry.h"

namespace Orvane {

void RegisterPresence(engine::Registry& types);

}  // namespace Orvane
