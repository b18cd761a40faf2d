/*
 * Declares the call that adds the state machine types to a registry.
 */
#pragma once

#include "engine/scene/Registry.h"

namespace engine {

void RegisterFsm(Registry& types);

}  // namespace engine
