#pragma once

#include <filesystem>

namespace engine {

/// Where one user's files live: `Service<Profile>()`. The folders are created when something is written.
struct Profile {
    /// The XDG folders of the user who runs the program.
    static Profile Default();
    /// Everything below one folder.
    static Profile In(const std::filesystem::path& folder);

    std::filesystem::path config;  ///< Preferences and credentials.
    std::filesystem::path data;    ///< The log, and whatever else should be kept.
    std::filesystem::path cache;   ///< Bundles and temporary files.
    /// Where files made for the user to open go: the desktop, or the documents folder where there is no desktop.
    std::filesystem::path desktop;
};

}  // namespace engine
