/*
 * Checks the request side of the platform and lobby clients against a fake transport that gives
 * the same configurable answer to whatever is sent. Tests set the answer, call an endpoint, step
 * the engine so that callbacks run, and compare the recorded requests, callback outcomes and
 * logged errors. Errors that a test provokes on purpose are taken out of the log by the test
 * itself.
 */
#include "backend/OrvanePlatformClient.h"
#include "backend/Register.h"
#include "backend/lobby/ServerCommunication.h"
#include "support/http/SimulatedHttp.h"
#include "support/scene/TestEngine.h"

namespace Quendral::Orvane::Platform {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// The clients against a server that answers everything alike.
class Requests : public testing::Test {
protected:
    Requests() {
        engine.Load(R"({"OrvanePlatformClient": {"TestBaseURL": "https://a/"}})");
        client = OrvanePlatformClient::instance();
    }

    /// The last request as one line, with its form decoded.
    std::string Sent() {
        const HttpRequest& request = http->requests.back();
        std::string line = request.method + " " + request.url.substr(request.url.find('/', 8) + 1);
        const auto form = Form::Parse(request.headers.Get("Content-Type").value_or(""), request.body);
        for (const Form::Field& field : form->Fields())
            line += fmt::format(" {}={}{}", field.name, field.value, field.fileName ? "@" + *field.fileName : "");
        return line;
    }

    HttpResponse answer{200, {}, "{}"};
    // Reads the answer when a request is handled, so a test can change it between calls.
    Shared<SimulatedHttp> http = std::make_shared<SimulatedHttp>([this](const HttpRequest&) { return answer; });
    TestEngine engine{
        {.types = ::Orvane::RegisterBackend, .provide = [this](Engine& e) { e.Provide<HttpTransport>(http); }}};
    Ref<OrvanePlatformClient> client;
    std::vector<std::string> outcomes;
    OnReply succeed = [this](const ApiMessage& reply) { outcomes.push_back("success " + reply.message); };
    OnFailure fail = [this](const std::string& error) { outcomes.push_back("failure " + error); };
};

TEST_F(Requests, EachReplyGivesExactlyOneCallback) {
    // Success here is that of the HTTP exchange, not of the callback: a 200 with an unreadable
    // body counts as successful, yet calls the failure callback and logs an error. Unknown members
    // and some nulls are accepted, while a null flag or a date such as "soon" spoils the reply. A
    // refusal passes on the server's message if there is one and a general text otherwise; the 404
    // logs no error, the 401 logs one.
    const struct {
        int status;
        const char *body, *outcome;
        bool success;
        std::size_t errors;
    } cases[] = {
        {200, R"({"message": "Hi", "unknown": 1, "content": [{"loadMode": null}], "app_user": null})", "success Hi",
         true, 0},
        {200, "", "failure Failed to parse response data.", true, 1},
        {200, "null", "failure Failed to parse response data.", true, 1},
        {200, "<html>", "failure reply", true, 1},
        {200, R"({"workspace": {"is_public": null}})", "failure reply", true, 1},
        {200, R"({"workspace": {"updated_at": "soon"}})", "failure reply", true, 1},
        {404, "", "failure The server refused the request.", false, 0},
        {401, R"({"message": "No."})", "failure No.", false, 1},
    };
    for (const auto& each : cases) {
        answer = {each.status, {}, each.body};
        const auto request = client->GetUserInfo(succeed, fail);
        EXPECT_FALSE(request->isDone());
        engine.Step(3);
        EXPECT_TRUE(request->isDone());
        // Taking the outcomes empties the list for the next case, and the single matcher fails on
        // a missing callback as well as on a second one. Only the start is compared, because
        // parser details may follow.
        EXPECT_THAT(std::exchange(outcomes, {}), ElementsAre(testing::StartsWith(each.outcome)));
        EXPECT_EQ(request->success(), each.success) << each.body;
        EXPECT_EQ(request->webRequest->Status(), each.status);
        EXPECT_EQ(engine.TakeErrors().size(), each.errors) << each.body;
    }

    // Status 204 means there is no content, so the empty body counts as success here, unlike the
    // empty 200 above.
    answer = {204};
    client->DeleteWorkspace(succeed, fail, "w");
    engine.Step(3);
    EXPECT_THAT(outcomes, ElementsAre("success "));
}

TEST_F(Requests, AnExceptionInTheSuccessCallbackIsNoFailure) {
    const auto request = client->GetUserInfo([](const ApiMessage&) { throw Error("Oops"); }, fail);
    engine.Step(3);
    EXPECT_TRUE(request->isDone());
    // A throwing success callback must not trigger the failure callback as well; the exception
    // ends up in the log.
    EXPECT_THAT(outcomes, ElementsAre());
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("Oops")));
}

TEST_F(Requests, CarryTheTokenOfTheirCreation) {
    client->GetUserInfo({}, {});
    client->authorization_token = "first";
    client->GetUserInfo({}, {});
    // Only created here and started after the token was emptied. It sends "Token " and not "Token
    // first", so the routine builds its request when it starts.
    Routine later = client->GetHashForAssetBundleRoutine({}, {}, "hall");
    client->authorization_token = "";
    client->StartRoutine(std::move(later));
    std::vector<OptionalText> headers;
    for (const HttpRequest& request : http->requests) headers.push_back(request.headers.Get("Authorization"));
    // A token that was never set sends no header at all, whereas an empty one still sends the bare
    // prefix.
    EXPECT_THAT(headers, ElementsAre(std::nullopt, "Token first", "Token "));
}

