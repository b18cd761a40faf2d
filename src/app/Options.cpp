/*
 * Describes the command line to CLI11 and lets it write straight into an `Options`. Each option is
 * bound to a field, so a field that is not mentioned keeps the default from the struct. Help,
 * version and mistakes all leave the parser as a `ParseError`, which becomes an exit code.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include "engine/xr/SteeredHeadset.h"

namespace Orvane {
namespace {

// The callbacks run during parsing and write to `launch` by reference, so it must outlive the
// parse.
void AddStartParameters(CLI::App& command, Launch& launch) {
    // Hands back the new option, so that the caller can still name its value for the help.
    const auto add = [&](const char* option, const char* parameter, const char* help) {
        const auto keep = [&launch, parameter](const std::string& value) { launch.options[parameter] = value; };
        return command.add_option_function<std::string>(option, keep, help);
    };
    add("--registration-key", "registration_key", "Sign in with this code")->type_name("CODE");
    add("--next", "next", "Go straight to: workspace, campus, expo or events")->type_name("PLACE");
    add("--identifier", "identifier", "The workspace for --next workspace")->type_name("ID");
    // A check passes by returning an empty text; any other text is the error. `campus` is refused
    // because it lacks "://".
    command.add_option("address", launch.address, "A launch address, such as quendral-orvane://open?next=campus")
        ->type_name("URL")
        ->check([](const std::string& text) { return text.find("://") == text.npos ? "not an address: " + text : ""; });
}

}  // namespace

std::variant<Options, int> ReadOptions(int count, const char* const* arguments) {
    Options options;
    CLI::App command("Orvane: meet, work and train together, in a headset or at a desk.", "orvane");
    command.set_version_flag("--version", "Orvane " ORVANE_VERSION);
    command.add_option("--profile", options.profile, "Keep preferences, log and cache in this folder")
        ->type_name("DIR");
    command.add_option("--scene", options.scene, "Open this scene file, or this path in the content")
        ->type_name("FILE");
    command.add_option("--deployment", options.deployment, "Join the server of this file, not the local one")
        ->type_name("FILE");
    AddStartParameters(command, options.launch);
    // Kept in a variable because the next flag names it as its opposite: giving both is an error.
    auto* desktop = command.add_flag("--desktop", options.desktop, "Leave the headset alone");
    command.add_flag("--simulate-headset", options.simulateHeadset, "Run in VR mode, steered by mouse and keyboard")
        ->excludes(desktop)
        ->option_text(" ");
    // The blank text replaces the remark about the exclusion that the help would otherwise print
    // beside both flags.
    desktop->option_text(" ");
    // The empty description hides the range from the help, but it still holds: a width of 319 is
    // refused.
    command.add_option("--width", options.width, "Of the window, in pixels")
        ->check(CLI::Range(320, 8192).description(""));
    command.add_option("--height", options.height, "Of the window, in pixels")
        ->check(CLI::Range(180, 8192).description(""));
    command.add_flag("--offscreen", options.offscreen, "Run without a window");
    command.add_flag("--developer", options.developer, "Offer the developer tools in the main menu");
    command.add_option("--microphone", options.microphone, "Let the default microphone play this WAV file")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    auto* screenshot =
        command.add_option("--screenshot", options.screenshot, "Without a window, save a PNG or JPG and quit");
    screenshot->type_name("FILE");
    // Given without `--screenshot`, this option is an error.
    command.add_option("--after", options.screenshotAfter, "Simulated time before the screenshot; 1 if not given")
        ->option_text("SECONDS")
        ->needs(screenshot);
    command.footer("With --simulate-headset:\n" + std::string(engine::SteeredHeadset::controls));

    try {
        command.parse(count, arguments);
    } catch (const CLI::ParseError& error) {
        // `exit` prints the message and returns 0 for help and version. Every other code becomes
        // 2, which keeps wrong usage apart from the 1 of a failed run.
        return command.exit(error) == 0 ? 0 : 2;
    }
    // Can be settled only after parsing. A screenshot implies running without a window, while an
    // explicit `--offscreen` stays set without one.
    options.offscreen |= !options.screenshot.empty();
    return options;
}

}  // namespace Orvane
