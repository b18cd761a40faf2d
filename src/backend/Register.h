#pragma once

#include "common/Prelude.h"

namespace Orvane {

void RegisterBackend(Registry& registry);

}  // namespace Orvane
