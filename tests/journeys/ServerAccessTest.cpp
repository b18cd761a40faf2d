/*
 * Checks on a scene with nothing but the platform client that users of one stage share a server
 * but not a lost network, and that command-line arguments arrive as start parameters.
 */
#include "app/Options.h"
#include "backend/OrvanePlatformClient.h"
#include "support/app/TestUser.h"

namespace support {
namespace {

using namespace engine;
using Quendral::Orvane::Platform::OrvanePlatformClient;

const FileMap platformScene = {
    {"platform.jsonc", R"({"objects": [{"OrvanePlatformClient": {"useTestServer": false}}]})"}};

int StatusOfUserInfo(TestUser& user) {
    user.Use();
    const auto request = OrvanePlatformClient::instance()->GetUserInfo({}, {});
    // The answer has to arrive within three steps; a status of 0 means that there was none.
    user.Step(3);
    return request->webRequest->Status();
}

TEST(ServerAccess, UsersShareOneServerButNotTheirOutages) {
    TestUser ann({.scene = "platform", .files = platformScene});
    TestUser bob({.scene = "platform", .stage = ann.options.stage, .files = platformScene});
    ann.network.SetOffline(true);
    EXPECT_EQ(StatusOfUserInfo(ann), 0);
    EXPECT_EQ(StatusOfUserInfo(bob), 200);

    ann.network.SetOffline(false);
    ann.options.stage->server.Stop();
    EXPECT_EQ(StatusOfUserInfo(bob), 0);
    ann.options.stage->server.Start();
    EXPECT_EQ(StatusOfUserInfo(ann), 200);
    // One failed request each: Ann's while offline, Bob's while the server was stopped.
    EXPECT_EQ(ann.TakeErrors().size() + bob.TakeErrors().size(), 2u);
}

TEST(ServerAccess, TheCommandLineBecomesStartParameters) {
    // Covers a value after a space, one after an equals sign, and a link's query. The dash in
    // registration-key becomes an underscore.
    const char* arguments[] = {"orvane", "--registration-key", "AB12", "--next=workspace",
                               "quendral-orvane://?identifier=w"};
    const auto options = std::get<Orvane::Options>(Orvane::ReadOptions(std::size(arguments), arguments));
    TestUser user({.scene = "platform", .files = platformScene, .launch = options.launch});
    EXPECT_EQ(Orvane::CommandlineURLParameters::GetURLParameters(),
              (Orvane::StartParameters{{"registration_key", "AB12"}, {"next", "workspace"}, {"identifier", "w"}}));
}

}  // namespace
}  // namespace support
