/*
 * Runs the platform client against a simulated but complete server, so that both sides of each
 * call have to agree on paths, fields and record formats. The fixture wires a virtual clock,
 * sample content, the server and the engine together and loads a scene holding the client. Tests
 * go through a helper that sends one request, runs the engine until it is done and returns the
 * parsed reply. Where a restart matters, a test restarts the engine and loads the scene again,
 * leaving only stored state to carry the session over.
 */
#include "backend/CustomizationSetting.h"
#include "backend/OrvanePlatformClient.h"
#include "backend/Register.h"
#include "backend/RoomLoadingHelper.h"
#include "backend/StartParameters.h"
#include "engine/core/storage/Preferences.h"
#include "support/backend/ServerAccess.h"
#include "support/scene/TestEngine.h"
#include "support/services/SampleContent.h"

namespace Quendral::Orvane::Platform {
namespace {

using namespace ::Orvane;
using Client = OrvanePlatformClient;

/// The client against the real server.
class PlatformClient : public testing::Test {
protected:
    // Runs after all the members below are built, which loading needs because the engine takes its
    // services from them.
    PlatformClient() { LoadScene(); }

    void LoadScene() {
        engine.Load(R"({"OrvanePlatformClient": {"useTestServer": false}}, {"RoomLoadingHelper": {}},
                       {"CustomizationLoader": {"customizationSetting": {"title": "Ours", "defaultAuthToken": "stale"}}})");
    }

    /// Calls an endpoint and gives its reply.
    template <class Reply, class... Parameters>
    Reply Ask(Client::Request (Client::*endpoint)(OnSuccess<Reply>, OnFailure, Parameters...),
              std::type_identity_t<Parameters>... arguments) {
        // The reply stays default-constructed if the request fails, since no failure callback is
        // passed. The callback writes to this local by reference, so the loop must finish before
        // returning. The argument types come from the endpoint alone, which lets callers pass
        // literals and braced lists.
        Reply result;
        const auto request =
            (*Client::instance().*endpoint)([&](const Reply& reply) { result = reply; }, {}, arguments...);
        engine.RunUntil([&] { return request->isDone(); });
        return result;
    }

    // Registration takes two calls: the first makes the server issue a code for the address, the
    // second trades that code for the token in the returned reply.
    ApiMessage SignIn() {
        Ask(&Client::PostRegister, "ann@example.org");
        return Ask(&Client::PostFinishRegistration, server.CodeFor("ann@example.org"));
    }

