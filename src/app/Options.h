#pragma once

#include <filesystem>
#include <string>
#include <variant>

#include "backend/StartParameters.h"

namespace Orvane {

/// What the command line asks for.
struct Options {
    std::filesystem::path profile;     ///< Empty for the user's own folders.
    std::string scene;                 ///< A file, or a path in the content. Empty for the first built-in scene.
    std::filesystem::path deployment;  ///< Empty for the local services.
    Launch launch;
    bool desktop = false, simulateHeadset = false, offscreen = false;
    bool developer = false;            ///< Offers the developer tools in the main menu.
    std::filesystem::path microphone;  ///< A WAV file that the default microphone plays over and over.
    int width = 1280, height = 720;    ///< Pixels.
    std::filesystem::path screenshot;
    double screenshotAfter = 1;  ///< Seconds.
};

/// The options; or, having printed the help, the version or what is wrong, the program's exit code.
std::variant<Options, int> ReadOptions(int count, const char* const* arguments);

}  // namespace Orvane
