/*
 * Works out the folders for a user's files, either from the XDG variables and HOME or all below
 * one given folder. The desktop folder takes a longer search through the desktop's own
 * configuration and the usual names. Nothing is created here; the paths are only put together.
 */
#include "engine/core/storage/Profile.h"

#include <cstdlib>
#include <fstream>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Error.h"

namespace engine {
namespace {

// Only an absolute value counts; an empty or relative one is passed over in favour of HOME. With
// HOME=/home/u and ".cache" the result is /home/u/.cache/orvane, while XDG_CACHE_HOME=/var/c gives
// /var/c/orvane.
std::filesystem::path XdgFolder(const char* variable, const char* belowHome) {
    if (const char* set = std::getenv(variable); set && *set == '/') return std::filesystem::path(set) / "orvane";
    const char* home = std::getenv("HOME");
    if (!home) throw Error("Neither {} nor HOME is set; name a profile folder with --profile", variable);
    return std::filesystem::path(home) / belowHome / "orvane";
}

/// The user's folder of that kind, as the desktop's "user-dirs.dirs" names it, if it exists.
std::optional<std::filesystem::path> UserFolder(std::string_view kind, const std::filesystem::path& home,
                                                const std::filesystem::path& config) {
    std::ifstream dirs(config / "user-dirs.dirs");
    const std::string key = fmt::format("XDG_{}_DIR=", kind);
    // If the file is missing, the stream has already failed, the loop never runs and the result is
    // nothing.
    for (std::string line; std::getline(dirs, line);) {
        if (!line.starts_with(key)) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // 5 is the length of "$HOME": with the home /home/u, "$HOME/Desk" becomes "/home/u/Desk".
        if (value.starts_with("$HOME")) value = home.string() + value.substr(5);
        // A folder that is the home itself means the desktop has none of that kind.
        if (value.empty() || std::filesystem::path(value) == home) return std::nullopt;
        if (std::filesystem::is_directory(value)) return std::filesystem::path(value);
    }
    return std::nullopt;
}

// Tries the configured desktop, then ~/Desktop, the configured documents folder, ~/Documents and
// at last the home itself. A configured folder thus goes before the usual name of its kind, and
// any desktop before any documents folder.
std::filesystem::path DesktopFolder() {
    const char* home = std::getenv("HOME");
    if (!home) return std::filesystem::current_path();
    std::filesystem::path homePath(home);
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // This is the shared configuration folder, without "orvane" below it, because "user-dirs.dirs"
    // belongs to the whole desktop.
    const auto config = configHome && *configHome == '/' ? std::filesystem::path(configHome) : homePath / ".config";
    if (auto folder = UserFolder("DESKTOP", homePath, config)) return *folder;
    if (std::filesystem::is_directory(homePath / "Desktop")) return homePath / "Desktop";
    if (auto folder = UserFolder("DOCUMENTS", homePath, config)) return *folder;
    if (std::filesystem::is_directory(homePath / "Documents")) return homePath / "Documents";
    return homePath;
}

}  // namespace

Profile Profile::Default() {
    // The members are evaluated from left to right, so without HOME the first XDG folder that is
    // not set throws before `DesktopFolder` is reached.
    return {XdgFolder("XDG_CONFIG_HOME", ".config"), XdgFolder("XDG_DATA_HOME", ".local/share"),
            XdgFolder("XDG_CACHE_HOME", ".cache"), DesktopFolder()};
}

Profile Profile::In(const std::filesystem::path& folder) {
    // Made absolute once, so that a later change of the working directory does not move the
    // profile.
    const auto root = std::filesystem::absolute(folder);
    return {root, root, root / "cache", root / "desktop"};
}

}  // namespace engine
