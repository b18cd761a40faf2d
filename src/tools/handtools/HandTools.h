#pragma once

#include "tools/model/Generator.h"

namespace tools {

/// The electrician's hand tools of the wiring bench at true scale, one file for each part that moves on its own: a
/// screwdriver, a cordless drill with its chuck, cable cutters, stripping and crimping pliers with their handles and
/// jaws. They lie along +z with the working end forward and +y up, but for the screwdriver, which lies along +x; each
/// part turns about its own origin. Beside them the parts of a wire end of 1.5 mm2 in its four states (cut, stripped,
/// with a ferrule, crimped), standing along +y with the tip down: the jackets carry one material for the wire's
/// colour to replace, the copper and the ferrules their own.
Jobs HandToolJobs(const std::filesystem::path& folder);

}  // namespace tools
