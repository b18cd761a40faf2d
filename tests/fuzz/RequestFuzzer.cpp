/*
 * Keeps one simulated back end alive for the whole run, so what one input leaves in the server is
 * still there for the next. The first input builds the server, signs up a user and creates a
 * workspace. An input then goes out as four requests in that user's name, and a status of 500 or
 * above aborts.
 */
#include "engine/core/Text.h"
#include "support/services/SampleContent.h"
#include "support/services/SimulatedServer.h"

namespace {

// The order of the members matters: they are initialised from top to bottom, `server` needs
// `content`, `token` needs `server`, and `workspace` needs both.
struct Target {
    engine::SampleContent content;
    engine::SimulatedServer server{std::make_shared<engine::VirtualClock>(), {content.Path()}};
    std::string token = server.SignUp("Ann");
    std::string workspace =
        server.Call(token, "POST", "workspaces/", engine::Form().Add("workspace[asset_bundle_identifier]", "stage"))
            .json["workspace"]["identifier"]
            .AsString();
};

}  // namespace

/// The input is sent as a snapshot, as a path, and as both kinds of form. No reply may be a server error.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Target target;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string workspace = "workspaces/" + target.workspace;
    const auto send = [&](const char* method, const std::string& path, const char* type, std::string body) {
        engine::HttpRequest request{method, "https://server/api/v1/" + path, {}, std::move(body)};
        request.headers.Set("Authorization", "Token " + target.token);
        request.headers.Set("Content-Type", type);
        if (target.server.Send(request).status >= 500) std::abort();
    };
    // Escaping keeps the input in one form value even if it holds `&` or `=`; the three requests
    // below send it raw.
    send("POST", workspace + "/snapshot", "application/x-www-form-urlencoded",
         "snapshot_data=" + engine::UrlEscape(input));
    send("GET", input, "", "");
    send("PUT", workspace, "application/x-www-form-urlencoded", input);
    send("PUT", "userinfos/update", "multipart/form-data; boundary=b", input);
    return 0;
}
