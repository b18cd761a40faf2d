/*
 * Declares the one call that registers the sync module's component types.
 */
#pragma once

#include "engine/scene/Registry.h"

namespace Orvane {

void RegisterSync(engine::Registry& types);

}  // namespace Orvane
