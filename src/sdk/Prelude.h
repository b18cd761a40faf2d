#pragma once

#include "engine/scene/Component.h"

namespace Quendral::Orvane {
using namespace engine;

namespace SDK {}
using namespace SDK;
}  // namespace Quendral::Orvane

namespace Orvane {
using namespace Quendral::Orvane;
}
