/*
 * Declares the single call that registers the social components.
 */
#pragma once

#include "engine/scene/Registry.h"

namespace Orvane {

void RegisterSocial(engine::Registry& types);

}  // namespace Orvane
