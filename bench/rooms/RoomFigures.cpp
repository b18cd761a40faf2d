#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "backend/LocalServices.h"
#include "bench/support/Figures.h"
#include "rooms/lifecycle/RoomController.h"
#include "support/app/TestUser.h"

extern char** environ;

namespace Orvane {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path ProgramFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

/// Wall seconds from starting the program until it prints a line that contains `marker`, or until it ends when the
/// marker is empty. The program is then stopped. Throws if it never printed the marker, or failed without one.
double SecondsUntil(const std::vector<std::string>& command, std::string_view marker) {
    int output[2];
    if (pipe(output) != 0) throw engine::Error("No pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    std::vector<char*> arguments;
    for (const std::string& each : command) arguments.push_back(const_cast<char*>(each.c_str()));
    arguments.push_back(nullptr);
    const auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, arguments[0], &actions, nullptr, arguments.data(), environ) != 0)
        throw engine::Error("Cannot start {}", command[0]);
    close(output[1]);
    FILE* lines = fdopen(output[0], "r");
    char line[4096];
    std::optional<Clock::time_point> end;
    std::string last;
    while (fgets(line, sizeof line, lines)) {
        last = line;
        if (!marker.empty() && std::string_view(line).find(marker) != std::string_view::npos) {
            end = Clock::now();
            kill(child, SIGTERM);
            break;
        }
    }
    fclose(lines);
    int status = 0;
    waitpid(child, &status, 0);
    if (marker.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 0) end = Clock::now();
    if (!end) throw engine::Error("{} ended before it was ready; its last words: {}", command[0], last);
    return std::chrono::duration<double>(*end - start).count();
}

double Best(int rounds, const std::function<double()>& measure) {
    double best = engine::infinity;
    for (int round = 0; round < rounds; ++round) best = std::min(best, measure());
    return best;
}

/// An X display for the programs started from here: the one set in DISPLAY, or a virtual one for as long as it lives.
class XDisplay {
public:
    XDisplay() {
        if (const char* set = std::getenv("DISPLAY"); set && *set) return;
        int number[2];
        if (pipe(number) != 0) throw engine::Error("No pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, number[1], 3);
        const char* command[] = {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x720x24", "-nolisten", "tcp", nullptr};
        if (posix_spawnp(&server, "Xvfb", &actions, nullptr, const_cast<char**>(command), environ) != 0)
            throw engine::Error("The figure needs an X display, and Xvfb could not be started");
        close(number[1]);
        char digits[16] = {};
        const ssize_t got = read(number[0], digits, sizeof digits - 1);
        close(number[0]);
        if (got <= 0) throw engine::Error("Xvfb did not say its display");
        setenv("DISPLAY", (":" + std::string(digits, strcspn(digits, "\n"))).c_str(), 1);
    }
    XDisplay(const XDisplay&) = delete;
    ~XDisplay() {
        if (server == 0) return;
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        unsetenv("DISPLAY");
    }

private:
    pid_t server = 0;
};

/// From process start to the first frame that shows a menu in the window, against a program that only opens a window
/// and presents one frame of OpenGL in it.
FIGURE(start_to_menu_ratio) {
    const XDisplay display;
    // A share in the local server keeps it running between the starts.
    const LocalServices services;
    const std::string orvane = (ProgramFolder() / "orvane").string();
    const std::string profile = (fs::temp_directory_path() / "orvane-bench-start").string();
    // Services and caches are warm after the first start.
    const auto start = [&] {
        return SecondsUntil({orvane, "--desktop", "--profile", profile}, "The first frame with a menu is presented");
    };
    start();
    const double application = Best(3, start);
    const double bare = Best(3, [] { return SecondsUntil({(ProgramFolder() / "bare-frame").string()}, ""); });
    fs::remove_all(profile);
    engine::Log::Info("Start to menu {:.3f} s, a bare frame {:.3f} s", application, bare);
    bench::Report("start_to_menu_ratio", application / bare, 5);
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

FIGURE(room_change_growth_mb) {
    support::TestUser user({});
    int entered = 0;
    user.Use();
    RoomEvents::OnRoomLoaded().Subscribe([&entered](const std::string&) { ++entered; });
    const auto change = [&](int count) {
        const std::string room = count % 2 ? "meeting-room" : "playground";
        user.Use();
        RoomController::instance()->EnterRoom(room, room, LoadMode::OnlinePlatform, false);
        user.Wait(0.5);
        for (int frames = 0; frames < 3000; ++frames) {
            user.Use();
            if (Scenes::Find(room) && !RoomController::instance()->IsLoading()) break;
            user.Wait(0.1);
        }
    };
    double fifth = 0;
    for (int count = 1; count <= 50; ++count) {
        change(count);
        if (count == 5) fifth = ResidentMegabytes();
    }
    user.TakeErrors();
    if (entered != 50) throw engine::Error("Only {} of 50 rooms were entered", entered);
    bench::Report("room_change_growth_mb", ResidentMegabytes() - fifth, 10);
}

}  // namespace
}  // namespace Orvane
