/*
 * Declares the call that enters the training types into a registry.
 */
#pragma once

#include "engine/scene/Registry.h"

namespace Orvane {

void RegisterTraining(engine::Registry& types);

}  // namespace Orvane
