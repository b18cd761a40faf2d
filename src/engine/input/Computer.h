#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// The machine around the application, its web browser and its battery: `Service<Computer>()`.
class Computer {
public:
    /// Starts a program with these arguments, the first being its name; false if it cannot.
    using Launcher = std::function<bool(const std::vector<std::string>& arguments)>;

    /// A machine with no browser and no battery.
    Computer() = default;
    Computer(Launcher launch, std::filesystem::path powerSupplies);
    /// The real one.
    static Computer Local();

    /// Shows an http or https address in the user's browser. Anything else is refused, since content
    /// supplies addresses. Logs why when it returns false.
    bool OpenInBrowser(const std::string& address) const;
    /// Shows a folder of this machine in the file manager; false, and logged, for one that does not exist.
    bool OpenFolder(const std::filesystem::path& folder) const;

    /// The charge as 0..1, or -1 without a battery.
    float BatteryLevel() const;

private:
    Launcher launch;
    std::filesystem::path powerSupplies;  ///< A folder laid out like /sys/class/power_supply.
};

}  // namespace engine
