#pragma once

#include <string>
#include <string_view>

namespace services {

/// The text as strict, compact JSON, with every member kept. Throws an `engine::Error` when clients could not read it
/// as a snapshot: it is read with the clients' own `Orvane::WorkspaceContainer`, which lets missing and unknown members
/// pass, so that older and newer clients can save too.
std::string CheckedSnapshot(std::string_view text);

}  // namespace services
