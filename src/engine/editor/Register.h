/*
 * Declares the one call that adds the editor's components to a registry.
 */
#pragma once

#include "engine/scene/Registry.h"

namespace engine {

void RegisterEditor(Registry& registry);

}  // namespace engine
