/*
 * Starts all services of a deployment in one constructor, each step using what the earlier ones
 * made: folder lock, public name, certificate, settings, backend, listeners, deployment file. A
 * step that fails throws, and the members built so far are destroyed. The listeners are declared
 * after the backend they refer to, so they also end before it.
 */
#include "services/Server.h"

#include <sys/resource.h>
#include <unistd.h>

#include "engine/http/Url.h"
#include "services/Deployment.h"

namespace services {
namespace {

std::filesystem::path PrivateFolder(const std::filesystem::path& folder) {
    // True only if a folder was made, so one that already existed keeps its permissions.
    if (std::filesystem::create_directories(folder))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    return folder;
}

std::string PublicName(const ServerOptions& options) {
    if (!options.publicAddress.empty()) return options.publicAddress;
    // A wildcard address is no use to other machines, so the host name stands in for it.
    if (options.listenAddress != "0.0.0.0" && options.listenAddress != "::") return options.listenAddress;
    char name[256] = {};
    // The last byte is held back and stays zero, which ends the text even if the name is cut off.
    gethostname(name, sizeof name - 1);
    return name;
}

/// Every client holds a descriptor or more, and the default limit ends at 1024.
void AllowManyDescriptors() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    // Raising the soft limit up to the hard one needs no privileges. If it fails, the old limit
    // stays in force.
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

Server::Server(const ServerOptions& options)
    : folderLock(PrivateFolder(options.dataFolder) / "server.lock"), readyLock(options.dataFolder / "ready.lock") {
    const auto folder = std::filesystem::absolute(options.dataFolder);
    // Comes before anything in the folder is changed, so a second server cannot disturb the first
    // one's files.
    if (!folderLock.TryExclusive()) throw engine::Error("Another server is using {}", folder.string());
    const std::string name = PublicName(options);
    const auto url = engine::Url::Parse("https://" + engine::JoinHostAndPort(name, options.port));
    // A name like `host/x` would parse with a part of it as the path, which the test of `target`
    // catches.
    if (!url || url->target != "/") throw engine::Error("\"{}\" is not a host name or an address", name);

    AllowManyDescriptors();
    const Certificate certificate = EnsureCertificate(folder, url->host);
    BackendSettings settings{.dataFolder = folder, .contentFolders = options.contentFolders, .origin = url->Origin()};
    settings.announce = options.announce;
    settings.latestVersion = options.latestVersion;
    // Both loaders must run before the backend takes its copy of the settings. `WriteDeployment`
    // later uses this same object, so clients receive the secrets that the backend checks.
    LoadDeploymentSecrets(settings);
    LoadMailServer(settings);
    backend.emplace(settings);

    const auto sessionPort = static_cast<uint16_t>(options.port + 1);
    const auto chatPort = static_cast<uint16_t>(options.port + 2);
    https.emplace(certificate, options.listenAddress, options.port, options.httpsLimits);
    sessions.emplace(
        engine::SecureListener::Options{certificate.pem, certificate.keyPem, options.listenAddress, sessionPort},
        *backend, options.announce);
    chat.emplace(engine::SecureListener::Options{certificate.pem, certificate.keyPem, options.listenAddress, chatPort},
                 *backend, settings.chatAppId, options.announce);
    deploymentFile =
        WriteDeployment(settings, backend->ClientSettings(), {url->host, sessionPort, chatPort}, certificate.pem);
    // The backend gets requests over HTTPS from here on, when the other listeners and the
    // deployment file are in place.
    https->Serve(*backend);
    readyLock.TryExclusive();

    options.announce(fmt::format("Serving {} and sessions on port {}", settings.origin, sessionPort));
    options.announce(fmt::format("To join: orvane --deployment {}", deploymentFile.string()));
    options.announce(settings.mailServer
                         ? fmt::format("Sign-in codes are mailed through {}", settings.mailServer->url)
                         : fmt::format("Sign-in codes are written to {}", (folder / "outbox").string()));
}

}  // namespace services
