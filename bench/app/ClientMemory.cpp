/*
 * Measures how much memory a whole application holds when ten of them meet in one room. A figure
 * starts local services and runs this same program ten times over with `--room-client`. Each child
 * enters the room, waits until it sees all ten players, settles, and writes its resident size to
 * its profile folder. The parent starts all the children before it waits for the first, then reads
 * their files and reports the largest value.
 */
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/Application.h"
#include "backend/Deployment.h"
#include "backend/LocalServices.h"
#include "backend/StartParameters.h"
#include "bench/support/Figures.h"
#include "engine/input/window/OffscreenWindow.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Search.h"
#include "presence/players/OrvaneAvatarSync.h"
#include "rooms/lifecycle/RoomController.h"
#include "rooms/players/LocalPlayer.h"

extern char** environ;

namespace Orvane {
namespace {

namespace fs = std::filesystem;
using namespace engine;

// Parent and children share this count: the parent starts that many clients, and each client waits
// until it sees that many players.
constexpr int users = 10;
constexpr double timeLimit = 240;

// The second field of statm is the resident size in pages, so the first is read only to get past
// it. With pages of 4096 bytes, 100,000 resident pages give 390.6.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

/// One whole application as `orvane --offscreen` runs it: real time, real server, software rendering.
class RoomClient {
public:
    RoomClient(const fs::path& profile, const fs::path& deploymentFile)
        : deployment(Deployment::Read(deploymentFile)),
          application(Surroundings{.clock = clock,
                                   .seed = std::uint64_t(getpid()),
                                   .profile = Profile::In(profile),
                                   .window = std::make_shared<OffscreenWindow>(1280, 720),
                                   .headset = nullptr,
                                   .computer = Computer::Local(),
                                   .provide =
                                       [this](Engine& starting) {
                                           starting.Get<Graphics>().SetDevice(GraphicsDevice::CreateSurfaceless());
                                           deployment.ProvideTo(starting);
                                       }},
                      "") {}

    /// Runs frames until the condition holds, drawing every tenth one. False if time ran out.
    bool RunUntil(const std::function<bool()>& condition) {
        // The limit counts from the construction of the client, not from this call, so entering,
        // waiting for the others and settling all draw on the same 240 seconds.
        while (clock->Now() < started + timeLimit) {
            const double start = clock->Now();
            application.Step();
            if (++frames % 10 == 0) application.Screenshot();
            application.Use();
            if (condition()) return true;
            // Holds the loop to 60 frames a second: after 10 ms of work it sleeps about 6.7 ms.
            // After a longer frame the duration is negative and the sleep returns at once.
            std::this_thread::sleep_for(std::chrono::duration<double>(start + 1.0 / 60 - clock->Now()));
        }
        return false;
    }

    bool EnterRoom(const std::string& bundle, int number) {
        if (!RunUntil([] { return RoomController::InStartroom() && Scenes::Find("start-room"); })) return false;
        LocalPlayer::Instance()->SetLocalPlayerName(fmt::format("Attendee {}", number));
        RoomController::instance()->EnterRoom(bundle, bundle, LoadMode::OnlinePlatform, true);
        return RunUntil([] { return !RoomController::InStartroom() && !RoomController::instance()->IsLoading(); });
    }

    // The client's own avatar counts too, since ten clients make ten players. Objects that are
    // found but not yet spawned are left out.
    static int Players() {
        return int(std::ranges::count_if(FindAll<OrvaneAvatarSync>(),
                                         [](const Ref<OrvaneAvatarSync>& player) { return player->IsSpawned(); }));
    }

    bool AwaitEveryone() {
        return RunUntil([] { return Players() >= users; });
    }

