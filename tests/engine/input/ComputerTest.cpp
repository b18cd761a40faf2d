/*
 * Checks which strings reach the launcher as one argument, and how a battery level is read from a
 * folder of supply files. Launcher and folder are both passed to the constructor, so fakes can
 * stand in for the desktop.
 */
#include "engine/input/Computer.h"

#include "engine/core/storage/Files.h"
#include "support/scene/TestEngine.h"

namespace engine {
namespace {

TEST(Computer, OnlyWebAddressesReachTheBrowserAndEachAsOneArgument) {
    const TestEngine test;
    std::vector<std::vector<std::string>> launched;
    const Computer computer([&](const auto& arguments) { return launched.push_back(arguments), true; }, {});
    for (const char* refused : {"", "https://", "file:///etc/passwd", "javascript:alert(1)", "--help", "/bin/sh",
                                " https://example.org", "https://example.org/\nrm", "httpx://example.org"}) {
        EXPECT_FALSE(computer.OpenInBrowser(refused)) << refused;
    }
    // The scheme matches in any letter case, and the space becomes %20, so "--kiosk" stays inside
    // the address instead of becoming an option.
    EXPECT_TRUE(computer.OpenInBrowser("HTTPS://example.org/?a=$(id); --kiosk"));
    EXPECT_THAT(launched,
                testing::ElementsAre(testing::ElementsAre("xdg-open", "HTTPS://example.org/?a=$(id);%20--kiosk")));
}

TEST(Computer, TheBatteryLevelIsTheMachinesOwnAndFloorsToItsPercent) {
    const TempFolder supplies;
    const Computer computer(nullptr, supplies.Path());
    const auto set = [&](const char* file, const std::string& value) {
        WriteFile(supplies.Path() / file, value + "\n");
    };
    set("AC/type", "Mains");
    set("mouse/type", "Battery");
    set("mouse/scope", "Device");
    set("mouse/capacity", "5");
    // The mouse battery has the scope "Device", so its 5 percent is passed over; -1 stands for no
    // battery.
    EXPECT_EQ(computer.BatteryLevel(), -1);
    EXPECT_EQ(Computer().BatteryLevel(), -1);

    set("BAT0/type", "Battery");
    for (int percent : {0, 53, 59, 100}) {
        set("BAT0/capacity", std::to_string(percent));
        EXPECT_EQ(std::floor(computer.BatteryLevel() * 100), percent);
    }
}

}  // namespace
}  // namespace engine
