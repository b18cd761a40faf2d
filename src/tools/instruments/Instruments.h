#pragma once

#include "tools/model/Generator.h"

namespace tools {

/// The housings of the measuring bench's instruments and of the board's switchgear, at true scale. Each faces -z
/// and is centred where its scene object stands; keys, lamps, screens and leads are scene objects of their own.
Jobs InstrumentJobs(const std::filesystem::path& folder);

}  // namespace tools
