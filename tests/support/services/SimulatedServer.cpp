/*
 * Gives tests a server in one of two forms: services inside the test, or, after `RunAsProcess`,
 * the server program as a child process. `Handle` and `Accept` pick the form for each request and
 * connection, so transports and links made earlier go on working after a switch. Inside the test
 * the server's code runs in a context of its own; with a process, requests go over HTTP and
 * connections are bridged. Sessions, chat and bridges only move on when `Update` is called.
 */
#include "support/services/SimulatedServer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/storage/FileLock.h"
#include "engine/core/storage/Files.h"
#include "engine/core/time/Clock.h"
#include "engine/net/secure/SecureDialer.h"
#include "engine/scene/Engine.h"
#include "services/Deployment.h"
#include "support/http/Fetch.h"

namespace engine {

namespace {

std::unique_ptr<Context> MakeServerContext() {
    // The new context becomes the current one, so that the log settings below reach the server's
    // log and not the caller's. The caller's context is put back at the end.
    Context* previous = Context::HasCurrent() ? &Context::Current() : nullptr;
    auto context = std::make_unique<Context>();
    Service<Log>().printToTerminal = false;
    Service<Log>().OnEntry.Subscribe([](const LogEntry& entry) {
        if (entry.level == LogLevel::Error) ADD_FAILURE() << "The server failed: " << entry.text;
    });
    if (previous) previous->MakeCurrent();
    return context;
}

/// A client's connection, carried over to the real service packet by packet.
struct Bridge {
    std::unique_ptr<Connection> client, service;

    /// False once either end has failed; dropping it then ends the other.
    bool Pump() const {
        while (auto packet = client->Receive()) service->Send(packet->lane, packet->bytes);
        while (auto packet = service->Receive()) client->Send(packet->lane, packet->bytes);
        return !client->Failure() && !service->Failure();
    }
};

}  // namespace

// The child process and the ways to reach it. A `pid` of 0 means that none is running. The folder,
// the port and the lock on the folder outlast a restart.
struct SimulatedServer::Process {
    std::filesystem::path folder;
    int port = TestPort();
    pid_t pid = 0;
    std::unique_ptr<HttpTransport> transport;
    std::optional<SecureDialer> sessions, chat;
    std::vector<Bridge> bridges;
    std::jthread killer;
    std::optional<FileLock> user;  ///< Shared, as an application holds it.

    ~Process() { End(SIGKILL); }

