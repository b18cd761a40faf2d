/*
 * Runs the local player's user record against a simulated server, as a guest, signed in, logged
 * out and offline. The fixture gathers the three change events in one list as a kind and a value,
 * so tests can check their order as well as their absence. Reading the list through Heard empties
 * it, so each check covers only what happened since the previous one. A guest's changes apply at
 * once, while those of a signed-in user wait for the server's answer.
 */
#include "backend/CustomizationSetting.h"
#include "backend/OrvanePlatformClient.h"
#include "backend/Register.h"
#include "engine/core/storage/Preferences.h"
#include "presence/Register.h"
#include "rooms/players/LocalPlayer.h"
#include "support/backend/ServerAccess.h"
#include "support/scene/TestEngine.h"
#include "support/services/SampleContent.h"

namespace Orvane {
namespace {

using Quendral::Orvane::Platform::AppUser;
using Quendral::Orvane::Platform::OptionalText;
using Quendral::Orvane::Platform::OrvanePlatformClient;
using testing::ElementsAre;
using testing::MatchesRegex;

/// The local player beside the back-end client, against the simulated server.
class LocalPlayerTest : public testing::Test {
protected:
    LocalPlayerTest() {
        engine.Load(R"({"OrvanePlatformClient": {"useTestServer": false}}, {"name": "Me", "LocalPlayer": {}},
                       {"CustomizationLoader": {"customizationSetting": {"defaultAuthToken": "guest"}}})");
        // The first step comes before the subscriptions, so events raised while the objects start
        // up are not recorded.
        engine.Step();
        for (auto* event : {&LocalPlayer::OnLocalDisplayNameChanged, &LocalPlayer::OnLocalUniqueNameChanged,
                            &LocalPlayer::OnLocalAvatarIDChanged}) {
            // The accessors share one signature, which lets a single loop subscribe to all three;
            // comparing the pointers tells which label belongs to which event.
            const std::string kind = event == &LocalPlayer::OnLocalDisplayNameChanged  ? "name"
                                     : event == &LocalPlayer::OnLocalUniqueNameChanged ? "unique"
                                                                                       : "avatar";
            (*event)().Subscribe(&listener,
                                 [this, kind](const std::string& value) { heard.push_back(kind + " " + value); });
        }
    }

    static LocalPlayer& Me() { return *LocalPlayer::Instance(); }
    std::vector<std::string> Heard() { return std::exchange(heard, {}); }

    static AppUser User(OptionalText name, OptionalText unique, OptionalText avatar) {
        AppUser user;
        user.username = std::move(name), user.unique_username = std::move(unique);
        user.avatar_model_id = std::move(avatar);
        return user;
    }

    void SignIn() {
        auto* client = OrvanePlatformClient::instance().Get();
        auto request = client->PostRegister({}, {}, "ann@example.org");
        // Requests are answered while the engine runs, so it has to be driven until this one is
        // done; the code asked for next exists only after the registration.
        engine.RunUntil([&] { return request->isDone(); });
        request = client->PostFinishRegistration({}, {}, server.CodeFor("ann@example.org"));
        engine.RunUntil([&] { return request->isDone(); });
        // Drops the events raised by signing in, so that tests start with an empty list.
        Heard();
    }

    // The order of these members matters: the server takes the clock and the content, the access
    // takes the server, and the engine takes the clock and the access. Destruction runs the other
    // way, so the engine is gone before the server it uses.
    Shared<VirtualClock> clock = std::make_shared<VirtualClock>();
    SampleContent content;
    SimulatedServer server{clock, {content.Path()}};
    ServerAccess access{server};
    TestEngine engine{{.types = [](Registry& types) { RegisterBackend(types), RegisterPresence(types); },
                       .clock = clock,
                       .provide = [this](Engine& e) { access.ProvideTo(e); }}};
    Object listener;
    std::vector<std::string> heard;
};

TEST_F(LocalPlayerTest, AGuestGetsOneGuestNameOnlyWhenAskedForIt) {
    // Writing the field directly skips the comparison in SetLocalAppUser, so this raises no
    // events.
    Me().localAppUser = User("Ann", {}, {});
    Me().localAppUser->email = "ann@example.org";
    EXPECT_TRUE(LocalPlayer::IsGuest()) << "only the stored address counts";
    EXPECT_EQ(Me().LocalUniqueUserName(), "");

    // This call creates the guest name and stores it in the record; the accessor above only read
    // an empty value. Later calls return the same name, and creating it raises no event.
    const std::string unique = LocalPlayer::GetLocalUniqueUserName();
    EXPECT_THAT(unique, MatchesRegex("guest#[1-9][0-9]{7}"));
    EXPECT_EQ(LocalPlayer::GetLocalUniqueUserName(true), unique);
    EXPECT_EQ(Me().LocalUniqueUserName(), unique);
    EXPECT_THAT(Heard(), ElementsAre());
    EXPECT_EQ(LocalPlayer::GetLocalPlayerName(true), "Ann (Gast)");

    Me().localAppUser = AppUser{};
    // Without a name only the suffix is left, including its leading space.
    EXPECT_EQ(LocalPlayer::GetLocalPlayerName(true), " (Gast)");
    EXPECT_EQ(LocalPlayer::GetLocalPlayerOrgName(), "Default");
}

TEST_F(LocalPlayerTest, AGuestsRenameAlwaysBringsANewUniqueName) {
    Me().SetLocalAppUser(User("Ann", "guest#12345678", "abc"));
    Heard();
    // The name is the same as before, so it raises no event of its own. The single event comes
    // from the new unique name, which a guest gets on any rename.
    Me().SetLocalPlayerName("Ann");
    ASSERT_EQ(Heard().size(), 1u);
    EXPECT_NE(Me().LocalUniqueUserName(), "guest#12345678");
    EXPECT_EQ(Me().LocalAvatarIdentifier(), "abc");

    Me().SetLocalPlayerName("Bo");
    const std::vector<std::string> events = Heard();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "name Bo");