    Shared<VirtualClock> clock = std::make_shared<VirtualClock>();
    SampleContent content;
    SimulatedServer server{clock, {content.Path()}};
    ServerAccess access{server};
    // Declared last because it uses the clock and the access object. Being destroyed first, it is
    // gone before the services it was given.
    TestEngine engine{
        {.types = RegisterBackend, .clock = clock, .provide = [this](Engine& e) { access.ProvideTo(e); }}};
};

TEST_F(PlatformClient, ASignInOutlivesARestartUntilSignOut) {
    OptionalText announced;
    Client::OnSignedIn().Subscribe([&](const AppUser& user) { announced = user.email; });
    EXPECT_FALSE(Ask(&Client::GetUserInfo).app_user);
    const std::string token = SignIn().auth_token;
    EXPECT_EQ(announced, "ann@example.org");

    // Client and scene are rebuilt from here, so the user can only be recognised from what was
    // stored.
    engine.Restart();
    LoadScene();
    EXPECT_EQ(Ask(&Client::GetUserInfo).app_user.value().email, "ann@example.org");
    EXPECT_EQ(Client::GetOrgName(), "Home");
    // The token has to survive the restart without showing up in the log or in the plain
    // preference of that name.
    EXPECT_EQ(engine.Logged(token), 0);
    EXPECT_FALSE(Preferences::Has(Client::PPREF_AUTH_TOKEN));

    // An unrelated preference, to show that signing out clears more than the client's own keys.
    Preferences::SetString("PlayerName", "Ann");
    Client::instance()->Logout();
    EXPECT_FALSE(Preferences::Has(Client::PPREF_USER_EMAIL) || Preferences::Has("PlayerName"));
    EXPECT_EQ(Client::GetOrgName(), "Default");
    EXPECT_FALSE(Ask(&Client::GetUserInfo).app_user);
    // Asks the server directly with the old token: signing out must revoke it there, not just
    // forget it on this side.
    EXPECT_EQ(server.Call(token, "GET", "userinfos/show").status, 401);

    // Nobody is signed in any more, so a second sign-out sends nothing and the count stays at the
    // one request from before.
    Client::instance()->Logout(true);
    EXPECT_EQ(access.http->CountRequests("logout"), 1);
}

TEST_F(PlatformClient, AnotherDeploymentNeverSeesTheToken) {
    SignIn();
    // Changed after signing in, so the stored token belongs to a different address than the one
    // the restarted client finds.
    access.deployment.members.Set("ServerBaseURL", "https://elsewhere.example/api/v1/");
    engine.Restart();
    LoadScene();
    // The guest token must win over both the stored one and the "stale" one written in the scene.
    EXPECT_EQ(Client::instance()->authorization_token, server.GuestToken());
    EXPECT_FALSE(Preferences::Has(Client::PPREF_USER_EMAIL));
}

// Any endpoint that the two sides spell differently, or whose reply does not fit the records, logs an error or a 404.
TEST_F(PlatformClient, UnderstandsEveryReplyOfTheServer) {
    // Takes the name first, so that asking for "Bob" below has to yield "bob2".
    server.SignUp("Bob");
    SignIn();
    EXPECT_EQ(Ask(&Client::ValidateAppUser, "Ann", "Bob").app_user.value().unique_username, "bob2");
    EXPECT_EQ(Ask(&Client::UpdateAppUser, "Ann", "ann", "ABC123").app_user.value().avatar_model_id, "ABC123");
    EXPECT_EQ(Ask(&Client::GetContent).content.at(0).loadMode, int(LoadMode::OnlinePlatform));
    EXPECT_EQ(Ask(&Client::PostJoinSeminar, server.SeminarCode()).seminar.value().locationName, "Induction");
    EXPECT_EQ(Ask(&Client::GetLatestAppVersion).app_version.value().app_version, "1.2.3");
    EXPECT_TRUE(Ask(&Client::GetAssetBundleURL, "hall").asset_bundle_url);
    EXPECT_TRUE(Ask(&Client::GetAssetBundleURLForSpace, "hall").asset_bundle_url);
    EXPECT_TRUE(Ask(&Client::GetAssetBundleThumbnailURL, "hall").thumbnail_url);
    OptionalText hash;
    Client& client = *Client::instance();
    // Started without waiting. The next call steps the engine until its own reply is there, and
    // this routine must have finished by then too.
    client.StartRoutine(
        client.GetHashForAssetBundleRoutine([&](const OptionalText& text) { hash = text; }, {}, "hall"));
    EXPECT_EQ(Ask(&Client::GetAssetBundleManifest, 1).hash, Hash128::Of("the hall").ToString());
    EXPECT_EQ(hash, Hash128::Of("the hall").ToString());

    const std::string bundle = Ask(&Client::GetTemplateList).templates.at(0).asset_bundle_identifier;
    const std::string id = Ask(&Client::CreateWorkspace, "Plan", "", bundle).workspace.value().identifier;
    // Bob is looked up by the fragment "bo" and his uuid goes into the list of users to add; the
    // list to remove is empty.
    Ask(&Client::UpdateWorkspaceAccess, id, {Ask(&Client::FindUsers, "bo").app_users.at(0).uuid.value()}, {});
    // The nullopt leaves that field out of the form, so the server keeps its value.
    Ask(&Client::UpdateWorkspace, id, "Plan B", std::nullopt, true);
    EXPECT_EQ(Ask(&Client::GetSingleWorkspaceInfo, id).app_users.at(0).username, "Bob");
    const Workspace listed = Ask(&Client::GetWorkspaceList, false).workspaces.at(0);
    EXPECT_TRUE(listed.is_public && listed.name == "Plan B" && listed.updated_at > clock->start);
    const std::string code = Ask(&Client::GenerateInviteCode, id).workspace.value().invite_code;
    EXPECT_EQ(Ask(&Client::CheckInviteCode, code).workspace.value().identifier, id);
    EXPECT_TRUE(Ask(&Client::GetWorkspaceList, true).workspaces.empty());
    // The id 4000000000 is above 2147483647, the largest signed 32-bit number, so it would come
    // back changed if either side stored it as one.
    Ask(&Client::PostWorkspaceSnapshot, id,
        ::Orvane::WorkspaceContainer{{{.name = "Cube", .id = 4000000000}}}.ToJson().Dump());
    EXPECT_EQ(Ask(&Client::GetWorkspaceSnapshot, id).data.at(0).id, 4000000000);
    Ask(&Client::DeleteWorkspace, id);

    const std::string medium = Ask(&Client::CreateMediaObject, "glTF..", "a.glb", "").media_object.value().identifier;
    Ask(&Client::SetMediaObjectName, medium, "Engine");
    Ask(&Client::SetMediaObjectDescription, medium, "V8");
    Ask(&Client::SetMediaObjectIsPublic, medium, true);
    Ask(&Client::SetMediaObjectPreviewImage, medium, std::string(pngBytes));
    const MediaObject stored = Ask(&Client::GetMediaList, true).media_objects.at(1);
    // One comparison covers all three fields. The caller never states the type, so the server has
    // to work it out from the upload.
    EXPECT_EQ(stored.name + stored.description + stored.mime_type, "EngineV8model/gltf-binary");
    const auto file = DownloadBytes(Ask(&Client::GetMediaURL, medium).media_file_url.value());
    EXPECT_NE(Ask(&Client::GetMediaObjectThumbnailURL, medium).thumbnail_url, std::nullopt);
    EXPECT_EQ(file.Result(), "glTF..");

    Ask(&Client::SwitchOrganization, "Away");
    EXPECT_EQ(Ask(&Client::GetUserInfo).app_user.value().org_name, "Away");
    EXPECT_EQ(engine.Logged("HTTP 404"), 0);
}

TEST_F(PlatformClient, AGuestsInvitationAlsoOpensTheSession) {
    const std::string bob = server.SignUp("Bob");
    const std::string id =
        server.Call(bob, "POST", "workspaces/", Form().Add("workspace[asset_bundle_identifier]", "custom"))
            .json["workspace"]["identifier"]
            .AsString();
    const Json invitation = server.Call(bob, "POST", "workspaces/" + id + "/generate_invite_code").json;
    // One request serves both attempts, so only the invitation checked in between can explain why
    // the gate changes its answer.
    const JoinRequest join{Service<SessionAccess>().token(), Service<SessionAccess>().guestId, "ws-" + id};
    EXPECT_TRUE(server.Gate().Admit(join).refusal);
    Ask(&Client::CheckInviteCode, invitation["workspace"]["invite_code"].AsString());
    EXPECT_FALSE(server.Gate().Admit(join).refusal);
}

TEST_F(PlatformClient, TheFirstInstancesStayWhenTheSceneIsLoadedAgain) {
    engine.Step();
    const auto client = Client::instance();
    // Marks the first instance; a replacement made by the second load would come without this
    // name.
    RoomLoadingHelper::Instance()->assetBundleName = "hall";
    LoadScene();
    // Gives the duplicates a frame to go before they are counted.
    engine.Step();
    EXPECT_EQ(Client::instance(), client);
    EXPECT_EQ(RoomLoadingHelper::Instance()->assetBundleName, "hall");
    EXPECT_EQ(FindAll<RoomLoadingHelper>().size(), 1u);
    EXPECT_EQ(CustomizationLoader::Setting().title, "Ours");
    EXPECT_TRUE(CustomizationLoader::Setting().hasMainCampus);
}

TEST_F(PlatformClient, StartParametersComeFromOptionsOrALaunchAddress) {
    // Options win over the address: "next" stays "expo" although the second address says
    // "workspace". From that address the identifier is added with %20 decoded and the fragment
    // dropped. An address with another scheme, or with a broken escape such as %zz, adds nothing.
    const std::pair<const char*, StartParameters> cases[] = {
        {"", {{"next", "expo"}}},
        {"quendral-orvane://open?next=workspace&identifier=a%20b#c", {{"next", "expo"}, {"identifier", "a b"}}},
        {"https://example.org/?identifier=a", {{"next", "expo"}}},
        {"quendral-orvane://?identifier=%zz", {{"next", "expo"}}},
    };
    for (const auto& [address, expected] : cases) {
        // Replaced on each pass, so the parameters must be read afresh at the call and not kept
        // from an earlier one.
        Service<Launch>() = {{{"next", "expo"}}, address};
        EXPECT_EQ(CommandlineURLParameters::GetURLParameters(), expected) << address;
    }
}

}  // namespace
}  // namespace Quendral::Orvane::Platform
