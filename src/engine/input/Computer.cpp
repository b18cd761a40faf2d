/*
 * Starts the desktop's opener for web addresses and folders, and reads the battery charge from a
 * folder of small text files. `Local` supplies the real launcher and folder; other launchers and
 * folders can be passed in, and every method copes with having neither. Success in opening means
 * only that the program was started, not that it showed anything.
 */
#include "engine/input/Computer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace engine {
namespace {

/// Some openers split their argument at spaces and would read the rest as options.
std::string EscapeSpaces(const std::string& address) {
    std::string escaped;
    for (char c : address) escaped += c == ' ' ? "%20" : std::string(1, c);
    return escaped;
}

// Takes the strings by value because the argument array needs writable pointers into them; they
// must stay unchanged until the spawn call returns.
bool Spawn(std::vector<std::string> arguments) {
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    // The browser outlives us and must not keep our sockets and files open.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Closes descriptor 3 and everything above it in the child; standard input, output and error
    // stay shared.
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
    pid_t child = 0;
    const int error = posix_spawnp(&child, pointers[0], &files, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    // A child that has ended remains a zombie until someone waits for it. The detached thread does
    // so without holding up the caller.
    if (error == 0) std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return error == 0;
}

template <class T>
T ReadValue(const std::filesystem::path& file, T fallback) {
    T value;
    // Reads one word, so the newline that ends such a file is not part of the value.
    return std::ifstream(file) >> value ? value : fallback;
}

}  // namespace

Computer::Computer(Launcher launch, std::filesystem::path powerSupplies)
    : launch(std::move(launch)), powerSupplies(std::move(powerSupplies)) {}

Computer Computer::Local() {
    return {Spawn, "/sys/class/power_supply"};
}

bool Computer::OpenInBrowser(const std::string& address) const {
    if (!IsWebAddress(address)) {
        Log::Warning("Only http and https addresses are opened, not \"{}\"", address);
        return false;
    }
    if (launch && launch({"xdg-open", EscapeSpaces(address)})) return true;
    Log::Error("No browser could be started for {}", address);
    return false;
}

bool Computer::OpenFolder(const std::filesystem::path& folder) const {
    std::error_code missing;
    // With the error code, a missing or unreadable path gives false instead of an exception.
    if (!folder.is_absolute() || !std::filesystem::is_directory(folder, missing)) {
        Log::Warning("There is no folder \"{}\" to show", folder.string());
        return false;
    }
    if (launch && launch({"xdg-open", "file://" + EscapeSpaces(folder.string())})) return true;
    Log::Error("No file manager could be started for {}", folder.string());
    return false;
}

float Computer::BatteryLevel() const {
    int percent = 0, batteries = 0;
    std::error_code absent;
    // If the folder cannot be opened the loop has no rounds, and the result is -1.
    for (const auto& supply : std::filesystem::directory_iterator(powerSupplies, absent)) {
        const auto& folder = supply.path();
        // A wireless mouse's battery is listed here too, with the scope "Device".
        if (ReadValue<std::string>(folder / "type", "") != "Battery") continue;
        if (ReadValue<std::string>(folder / "scope", "") == "Device") continue;
        // A battery without a readable capacity is left out of the average rather than counted as
        // empty.
        if (const int capacity = ReadValue(folder / "capacity", -1); capacity >= 0) {
            percent += std::min(capacity, 100);
            ++batteries;
        }
    }
    if (batteries == 0) return -1;
    // Just above the quotient, or flooring level * 100 would show 53 % as 52 %.
    return std::min(1.0f, std::nextafter(static_cast<float>(percent) / (100.0f * batteries), 2.0f));
}

}  // namespace engine
