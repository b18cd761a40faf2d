#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/storage/Hash.h"
#include "engine/core/time/Clock.h"
#include "engine/http/Mail.h"
#include "services/security/Secrets.h"

namespace services {

struct BackendSettings {
    std::filesystem::path dataFolder;
    /// Searched in order for the seed file, the packed bundles and the sample media.
    std::vector<std::filesystem::path> contentFolders;
    std::string origin;  ///< How clients address this server, e.g. "https://example.org:7443".

    std::string guestToken;
    std::string bundleUser = "bundles";
    std::string bundlePassword;
    std::string chatAppId;  ///< What chat clients present; a GUID of this deployment's own.
    std::string speechKey;  ///< What the speech-to-text service asks for.
    /// The release that clients are told is the latest, in place of the seed's; empty keeps the seed's.
    std::string latestVersion;

    std::shared_ptr<engine::Clock> clock = std::make_shared<engine::SystemClock>();
    RandomSource random = engine::SecretBytes;
    bool flushToDisk = true;
    /// Receives the lines meant for whoever runs the server. They may hold codes, so they are not logged.
    std::function<void(const std::string&)> announce = [](const std::string&) {};
    /// Where sign-in codes are mailed; without one they are written to `outbox/` for the operator to pass on.
    std::optional<engine::MailServer> mailServer;
};

}  // namespace services
