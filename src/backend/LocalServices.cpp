/*
 * Makes sure that one local server runs for a data folder, shared by all applications that use the
 * folder. Lock files carry the coordination: each application holds a shared lock, one of them
 * wins the right to start the server, and all wait until the ready lock is held. The constructor
 * returns only when that has happened, or throws.
 */
#include "backend/LocalServices.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "engine/core/Error.h"
#include "engine/core/storage/Files.h"
#include "engine/core/storage/Profile.h"
#include "engine/http/Ports.h"

namespace Orvane {
namespace {

using namespace std::chrono_literals;
using engine::Error;

constexpr int usualPort = 7443;

// Permissions are narrowed only for a folder created here; an existing one keeps its own.
std::filesystem::path PrivateFolder(std::filesystem::path folder) {
    if (std::filesystem::create_directories(folder))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    return folder;
}

/// In a session of its own, so that closing one application's terminal does not cut the others off.
/// It keeps that terminal for its output, which says where mails are.
pid_t StartServer(const std::filesystem::path& folder, int firstPort) {
    // These strings must outlive the spawn call, since the argument array points into them.
    std::string program = engine::ProgramFolder() / "orvane-server";
    std::string data = "--data=" + folder.string();
    std::string port = fmt::format("--port={}", firstPort);
    std::string stop = "--stop-when-unused";
    char* arguments[] = {program.data(), data.data(), port.data(), stop.data(), nullptr};

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Keeps the application's other open files, its lock files among them, out of the server.
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
    pid_t server = 0;
    const int error = posix_spawn(&server, program.c_str(), &files, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns its error number and does not report it through errno.
    if (error) throw Error("Cannot start {}: {}", program, std::generic_category().message(error));
    return server;
}

}  // namespace

std::filesystem::path LocalServices::DefaultFolder() {
    return engine::Profile::Default().data / "server";
}

LocalServices::LocalServices(std::filesystem::path dataFolder)
    : folder(PrivateFolder(std::move(dataFolder))), share(folder / "applications.lock") {
    // Taken before the wait and held by a member, so it lasts beyond this constructor.
    share.Share();
    const engine::FileLock running(folder / "server.lock"), ready(folder / "ready.lock");
    engine::FileLock starter(folder / "starter.lock");  // Of applications that come at once, one starts the server.
    pid_t started = 0;
    int port = 0;
    for (auto waited = 0ms; !ready.IsHeldByOthers(); waited += 10ms) {
        if (waited > 60s) throw Error("The local server in {} does not come up", folder.string());
        // waitpid gives 0 while our own server still runs, so a new start is tried only after it
        // has ended.
        if (!running.IsHeldByOthers() && starter.TryExclusive() &&
            (!started || waitpid(started, nullptr, WNOHANG) != 0)) {
            // Another try makes sense only if somebody else took the port in between.
            const int freePort = engine::FindFreePortPair(usualPort);
            // If 7443 was tried and is still free, the port was not the problem, so this gives up;
            // a different free port allows another start.
            if (std::exchange(port, freePort) == freePort)
                throw Error("The local server in {} could not start; it has printed the reason", folder.string());
            started = StartServer(folder, port);
        }
        std::this_thread::sleep_for(10ms);
    }
}

}  // namespace Orvane