    Me().SetLocalAvatarIdentifier("xyz");
    EXPECT_THAT(Heard(), ElementsAre("avatar xyz"));
    EXPECT_EQ(Me().LocalUserName(), "Bo");
}

TEST_F(LocalPlayerTest, ARecordRaisesWhatChangedInOrder) {
    struct Case {
        AppUser from, to;
        std::vector<std::string> heard;
    };
    // An absent value is reported as an empty text, as in the second case. Absent and empty still
    // count as different: going from no name to "" raises a name event with nothing after the
    // space.
    const Case cases[] = {
        {User("A", "a", "1"), User("B", "b", "2"), {"name B", "unique b", "avatar 2"}},
        {User("A", "a", "1"), User("A", "a", {}), {"avatar "}},
        {User({}, "a", "1"), User("", "a", "1"), {"name "}},
        {User("A", "a", "1"), User("A", "a", "1"), {}},
    };
    for (const Case& c : cases) {
        Me().localAppUser = c.from;
        Me().SetLocalAppUser(c.to);
        EXPECT_EQ(Heard(), c.heard);
    }
    // Clearing the record raises nothing, and neither does the next record, although all three of
    // its values are new.
    Me().SetLocalAppUser(std::nullopt);
    EXPECT_EQ(Me().LocalUserName(), "");
    Me().SetLocalAppUser(User("C", "c", "3"));
    EXPECT_THAT(Heard(), ElementsAre()) << "nothing to compare with";
}

TEST_F(LocalPlayerTest, SigningInAndOutKeepsTheRecordAndTheFlags) {
    int logins = 0;
    LocalPlayer::OnLogin().Subscribe(&listener, [&] { ++logins; });
    LocalPlayer::SetHasLoggedIn(true);
    // Only the change from false to true counts as a login, so setting the flag again does not
    // raise the event twice.
    LocalPlayer::SetHasLoggedIn(true);
    EXPECT_EQ(logins, 1);
    EXPECT_FLOAT_EQ(LocalPlayer::LocalUserBodyHeight(), 1.7f);
    // Moves the height away from its default of 1.7, so that the reset by the logout below can be
    // seen.
    LocalPlayer::SetLocalUserBodyHeight(1.92f);

    SignIn();
    EXPECT_FALSE(LocalPlayer::IsGuest());
    EXPECT_EQ(LocalPlayer::LocalUserEmail(), "ann@example.org");
    EXPECT_FALSE(LocalPlayer::LocalUserUuid().empty()) << "the sign-in hands over the record";

    engine.Load(R"({"name": "Copy", "LocalPlayer": {}})");
    engine.Step();
    EXPECT_FALSE(FindByName("Copy")) << "the first one stays";

    LocalPlayer::Logout(false);
    EXPECT_TRUE(LocalPlayer::IsGuest());
    EXPECT_EQ(Me().LocalUserName(), "");
    EXPECT_FLOAT_EQ(LocalPlayer::LocalUserBodyHeight(), 1.7f);
    EXPECT_FALSE(LocalPlayer::HasLoggedIn());
    EXPECT_THAT(Heard(), ElementsAre()) << "logging out replaces the record silently";
}

TEST_F(LocalPlayerTest, ASignedInUsersChangesWaitForTheBackEnd) {
    SignIn();
    Me().SetLocalPlayerName("Annie");
    // Signing up gave no name, so the record still holds an empty one here; the new name appears
    // only with the server's answer.
    EXPECT_EQ(Me().LocalUserName(), "") << "not before the answer";
    EXPECT_TRUE(engine.RunUntil([&] { return Me().LocalUserName() == "Annie"; }));
    EXPECT_THAT(Heard(), ElementsAre("name Annie"));

    Me().SetLocalAvatarIdentifier("5f3a9c01d7e24b6a8c10a002");
    EXPECT_TRUE(engine.RunUntil([&] { return !heard.empty(); }));
    EXPECT_THAT(Heard(), ElementsAre("avatar 5f3a9c01d7e24b6a8c10a002"));

    access.SetOffline(true);
    Me().SetLocalPlayerName("Nobody");
    // Gives the request time to fail. The record must keep the last confirmed name, and no event
    // may announce the rejected one.
    engine.Run(2);
    EXPECT_EQ(Me().LocalUserName(), "Annie");
    EXPECT_THAT(Heard(), ElementsAre());
    // The failed request is expected to log errors, so they are collected here.
    engine.TakeErrors();
}

}  // namespace
}  // namespace Orvane
