/*
 * Declares the one function that enters the screen-sharing types in a registry.
 */
#pragma once

#include "engine/scene/Registry.h"

namespace Orvane {

void RegisterScreenSharing(engine::Registry& types);

}  // namespace Orvane
