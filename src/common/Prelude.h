#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace Orvane {
using namespace engine;
}

// In here, "Orvane::" means this namespace; the one above is "::Orvane::".
namespace Quendral::Orvane {
using namespace engine;
}
