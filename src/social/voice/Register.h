/*
 * Declares the single function that registers the voice component types.
 */
#pragma once

#include "engine/scene/Registry.h"

namespace Orvane {

void RegisterVoice(engine::Registry& types);

}  // namespace Orvane
