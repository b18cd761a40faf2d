#include "app/Options.h"

#include <CLI/CLI.hpp>

#include "engine/xr/SteeredHeadset.h"

namespace Orvane {

std::variant<Options, int> ReadOptions(int count, const char* const* arguments) {
    Options options;
    CLI::App command("Orvane: meet, work and train together, in a headset or at a desk.", "orvane");
    command.set_version_flag("--version", "Orvane " ORVANE_VERSION);
    command.add_option("--profile", options.profile, "Keep preferences, log and cache in this folder")
        ->type_name("DIR");
    command.add_option("--scene", options.scene, "Open this scene file, or this path in the content")
        ->type_name("FILE");
    auto* desktop = command.add_flag("--desktop", options.desktop, "Leave the headset alone");
    command.add_flag("--simulate-headset", options.simulateHeadset, "Run in VR mode, steered by mouse and keyboard")
        ->excludes(desktop);
    command.add_option("--width", options.width, "Of the window, in pixels")->check(CLI::Range(320, 8192));
    command.add_option("--height", options.height, "Of the window, in pixels")->check(CLI::Range(180, 8192));
    command.add_flag("--offscreen", options.offscreen, "Run without a window");
    auto* screenshot =
        command.add_option("--screenshot", options.screenshot, "Without a window, save a PNG or JPG and quit");
    screenshot->type_name("FILE");
    command.add_option("--after", options.screenshotAfter, "Simulated time before the screenshot; 1 if not given")
        ->type_name("SECONDS")
        ->needs(screenshot);
    command.footer("With --simulate-headset:\n" + std::string(engine::SteeredHeadset::controls));

    try {
        command.parse(count, arguments);
    } catch (const CLI::ParseError& error) {
        return command.exit(error) == 0 ? 0 : 2;
    }
    options.offscreen |= !options.screenshot.empty();
    return options;
}

}  // namespace Orvane
