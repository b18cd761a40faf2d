/*
 * Declares the call that registers the components of edit mode.
 */
#pragma once

#include "engine/scene/Registry.h"

namespace Quendral::Orvane {

void RegisterEditMode(engine::Registry& registry);

}  // namespace Quendral::Orvane