    /// Lets avatars and pictures settle while the others keep arriving, then stays a few seconds more.
    void Settle(double seconds) {
        const double until = clock->Now() + seconds;
        RunUntil([&] { return clock->Now() >= until; });
    }

private:
    // The order of these members matters: `started` reads the clock, and the application is given
    // the clock and a callback that uses `deployment`. Being declared last of them, the
    // application is also destroyed first.
    const Shared<SystemClock> clock = std::make_shared<SystemClock>();
    const double started = clock->Now();
    Deployment deployment;
    Application application;
    int frames = 0;
};

/// `bench_app --room-client PROFILE DEPLOYMENT NUMBER BUNDLE` writes PROFILE/resident-mb, or nothing if the meeting
/// in the room of that bundle failed.
int RunRoomClient(const std::vector<std::string>& arguments) {
    if (arguments.size() != 4) return 2;
    // Keeps the heap from shrinking until 512 MB lie free at its top, and serves blocks below 32
    // MB from the heap instead of separate mappings. Freed memory may thus still count as
    // resident. Setting these values also stops glibc from adjusting them itself.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    try {
        RoomClient client(arguments[0], arguments[1]);
        if (!client.EnterRoom(arguments[3], std::stoi(arguments[2])) || !client.AwaitEveryone()) return 1;
        client.Settle(10);
        // Taken while the client still exists, so the room and its avatars are in the number. The
        // temporary stream closes at the end of the statement, which flushes the file.
        std::ofstream(fs::path(arguments[0]) / "resident-mb") << ResidentMegabytes();
        return 0;
    } catch (const std::exception& error) {
        Log::Error("The room client failed: {}", error.what());
        return 1;
    }
}

// The initialiser matters for its call, which registers the role that StartClient names on the
// command line.
const bool roomClient = bench::RegisterRole("--room-client", RunRoomClient);

pid_t StartClient(const fs::path& profile, const fs::path& deployment, int number, const std::string& bundle) {
    fs::create_directories(profile);
    const std::string self = fs::read_symlink("/proc/self/exe").string(), log = (profile / "output.txt").string();
    std::vector<std::string> command{
        self, "--room-client", profile.string(), deployment.string(), std::to_string(number), bundle};
    std::vector<char*> arguments;
    // These pointers lead into the strings of `command`, which must stay alive and unchanged until
    // the spawn. The list has to end in a null pointer.
    for (std::string& each : command) arguments.push_back(each.data());
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the opening of the log: actions run in the order they were added, and stderr
    // copies whatever stdout is by then.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    // posix_spawn returns the error number itself rather than -1, so anything but zero is a
    // failure.
    if (posix_spawn(&child, self.c_str(), &actions, nullptr, arguments.data(), environ) != 0)
        throw Error("Cannot start a room client");
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

/// The most resident memory of `users` applications that meet in the room of `bundle`.
double WorstResidentMegabytes(const std::string& bundle) {
    const fs::path folder = fs::temp_directory_path() / fmt::format("orvane-bench-{}-{}", bundle, getpid());
    fs::remove_all(folder);
    double worst = 0;
    {
        // The inner block destroys the services before the folder that holds their data is
        // removed.
        const LocalServices services(folder / "server");
        std::vector<pid_t> clients;
        for (int number = 0; number < users; ++number) {
            clients.push_back(
                StartClient(folder / fmt::format("user{}", number), services.DeploymentFile(), number, bundle));
        }
        for (int number = 0; number < users; ++number) {
            int status = 0;
            waitpid(clients[number], &status, 0);
            std::ifstream result(folder / fmt::format("user{}", number) / "resident-mb");
            double megabytes = 0;
            // A missing or unreadable number marks the client as failed, whatever its exit status.
            // The throw skips the removal of the folder, so the output named in the message can
            // still be read.
            if (!(result >> megabytes))
                throw Error("Room client {} failed; see {}", number,
                            (folder / fmt::format("user{}", number) / "output.txt").string());
            worst = std::max(worst, megabytes);
        }
    }
    fs::remove_all(folder);
    return worst;
}

FIGURE(client_rss_mb) {
    bench::Report("client_rss_mb", WorstResidentMegabytes("meeting-room"), 500);
}

FIGURE(client_rss_wiring_mb) {
    bench::Report("client_rss_wiring_mb", WorstResidentMegabytes("wiring-bench"), 500);
}

}  // namespace
}  // namespace Orvane
