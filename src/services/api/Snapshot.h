#pragma once

#include <string>
#include <string_view>

namespace services {

/// The text as strict, compact JSON. Throws an `engine::Error` when clients could not read it as a snapshot.
/// Members may be missing and unknown ones pass, so that older and newer clients can save too.
std::string CheckedSnapshot(std::string_view text);

}  // namespace services
