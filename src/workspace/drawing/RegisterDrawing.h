#pragma once

#include "engine/scene/Registry.h"

namespace Quendral::Orvane {

void RegisterDrawing(engine::Registry& registry);

}  // namespace Quendral::Orvane
