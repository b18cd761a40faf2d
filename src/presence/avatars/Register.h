#pragma once

#include "engine/scene/Registry.h"

namespace Orvane {

/// The avatar components and assets.
void RegisterAvatars(engine::Registry& types);

}  // namespace Orvane
