/*
 * Declares the one call that registers the SDK's types.
 */
#pragma once

#include "engine/scene/Registry.h"

namespace Orvane {

void RegisterSdk(engine::Registry& types);

}  // namespace Orvane
