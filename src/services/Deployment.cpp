/*
 * Keeps a deployment's secrets and addresses in `deployment.json`, and reads the optional mail
 * settings. Loading takes over the secrets of an earlier run or draws new ones, but writes
 * nothing. New secrets last beyond this run only if `WriteDeployment` follows with the same
 * settings object.
 */
#include "services/Deployment.h"

#include "engine/core/storage/Files.h"

namespace services {
namespace {

using engine::Json;

std::filesystem::path DeploymentFile(const BackendSettings& settings) {
    return settings.dataFolder / "deployment.json";
}

}  // namespace

void LoadDeploymentSecrets(BackendSettings& settings) {
    const auto text = engine::ReadFile(DeploymentFile(settings));
    const Json previous = text ? Json::Parse(*text, DeploymentFile(settings)) : Json();
    // An entry that is missing, empty or not text is replaced by a random one, so a blank secret
    // in the file is not taken over.
    const auto keptOrNew = [&](std::string_view key) {
        const Json& kept = previous[key];
        return kept.IsString() && !kept.AsString().empty() ? kept.AsString() : RandomHex(settings.random, 48);
    };
    // The keys here must equal those that `WriteDeployment` sets. If one side were renamed, each
    // start would draw a new secret and existing clients would be locked out.
    settings.guestToken = keptOrNew("defaultAuthToken");
    settings.bundlePassword = keptOrNew("bundleServerPassword");
    settings.chatAppId = previous["appIDChat"].IsString() ? previous["appIDChat"].AsString() : "";
    // A GUID as text has 32 digits and 4 hyphens, 36 characters in all. A missing id was set to
    // empty text above and so is replaced here too.
    if (settings.chatAppId.size() != 36) {
        const std::string hex = RandomHex(settings.random, 32);
        // Cuts the 32 digits into groups of 8, 4, 4, 4 and 12.
        settings.chatAppId = fmt::format("{}-{}-{}-{}-{}", hex.substr(0, 8), hex.substr(8, 4), hex.substr(12, 4),
                                         hex.substr(16, 4), hex.substr(20));
    }
    settings.speechKey = keptOrNew("speechServiceApiKey");
}

void LoadMailServer(BackendSettings& settings) {
    const auto path = settings.dataFolder / "mail.json";
    const auto text = engine::ReadFile(path);
    // Without the file `mailServer` stays unset, and sign-in codes go to the outbox folder.
    if (!text) return;
    const Json mail = Json::Parse(*text, path);
    const auto optional = [&](std::string_view key) -> std::optional<std::string> {
        const Json& value = mail[key];
        return value.IsString() ? std::optional(value.AsString()) : std::nullopt;
    };
    // The two required entries are checked here because they are dereferenced below. The other
    // three may be absent.
    if (!optional("server") || !optional("from"))
        throw engine::Error("{} names no \"server\" or no \"from\"", path.string());
    settings.mailServer = engine::MailServer{.url = *optional("server"),
                                             .from = *optional("from"),
                                             .user = optional("user"),
                                             .password = optional("password"),
                                             .certificateFile = optional("certificate")};
}

std::filesystem::path WriteDeployment(const BackendSettings& settings, Json deployment, const SessionAddress& sessions,
                                      const std::string& certificate) {
    // The origin carries no slash at its end, so each path added here begins with one.
    deployment.Set("ServerBaseURL", settings.origin + "/api/v1/");
    deployment.Set("defaultAuthToken", settings.guestToken);
    deployment.Set("roomAssetBundleBaseURL", settings.origin + "/bundles");
    deployment.Set("bundleServerUser", settings.bundleUser);
    deployment.Set("bundleServerPassword", settings.bundlePassword);
    deployment.Set("sessionHost", sessions.host);
    deployment.Set("sessionPort", sessions.port);
    deployment.Set("chatPort", sessions.chatPort);
    deployment.Set("appIDChat", settings.chatAppId);
    deployment.Set("trustedCertificate", certificate);
    deployment.Set("speechServiceURL", settings.origin + "/speech/v1/");
    deployment.Set("speechServiceApiKey", settings.speechKey);
    deployment.Set("addressEchoURL", settings.origin + "/geo/ip");
    deployment.Set("geoLookupURL", settings.origin + "/geo/");
    // The file holds secrets in plain text, hence the access for its owner alone.
    engine::WriteFile(DeploymentFile(settings), deployment.Dump(true) + "\n", engine::FileAccess::OwnerOnly);
    return DeploymentFile(settings);
}

}  // namespace services
