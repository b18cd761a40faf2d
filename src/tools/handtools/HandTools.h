#pragma once

#include "tools/model/Generator.h"

namespace tools {

/// The electrician's hand tools of the wiring bench at true scale, one file for each part that moves on its own: a
/// screwdriver, a cordless drill with its chuck, cable cutters, stripping and crimping pliers with their handles and
/// jaws. They lie along +z with the working end forward and +y up, but for the screwdriver, which lies along +x; each
/// part turns about its own origin.
Jobs HandToolJobs(const std::filesystem::path& folder);

}  // namespace tools
