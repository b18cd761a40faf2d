#include "engine/core/storage/Profile.h"

#include <cstdlib>

#include "engine/core/Error.h"

namespace engine {
namespace {

std::filesystem::path XdgFolder(const char* variable, const char* belowHome) {
    if (const char* set = std::getenv(variable); set && *set == '/') return std::filesystem::path(set) / "orvane";
    const char* home = std::getenv("HOME");
    if (!home) throw Error("Neither {} nor HOME is set; name a profile folder with --profile", variable);
    return std::filesystem::path(home) / belowHome / "orvane";
}

}  // namespace

Profile Profile::Default() {
    return {XdgFolder("XDG_CONFIG_HOME", ".config"), XdgFolder("XDG_DATA_HOME", ".local/share"),
            XdgFolder("XDG_CACHE_HOME", ".cache")};
}

Profile Profile::In(const std::filesystem::path& folder) {
    const auto root = std::filesystem::absolute(folder);
    return {root, root, root / "cache"};
}

}  // namespace engine
