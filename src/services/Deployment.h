#pragma once

#include "engine/core/Json.h"
#include "services/Settings.h"

namespace services {

/// Fills in the guest token and the bundle password: those of the data folder's `deployment.json`, or new ones.
/// They are kept nowhere else, so deleting that file withdraws every invitation made with it.
void LoadDeploymentSecrets(BackendSettings& settings);
/// Reads `mail.json` of the data folder, if there is one, into `settings.mailServer`. Throws `Error` for one that
/// names no server or sender.
void LoadMailServer(BackendSettings& settings);

struct SessionAddress {
    std::string host;
    int port = 0;
    int chatPort = 0;
};

/// Writes `deployment.json`, the one file that a client needs to join this server, and returns its path.
std::filesystem::path WriteDeployment(const BackendSettings& settings, engine::Json clientSettings,
                                      const SessionAddress& sessions, const std::string& certificate);

}  // namespace services
