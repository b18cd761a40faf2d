/*
 * Declares the one function that registers the menus' component types.
 */
#pragma once

#include "engine/scene/Registry.h"

namespace Orvane {

void RegisterMenus(engine::Registry& types);

}  // namespace Orvane