    void Spawn() {
        if (pid) return;
        std::string program = (ProgramFolder() / "orvane-server").string(), data = "--data=" + folder.string(),
                    listen = fmt::format("--port={}", port);
        // It stops by itself once this process no longer holds the folder, even if this one is killed.
        if (!user) {
            // Taken before the program starts, which could otherwise find the folder unused and
            // stop at once.
            user.emplace(folder / "applications.lock");
            user->Share();
        }
        std::vector<std::string> arguments{program, data, listen, "--stop-when-unused"};
        for (const auto& content : DefaultContentFolders()) arguments.push_back("--content=" + content.string());
        // These pointers lead into `arguments`, which must not change until the process has been
        // started. The list ends with a null pointer.
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        // Its announcements and log go to a file beside its store, where a failing test can be read up on.
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string log = (folder / "server.log").string();
        posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        // Comes after the log is open as descriptor 1, because it makes the error output a copy of
        // that.
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        const int failed = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        if (failed) throw Error("{} could not be started", program);
        const FileLock ready(folder / "ready.lock");
        // A lock tells more than a file would: one left behind by an earlier run is not held by
        // anyone.
        while (!ready.IsHeldByOthers()) {
            // The result is 0 while the child runs. Anything else means it is gone, and its `pid`
            // must be cleared so that no later signal goes to another process with that number.
            if (waitpid(pid, nullptr, WNOHANG) != 0) {
                pid = 0;
                throw Error("The server has ended while starting; see {}", log);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Read at each start, as the ports and the certificate may differ from those of the last
        // run.
        const Json deployment = Json::Parse(ReadFile(folder / "deployment.json").value());
        const std::string certificate = deployment["trustedCertificate"].AsString();
        const auto host = deployment["sessionHost"].AsString();
        transport = MakeCurlTransport(certificate);
        sessions.emplace(
            SecureDialer::Options{host, std::uint16_t(deployment["sessionPort"].AsInteger()), certificate});
        chat.emplace(SecureDialer::Options{host, std::uint16_t(deployment["chatPort"].AsInteger()), certificate});
    }

    /// Sends the signal, if it still runs, and waits for its end.
    void End(int signal) {
        // This may find that the process has already ended, and then there is nothing left to
        // signal.
        Reap();
        if (!pid) return;
        kill(pid, signal);
        waitpid(pid, nullptr, 0);
        Ended();
    }

    /// Takes note of a crash that was asked for, and fails the test if it ended by itself.
    void Reap() {
        if (killer.joinable()) {
            // Waits out the rest of the delay, after which the signal has been sent. A `Start`
            // right after `Crash(2)` therefore takes about two real seconds.
            killer.join();
            waitpid(pid, nullptr, 0);
            return Ended();
        }
        int status = 0;
        // With WNOHANG the result is 0 while the process runs; its own `pid` means that it ended
        // without being asked to.
        if (!pid || waitpid(pid, &status, WNOHANG) != pid) return;
        ADD_FAILURE() << "orvane-server ended by itself (status " << status << "); its log ends with:\n" << LogTail();
        Ended();
    }

    void Ended() {
        pid = 0;
        // The bridges lead to a process that is gone; dropping them also ends the clients'
        // connections.
        bridges.clear();
    }

    std::string LogTail() const {
        const std::string log = ReadFile(folder / "server.log").value_or("");
        // Sizes are unsigned, so a log of 300 bytes must not have 2000 subtracted from it. A log
        // of 5000 bytes starts at 3000.
        return log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    }

    std::optional<HttpResponse> Forward(const HttpRequest& request) const {
        // No response stands for a server that cannot be reached, be it stopped or lost during the
        // transfer.
        if (!pid || !transport) return std::nullopt;
        const auto transfer = std::make_shared<HttpTransfer>();
        transfer->request = request;
        transport->Start(transfer);
        // The transfer uses a real network connection, so it is polled with real time; the virtual
        // clock stands still until it is done.
        const SystemClock clock;
        while (!transfer->done) transport->Poll(clock.Now());
        if (!transfer->failure.empty()) return std::nullopt;
        return transfer->response;
    }
};

SimulatedServer::~SimulatedServer() = default;

SimulatedServer::SimulatedServer(Shared<Clock> clock, std::vector<std::filesystem::path> contentFolders,
                                 std::uint64_t seed)
    : context(MakeServerContext()), random(seed) {
    settings = {.dataFolder = folder.Path(),
                .contentFolders = contentFolders.empty() ? DefaultContentFolders() : std::move(contentFolders),
                .origin = "https://127.0.0.1:7443",
                .clock = std::move(clock),
                .flushToDisk = false};
    // The bytes come from the seeded generator, so the same seed and the same order of calls give
    // the same bytes.
    settings.random = [this](std::size_t count) {
        std::string bytes(count, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random.Next());
        return bytes;
    };
    // `CodeFor` and `SeminarCode` search these lines later.
    settings.announce = [this](const std::string& line) { announcements.push_back(line); };
    Start();
}

void SimulatedServer::Update() {
    if (process) std::erase_if(process->bridges, [](const Bridge& bridge) { return !bridge.Pump(); });
    if (sessions) sessions->Update(settings.clock->Now());
    if (chat) chat->Update();
}

void SimulatedServer::RunAsProcess() {
    // Has to come before `process` is replaced, because `Stop` and `Start` go by it to choose the
    // form they act on.
    Stop();
    process = std::make_unique<Process>();
    process->folder = settings.dataFolder;
    Start();
    // `Call` builds its addresses from the origin, so it has to name the port of the program.
    settings.origin = fmt::format("https://127.0.0.1:{}", process->port);
}

void SimulatedServer::Crash(double delay) {
    // Needs `RunAsProcess` to have been called. The delay is in real seconds, and nothing happens
    // if the process has already ended.
    Process& running = *process;
    running.Reap();
    if (!running.pid) return;
    // The process is not waited for until this thread has been joined, so its number cannot pass
    // to another process before the signal is sent.
    running.killer = std::jthread([pid = running.pid, delay] {
        std::this_thread::sleep_for(std::chrono::duration<double>(delay));
        kill(pid, SIGKILL);
    });
}

void SimulatedServer::Start() {
    if (process) {
        // Clears the `pid` after a crash, without which `Spawn` would take the process to be still
        // running.
        process->Reap();
        return process->Spawn();
    }
    if (backend) return;
    const Context::Scope scope(*context);
    // The secrets and the mail server must be in the settings before the backend is built from
    // them. The deployment file needs the backend's client settings and so comes after it.
    services::LoadDeploymentSecrets(settings);
    services::LoadMailServer(settings);
    backend.emplace(settings);
    services::WriteDeployment(settings, backend->ClientSettings(), {"127.0.0.1", 7444, 7445}, "");
    StartSessions();
}

void SimulatedServer::Stop() {
    if (process) return process->End(SIGTERM);
    // The sessions and the chat are built on the backend, so they end before it.
    StopSessions();
    backend.reset();
}

void SimulatedServer::StartSessions() {
    // Can follow `StopSessions` while the backend runs on, but throws if there is no backend.
    if (!sessions) sessions.emplace(backend.value());
    if (!chat) chat.emplace(chatGate.emplace(backend.value(), settings.chatAppId));
}

void SimulatedServer::StopSessions() {
    sessions.reset();
    chat.reset();
    // The chat was built on this gate, so the gate goes last.
    chatGate.reset();
}

Shared<SimulatedHttp> SimulatedServer::NewTransport() {
    // Refers to this server, which must therefore outlive the transport.
    return std::make_shared<SimulatedHttp>([this](const HttpRequest& request) { return Handle(request); });
}

void SimulatedServer::Accept(std::unique_ptr<Connection> connection, bool toChat) {
    // While no server runs, none of the branches takes the connection, and it is destroyed on
    // return.
    if (process && process->pid) {
        SecureDialer& dialer = toChat ? *process->chat : *process->sessions;
        return process->bridges.push_back({std::move(connection), dialer.Dial()});
    }
    if (toChat && chat) chat->Accept(std::move(connection));
    if (!toChat && sessions) sessions->Accept(std::move(connection));
}

Shared<SimulatedLink> SimulatedServer::NewLink() {
    const auto accept = [this](std::unique_ptr<Connection> connection) { Accept(std::move(connection), false); };
    // The seed is drawn from the server's generator, so a repeatable test has to make its links in
    // the same order.
    return std::make_shared<SimulatedLink>([clock = settings.clock] { return clock->Now(); }, accept, random.Next64());
}

Shared<SimulatedLink> SimulatedServer::NewChatLink() {
    const auto accept = [this](std::unique_ptr<Connection> connection) { Accept(std::move(connection), true); };
    return std::make_shared<SimulatedLink>([clock = settings.clock] { return clock->Now(); }, accept, random.Next64());
}

Json SimulatedServer::Deployment() const {
    return Json::Parse(ReadFile(DataFolder() / "deployment.json").value());
}

std::string SimulatedServer::CodeFor(std::string_view email) const {
    if (process) {
        // The program's announcements go to its log; its mails lie in the outbox, the latest one last.
        std::optional<std::pair<std::filesystem::file_time_type, std::string>> latest;
        for (const auto& entry : std::filesystem::directory_iterator(DataFolder() / "outbox")) {
            const std::string mail = ReadFile(entry.path()).value_or("");
            if (!Contains(mail, fmt::format("To: {}\n", email))) continue;
            // With equal times the entry that is listed later wins.
            if (!latest || entry.last_write_time() >= latest->first) latest.emplace(entry.last_write_time(), mail);
        }
        if (latest) {
            for (const std::string& line : Split(latest->second, '\n'))
                if (line.starts_with("Code: ")) return line.substr(6);
        }
        throw Error("No code was sent to {}", email);
    }
    const std::string start = fmt::format("Mail for {} is in ", email);
    // Goes from the newest line back, so that the latest code sent to an address is found. The
    // rest of the line is the path of the mail.
    for (const std::string& line : std::views::reverse(announcements)) {
        if (!line.starts_with(start)) continue;
        for (const std::string& mailLine : Split(ReadFile(line.substr(start.size())).value(), '\n')) {
            if (mailLine.starts_with("Code: ")) return mailLine.substr(6);
        }
    }
    throw Error("No code was sent to {}", email);
}

std::string SimulatedServer::SeminarCode() const {
    for (const std::string& line : announcements) {
        // The code is the last word of the line: "Seminar code: 4711" gives "4711".
        if (line.starts_with("Seminar code")) return line.substr(line.rfind(' ') + 1);
    }
    throw Error("The server offers no seminar");
}

SimulatedServer::Reply SimulatedServer::Call(std::string_view token, std::string method, std::string_view path,
                                             const Form& form, std::string_view guestId) {
    const Form::Encoded encoded = form.Encode();
    // A path without a scheme is relative to the API, while a complete address is used as it
    // stands.
    const std::string base = path.starts_with("https://") ? "" : settings.origin + "/api/v1/";
    HttpRequest request{std::move(method), base + std::string(path), {}, encoded.body};
    request.headers.Set("Content-Type", encoded.contentType);
    if (!token.empty()) request.headers.Set("Authorization", fmt::format("Token {}", token));
    if (!guestId.empty()) request.headers.Set("X-Guest-Id", guestId);
    return Send(request);
}

SimulatedServer::Reply SimulatedServer::Send(const HttpRequest& request) {
    // Throws if there is no response, so the server has to be running.
    const HttpResponse response = Handle(request).value();
    // Only this exact type is parsed. For others the JSON stays empty and the text is found in the
    // body.
    const bool isJson = response.headers.Get("Content-Type") == "application/json";
    return {isJson ? Json::Parse(response.body) : Json(), response.status, response.body};
}

// Registers an address, trades the mailed code for a token and then sets both names with it. Names
// that differ only in case share one address.
std::string SimulatedServer::SignUp(const std::string& name) {
    const std::string email = ToLower(name) + "@example.org";
    Call(GuestToken(), "POST", "userinfos/register", Form().Add("email", email));
    const Reply reply =
        Call(GuestToken(), "POST", "userinfos/finish_registration", Form().Add("registration_key", CodeFor(email)));
    const std::string token = reply.json.At("auth_token").AsString();
    Call(token, "PUT", "userinfos/update",
         Form().Add("app_user[username]", name).Add("app_user[unique_username]", name));
    return token;
}

std::optional<HttpResponse> SimulatedServer::Handle(const HttpRequest& request) {
    if (process) return process->Forward(request);
    if (!backend) return std::nullopt;
    // The backend has to find the server's services and not those of the client engine that made
    // the request.
    const Context::Scope scope(*context);
    return backend->Handle(request, peer);
}

}  // namespace engine
