/*
 * Runs the server as a command-line program. `main` turns the arguments into `ServerOptions`, and
 * `Serve` builds the server and then waits for a stop signal or, on request, for the data folder
 * to fall out of use. The services work on threads of their own, so the main thread only waits. An
 * exception that reaches `main` is logged and gives exit code 1.
 */
#include <CLI/CLI.hpp>
#include <csignal>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "services/Server.h"

namespace {

// Written with its line break in one call, so lines from several threads do not mix. The flush
// matters when the output goes to a pipe, where a waiting program would otherwise see the line
// late.
void Announce(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

/// Must run before any thread starts, so that all of them leave these signals to the main one.
sigset_t BlockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads started later inherit this mask. A blocked signal stays pending until `sigtimedwait`
    // takes it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection that the other side has closed then fails with an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    return signals;
}

void Serve(const services::ServerOptions& options, bool stopWhenUnused) {
    const sigset_t stopSignals = BlockStopSignals();
    // Outlives the server: an application that starts meanwhile waits for it, and then starts a new server.
    std::optional<engine::FileLock> applications;
    const services::Server server(options);
    if (stopWhenUnused) applications.emplace(options.dataFolder / "applications.lock");

    const timespec interval{.tv_sec = 1};
    // A stop signal ends the wait at once. A negative result means that the second ran out or the
    // wait was interrupted, and leads to another round.
    while (sigtimedwait(&stopSignals, nullptr, &interval) < 0) {
        // Succeeds once nobody else holds a lock on the file, and is then kept until the server
        // has been destroyed.
        if (applications && applications->TryExclusive()) break;
    }
    Announce("Stopping");
}

}  // namespace

int main(int argc, char** argv) try {
    services::ServerOptions options{.announce = Announce};
    options.contentFolders = engine::DefaultContentFolders();
    bool stopWhenUnused = false;

    CLI::App app("Accounts, workspaces, media, room bundles and sessions for Orvane.", "orvane-server");
    app.set_version_flag("--version", "orvane-server " ORVANE_VERSION);
    app.add_option("--data", options.dataFolder, "Folder for the database, files, certificate and mail")
        ->type_name("DIR")
        ->required();
    app.add_option("--listen", options.listenAddress, "Address to listen on; 0.0.0.0 for all")
        ->type_name("ADDRESS")
        ->capture_default_str();
    app.add_option("--port", options.port, "Port for HTTPS; sessions use the next one (TCP and UDP)")
        ->check(CLI::Range(1, 65534))
        ->capture_default_str();
    app.add_option("--public-address", options.publicAddress, "Name or address by which others reach this machine")
        ->type_name("HOST");
    app.add_option("--latest-version", options.latestVersion, "Tell clients that this release is the latest")
        ->type_name("VERSION")
        ->check([](const std::string& text) {
            // Digits and single dots between them: `2.0.0` passes, `.2` and `2..0` do not. CLI11
            // takes an empty result as valid and any other text as the error.
            const bool plain = !text.empty() && text.find_first_not_of("0123456789.") == text.npos &&
                               !text.starts_with('.') && !text.ends_with('.') && text.find("..") == text.npos;
            return plain ? "" : "not a version such as 2.0.0: " + text;
        });
    app.add_option("--content", options.contentFolders, "Folders to seed from, in place of the built-in ones")
        ->type_name("DIR");
    app.add_flag("--stop-when-unused", stopWhenUnused, "Stop once no application on this machine uses the folder");
    // Returns from `main` by itself for `--help`, `--version` and bad arguments.
    CLI11_PARSE(app, argc, argv);

    Serve(options, stopWhenUnused);
    return 0;
} catch (const std::exception& error) {
    engine::Log::Error("{}", error.what());
    return 1;
}
