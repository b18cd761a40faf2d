#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "backend/LocalServices.h"
#include "bench/support/Figures.h"
#include "engine/render/GraphicsDevice.h"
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
/// marker is empty. The program is then stopped.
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
    auto end = Clock::now();
    while (fgets(line, sizeof line, lines)) {
        if (!marker.empty() && std::string_view(line).find(marker) != std::string_view::npos) {
            end = Clock::now();
            kill(child, SIGTERM);
            break;
        }
    }
    fclose(lines);
    int status = 0;
    waitpid(child, &status, 0);
    if (marker.empty()) end = Clock::now();
    return std::chrono::duration<double>(end - start).count();
}

double Best(int rounds, const std::function<double()>& measure) {
    double best = engine::infinity;
    for (int round = 0; round < rounds; ++round) best = std::min(best, measure());
    return best;
}

/// Run as `bench_rooms --bare-frame`: a program that only brings up OpenGL and shows one frame.
[[maybe_unused]] const bool bareFrame = [] {
    std::ifstream arguments("/proc/self/cmdline");
    std::string all((std::istreambuf_iterator<char>(arguments)), {});
    if (all.find("--bare-frame") == std::string::npos) return false;
    const auto device = engine::GraphicsDevice::CreateSurfaceless();
    device->ResizeScreen(1280, 720);
    device->Present();
    std::_Exit(0);
}();

FIGURE(start_to_menu_ratio) {
    // A share in the local server keeps it running between the starts.
    const LocalServices services;
    const std::string orvane = (ProgramFolder() / "orvane").string();
    const std::string profile = (fs::temp_directory_path() / "orvane-bench-start").string();
    // Services and caches are warm after the first start.
    const auto start = [&] {
        return SecondsUntil({orvane, "--offscreen", "--desktop", "--profile", profile}, "Internet connection");
    };
    start();
    const double application = Best(3, start);
    const double bare =
        Best(3, [] { return SecondsUntil({(ProgramFolder() / "bench_rooms").string(), "--bare-frame"}, ""); });
    fs::remove_all(profile);
    engine::Log::Info("Start to menu {:.3f} s, a bare frame {:.3f} s", application, bare);
    bench::Report("start_to_menu_ratio", application / bare, 7);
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
