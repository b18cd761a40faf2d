#pragma once

#include "engine/scene/Registry.h"

namespace Electrical {

/// The circuit model, the instruments and the shell of the electrical workshop.
void RegisterElectrical(engine::Registry& types);

}  // namespace Electrical
