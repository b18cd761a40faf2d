/*
 * Declares the call that registers the developer tools' component types.
 */
#pragma once

#include "engine/scene/Registry.h"

namespace Orvane {

void RegisterDevtools(engine::Registry& types);

}  // namespace Orvane
