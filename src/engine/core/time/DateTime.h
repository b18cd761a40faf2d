#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/time/Clock.h"

namespace engine {

/// In the machine's time zone. Knows yyyy, yy, MM, M, dd, d, HH, H, hh, h, mm, ss, fff and tt (AM or PM); text in
/// single quotes and everything else is copied.
std::string FormatLocalTime(WallTime time, std::string_view pattern);

/// "2026-03-02T14:05:00.000Z"
std::string FormatIsoTime(WallTime time);
/// Takes an optional fraction and zone; without a zone the time is UTC.
std::optional<WallTime> ParseIsoTime(std::string_view text);

}  // namespace engine
