/*
 * Reads the deployment file and wires a starting engine to the servers it names. Read checks the
 * server address early, so that a bad file fails at the start and not at the first request.
 * ProvideTo then turns the raw members into typed settings and builds the HTTP transport and both
 * dialers from them.
 */
#include "backend/Deployment.h"

#include "backend/CustomizationSetting.h"
#include "engine/chat/ChatAccess.h"
#include "engine/core/storage/Files.h"
#include "engine/http/Transport.h"
#include "engine/net/SessionAccess.h"
#include "engine/net/secure/SecureDialer.h"

namespace Orvane {

Deployment Deployment::Read(const std::filesystem::path& file) {
    const auto text = ReadFile(file);
    if (!text) throw Error("Cannot read the deployment file {}", file.string());
    Deployment deployment{Json::Parse(*text, file, JsonSyntaxOf(file.string()))};
    const Json& server = deployment.members.At("ServerBaseURL");
    // Endpoint paths are appended without a separator: "api/v1/" and "userinfos/show" join
    // correctly only because of this slash.
    if (!Url::Parse(server.AsString()) || !server.AsString().ends_with('/'))
        server.Fail("ServerBaseURL must be an address that ends with \"/\"");
    return deployment;
}

void Deployment::ProvideTo(Context& engine) const {
    // A temporary setting supplies defaults for what the file omits, for example session port
    // 7444.
    CustomizationSetting setting;
    setting.Override(members);
    engine.Provide<Deployment>(std::make_shared<Deployment>(*this));
    engine.Provide<HttpTransport>(MakeCurlTransport(setting.trustedCertificate));
    engine.Get<SessionAccess>().dialer = std::make_shared<SecureDialer>(
        SecureDialer::Options{setting.sessionHost, setting.sessionPort, setting.trustedCertificate});
    engine.Get<ChatAccess>().dialer = std::make_shared<SecureDialer>(
        SecureDialer::Options{setting.sessionHost, setting.chatPort, setting.trustedCertificate});
    engine.Get<ChatAccess>().appId = ChatAppId();
}

std::string Deployment::ChatAppId() const {
    const Json& id = members["appIDChat"];
    // An identifier of another JSON kind counts as unnamed.
    return id.IsString() ? id.AsString() : "";
}

}  // namespace Orvane
