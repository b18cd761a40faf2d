/*
 * Declares the one call that registers the rooms' component types.
 */
#pragma once

#include "engine/scene/Registry.h"

namespace Orvane {

void RegisterRooms(engine::Registry& types);

}  // namespace Orvane
