#pragma once

#include "engine/scene/Registry.h"

namespace Orvane {

/// Every floor's components, assets and services, from the bottom up.
engine::Shared<engine::Registry> AllTypes();
void RegisterAllTypes(engine::Registry& registry);

}  // namespace Orvane
