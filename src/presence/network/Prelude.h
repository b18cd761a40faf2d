#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace XR {
using namespace engine;
}