TEST_F(Requests, SecretsStayOutOfTheLog) {
    for (int status : {200, 500}) {
        // The body is cut off inside a string, so masking cannot rely on parsing it. It also has a
        // space before a colon, an escaped quote inside a secret and a secret given as a number.
        answer = {status, {}, R"({"auth_token" : "SECRET\"SECRET", "org_name": "Visible", "workspaces": [
            {"invite_code": "SECRET"}, {"invite_code": 12345, "asset_bundle_access_key":"SECRET)"};
        client->GetUserInfo({}, {});
        engine.Step(3);
    }
    engine.TakeErrors();
    // Shows that both bodies were logged; without it, finding no secrets would prove nothing.
    EXPECT_EQ(engine.Logged("Visible"), 2);
    EXPECT_EQ(engine.Logged("SECRET") + engine.Logged("12345"), 0);
}

TEST_F(Requests, IdentifiersCannotSteerARequestElsewhere) {
    client->GetWorkspaceSnapshot({}, {}, "../userinfos/logout?x#");
    EXPECT_EQ(Sent(), "GET workspaces/..%2Fuserinfos%2Flogout%3Fx%23/snapshot");
    client->GetAssetBundleURL({}, {}, "a&platform=b");
    EXPECT_EQ(Sent(), "GET asset_bundles/url?identifier=a%26platform%3Db&platform=Android");

    // Escaping cannot help here, as dots are left as they are and URL handling resolves "." and
    // ".." as path steps. Such identifiers are refused before anything is sent, so the count stays
    // at the two requests above.
    client->DeleteWorkspace(succeed, fail, "..");
    client->GetMediaURL(succeed, fail, ".");
    engine.Step(3);
    EXPECT_EQ(http->requests.size(), 2u);
    EXPECT_THAT(outcomes, ElementsAre(HasSubstr("not valid"), HasSubstr("not valid")));
    engine.TakeErrors();
}

TEST_F(Requests, FormsHoldOnlyWhatWasGiven) {
    client->UpdateWorkspace({}, {}, "w-1", {}, {}, {});
    EXPECT_EQ(Sent(), "PUT workspaces/w-1");
    // An empty string is a value and is sent, which lets a caller clear a name; an absent optional
    // leaves the field out.
    client->UpdateWorkspace({}, {}, "w", "", {}, true);
    EXPECT_EQ(Sent(), "PUT workspaces/w workspace[name]= workspace[is_public]=true");
    client->SetMediaObjectIsPublic({}, {}, "m", true);
    // This endpoint spells the flag "True", the workspace one "true". The exact text is part of
    // the expectation.
    EXPECT_EQ(Sent(), "PUT media_objects/m is_public=True");
    client->UpdateWorkspaceAccess({}, {}, "w", {"a", "b"}, {"c"});
    EXPECT_EQ(Sent(), "PUT workspaces/w/access workspace[add][]=a workspace[add][]=b workspace[remove][]=c");
    client->CreateMediaObject({}, {}, "bytes", "a.png", "");
    EXPECT_EQ(Sent(), "POST media_objects/ name=a.png description= media_file=bytes@a.png");
    client->LogoutAppUser({}, {}, true);
    EXPECT_EQ(Sent(), "PUT userinfos/logout all_devices=");
    client->FindUsers({}, {}, "a &b");
    EXPECT_EQ(Sent(), "GET userinfos/find?filter=a%20%26b");
}

TEST_F(Requests, OverlappingRegistrationsShareOneCallbackAndAnEmptyTokenChangesNothing) {
    client->authorization_token = "guest";
    answer.body = R"({"message": "Welcome", "auth_token": ""})";
    // The second call replaces the callback of the first while both are under way, so both replies
    // reach the later one and this one must never run.
    client->PostFinishRegistration([](const ApiMessage&) { ADD_FAILURE(); }, fail, "A");
    client->PostFinishRegistration(succeed, fail, "B");
    engine.Step(3);
    EXPECT_THAT(outcomes, ElementsAre("success Welcome", "success Welcome"));
    EXPECT_EQ(client->authorization_token, "guest");
}

TEST_F(Requests, TheLobbyClientTakesOneAtATime) {
    const auto lobby = engine.Add(R"({"ServerCommunication": {}})")->GetComponent<Lobby::ServerCommunication>();
    // One body serves the calls below, each of which reads just its own members from it.
    answer.body = R"({"sessions": [{"session_code": "AB", "title": "Stand-up"}], "client_id": 7, "message": "ok"})";
    lobby->GetSessions([&](const Lobby::SessionList& list) { outcomes.push_back(list.sessions.at(0).title); }, fail,
                       12);
    // The first call is still waiting for its reply. The second is refused by an exception at
    // once, and the first must still deliver its list.
    EXPECT_THROW(lobby->GetSessions({}, fail), Error);
    engine.Step(3);
    EXPECT_EQ(Sent(), "GET sessions/?org_id=12");

    // The callback throws the id it received, so the logged 7 proves that the reply was parsed.
    // The next call also shows that the exception does not leave the client busy.
    lobby->PostNewSessionRequest([](const Lobby::ClientInfo& info) { throw Error("{}", info.client_id); }, fail, "r",
                                 "t");
    engine.Step(3);
    EXPECT_EQ(Sent(), "POST sessions/new room_name=r title=t");
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("7")));

    lobby->PostKeepAliveRequest([&](const std::string& text) { outcomes.push_back(text); }, fail, 7);
    engine.Step(3);
    EXPECT_EQ(Sent(), "POST sessions/keep_alive client_id=7");

    answer.body = "<html>";
    lobby->PostJoinSessionRequest({}, fail, "AB");
    engine.Step(3);
    EXPECT_THAT(outcomes, ElementsAre("Stand-up", "ok", HasSubstr("failure")));
    EXPECT_EQ(engine.TakeErrors().size(), 1u);
}

}  // namespace
}  // namespace Quendral::Orvane::Platform
