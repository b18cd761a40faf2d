#pragma once

#include "engine/core/Text.h"
#include "engine/scene/Component.h"

namespace ESim {
using namespace engine;
}

namespace Electrical {
using namespace engine;
}
