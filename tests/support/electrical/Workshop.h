#pragma once

#include "support/interaction/Interacting.h"
#include "support/scene/TestEngine.h"

namespace support {

/// The engine's floors, interaction, the state machines, the content kit and the electrical workshop.
void RegisterWorkshop(engine::Registry& registry);

/// A line of nodes as scene text: a feeding node "<name>0" with `phase`, then "<name>1" ... "<name>n", each fed from
/// the one before by a conductor of `ohms` (with the calculation off).
std::string NodeChain(std::string_view name, std::string_view phase, int count, float ohms = 0.001f);

}  // namespace support
