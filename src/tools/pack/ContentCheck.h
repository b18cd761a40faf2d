#pragma once

#include <string>
#include <vector>

namespace tools {

struct ContentReport {
    std::vector<std::string> faults;
    std::vector<std::string> unusedTypes;  ///< Registered component types that no scene or template names.
};

/// Loads every file of the current engine's content and builds every scene and template, without running anything.
/// A template on its own may lack what its users fill in, unless a field names it for making objects at run time.
ContentReport CheckContent();

}  // namespace tools
