#pragma once

#include "engine/chat/ChatService.h"
#include "engine/core/Context.h"
#include "engine/core/math/Random.h"
#include "engine/http/Form.h"
#include "engine/net/link/SimulatedLink.h"
#include "engine/net/service/SessionService.h"
#include "services/Backend.h"
#include "services/chat/ChatHost.h"
#include "support/core/TempFolder.h"
#include "support/http/SimulatedHttp.h"

namespace engine {

/// The whole of orvane-server in this process and on a given clock, without sockets or threads. Equal seeds give
/// equal tokens and codes. It must outlive the use of its transports and links, which carry each client's own faults.
///
/// After `RunAsProcess` it stands in for the real program instead: an orvane-server process on loopback, with its own
/// store (written through to the disk), sockets and TLS, which `Crash` kills. Requests, sessions and chat pass through
/// to it from the clients' simulated ways, which keep their faults; it answers on real time, not on the clock.
class SimulatedServer {
public:
    struct Reply {
        /// Null if the body is no JSON.
        Json json;
        int status = 0;
        std::string body;
    };

    /// Without content folders it seeds itself from the application's own content.
    explicit SimulatedServer(Shared<Clock> clock, std::vector<std::filesystem::path> contentFolders = {},
                             std::uint64_t seed = 1);
    ~SimulatedServer();

    /// Lets the session service work; call it once a frame.
    void Update();

    /// What was stored survives a stop; sessions do not. A process is started and waited for until it is ready, or
    /// asked to stop and waited for until it has.
    void Start();
    void Stop();
    /// Leaves this process's server for a real one on the same data folder, from now on. Call it before any client
    /// takes a transport or link. Throws if the program cannot be started.
    void RunAsProcess();
    /// From the next `Start` on, its store answers a change only once the change is on the disk, as the program's
    /// does. Off at first, since a simulation has no power to lose.
    void FlushToDisk(bool flush) { settings.flushToDisk = flush; }
    /// Kills the process with SIGKILL once `delay` seconds of real time have passed, whatever it is doing then; `Start`
    /// brings it back. Only after `RunAsProcess`.
    void Crash(double delay);
    bool IsProcess() const { return process != nullptr; }
    void StartSessions();
    void StopSessions();

    /// One client's ways to this server.
    Shared<SimulatedHttp> NewTransport();
    Shared<SimulatedLink> NewLink();
    Shared<SimulatedLink> NewChatLink();
    /// The contents of the deployment file.
    Json Deployment() const;

    const std::string& GuestToken() const { return settings.guestToken; }
    /// The code in the latest mail to that address. Throws if there is none.
    std::string CodeFor(std::string_view email) const;
    /// The first one that the server announced.
    std::string SeminarCode() const;
    const std::filesystem::path& DataFolder() const { return settings.dataFolder; }

    // For arranging and checking the server's state behind the application's back.
    /// `path` is a whole address, or one relative to the API's base.
    Reply Call(std::string_view token, std::string method, std::string_view path, const Form& form = {},
               std::string_view guestId = {});
    Reply Send(const HttpRequest& request);
    /// Signs in as `name`@example.org, with `name` as display name and user id. Gives the token.
    std::string SignUp(const std::string& name);
    Gatekeeper& Gate() { return backend.value(); }

    std::string peer = "127.0.0.1";  ///< Where requests seem to come from.

private:
    struct Process;

    std::optional<HttpResponse> Handle(const HttpRequest& request);
    void Accept(std::unique_ptr<Connection> connection, bool chat);

    TempFolder folder;
    std::unique_ptr<Context> context;  ///< Keeps the server's log apart from the clients'.
    Random random;
    services::BackendSettings settings;
    std::vector<std::string> announcements;
    std::optional<services::Backend> backend;
    std::optional<SessionService> sessions;
    std::optional<services::AccountChatGate> chatGate;
    std::optional<ChatService> chat;
    std::unique_ptr<Process> process;
};

}  // namespace engine
