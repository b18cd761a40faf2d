#pragma once

#include "support/interaction/Interacting.h"
#include "support/scene/TestEngine.h"

namespace support {

/// The engine's floors, interaction, the state machines, the content kit, the training floor and the electrical
/// workshop.
void RegisterWorkshop(engine::Registry& registry);

/// A line of nodes as scene text: a feeding node "<name>0" with `phase`, then "<name>1" ... "<name>n", each fed from
/// the one before by a conductor of `ohms` (with the calculation off).
std::string NodeChain(std::string_view name, std::string_view phase, int count, float ohms = 0.001f);

}  // namespace support

namespace support {

/// A small installation as scene text. Feeding points "L1", "L2", "L3", "N" and "PE"; the nodes "L1 A", "L2 A" and
/// "L3 A" lie 0.2 ohm from theirs, "N A" and "PE A" 0.3 ohm. An RCD ("RCD", lever "RCD lever", lever up opens it)
/// feeds "L1 B" and "N B" from "L1 A" and "N A". "Earth" is the earthed electrode beneath the house connection.
std::string SmallInstallation();

}  // namespace support
