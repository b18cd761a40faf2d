#pragma once

#include <optional>

#include "engine/core/storage/FileLock.h"
#include "services/Backend.h"
#include "services/chat/ChatHost.h"
#include "services/https/HttpsServer.h"
#include "services/sessions/SessionHost.h"

namespace services {

struct ServerOptions {
    std::filesystem::path dataFolder;
    std::vector<std::filesystem::path> contentFolders;
    std::string listenAddress = "127.0.0.1";
    int port = 7443;  ///< For HTTPS. Sessions use the next one, by TCP and UDP; the chat the one after.
    /// How other machines name this one. Empty takes the listen address, or the host name for a wildcard.
    std::string publicAddress;
    /// The release that clients are told is the latest, e.g. "2.0.0"; empty keeps the seed's.
    std::string latestVersion;
    /// Called from several threads; see `BackendSettings::announce`.
    std::function<void(const std::string&)> announce = [](const std::string&) {};
    HttpsLimits httpsLimits;
};

/// All services of one deployment. They run on threads of their own for as long as this lives.
class Server {
public:
    /// Throws `std::exception` with a message for the operator, e.g. when the folder or a port is in use.
    explicit Server(const ServerOptions& options);

    const std::filesystem::path& DeploymentFile() const { return deploymentFile; }

private:
    engine::FileLock folderLock;
    std::filesystem::path deploymentFile;
    std::optional<Backend> backend;
    std::optional<SessionHost> sessions;
    std::optional<ChatHost> chat;
    std::optional<HttpsServer> https;
    /// Held while everything is up; applications that start a local server wait for it.
    engine::FileLock readyLock;
};

}  // namespace services
