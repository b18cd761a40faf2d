/*
 * Exercises the account calls of a test server: registering, signing in with a code, logging out,
 * changing names and searching. Register makes the server issue a code, which the tests read with
 * CodeFor, and Finish trades it for a token that StatusOf can try out. Several limits depend on
 * the sender's address, the mail address and the time, so tests change `server.peer` and advance
 * `clock` instead of waiting.
 */
#include "ApiFixture.h"
#include "engine/core/Text.h"
#include "engine/core/storage/Files.h"

namespace {

using testing::ElementsAre;

class Accounts : public ApiFixture {
protected:
    int Register(const std::string& email) {
        return server.Call(guest, "POST", "userinfos/register", Field("email", email)).status;
    }
    // Sends the code without a mail address, so wrong tries count against the sender. The longer
    // form with an address is built in the test that needs it.
    auto Finish(const std::string& code) {
        return server.Call(guest, "POST", "userinfos/finish_registration", Field("registration_key", code));
    }
    int StatusOf(std::string_view token) { return server.Call(token, "GET", "userinfos/show").status; }
};

TEST_F(Accounts, ACodeSignsInOnceAndFindsTheSameAccountAgain) {
    ASSERT_EQ(Register("  Ann@Example.org "), 200);
    const std::string code = server.CodeFor("ann@example.org");
    // A code typed in lower case with a blank in front is accepted too.
    const Json reply = Finish(" " + engine::ToLower(code)).json;
    EXPECT_EQ(reply["user_email"], "ann@example.org");
    EXPECT_EQ(reply["org_identifier"], "home");
    EXPECT_EQ(reply["app_user"]["uuid"], UuidOf(ann));
    EXPECT_EQ(StatusOf(reply["auth_token"].AsString()), 200);
    // The code was used up by the first sign-in, so the same one is now unknown.
    EXPECT_EQ(Finish(code).status, 404);
}

TEST_F(Accounts, CodesExpireAndCannotBeGuessedByTrying) {
    Register("cy@example.org");
    // The 900 seconds are already the end: a code is refused at exactly 15 minutes, not just after
    // them.
    clock->Advance(15 * 60);
    EXPECT_EQ(Finish(server.CodeFor("cy@example.org")).status, 404);

    Register("cy@example.org");
    // These nine wrong tries and the expired code above make ten from this sender. The next try
    // gets 429 although its code is right.
    for (int attempt = 1; attempt < 10; ++attempt) EXPECT_EQ(Finish("WRONG").status, 404);
    EXPECT_EQ(Finish(server.CodeFor("cy@example.org")).status, 429);
    server.peer = "10.0.0.2";
    EXPECT_EQ(Finish("WRONG").status, 404) << "one sender must not lock the others out";
    server.peer = "127.0.0.1";
    // Ten minutes free the sender again, and the code, valid for less than 15, still works.
    clock->Advance(10 * 60);
    EXPECT_EQ(Finish(server.CodeFor("cy@example.org")).status, 200);
}

TEST_F(Accounts, OthersWrongCodesDoNotLockOutTheOwnerOfAKnownAddress) {
    const auto finish = [&](const std::string& email, const std::string& code) {
        return server
            .Call(guest, "POST", "userinfos/finish_registration", Field("registration_key", code).Add("email", email))
            .status;
    };
    Register("cy@example.org");
    Register("dee@example.org");
    // Uses up the sender's tries without an address. Afterwards the right code fails without its
    // address and works with it, because tries that name an address are counted for that address.
    for (int attempt = 0; attempt < 10; ++attempt) Finish("WRONG");
    EXPECT_EQ(Finish(server.CodeFor("cy@example.org")).status, 429);
    EXPECT_EQ(finish("cy@example.org", server.CodeFor("dee@example.org")), 404) << "a code is for its own address";
    EXPECT_EQ(finish("cy@example.org", server.CodeFor("cy@example.org")), 200);

    // Ten wrong tries for one address block that address as well, so the eleventh is refused even
    // with the right code.
    for (int attempt = 0; attempt < 10; ++attempt) EXPECT_EQ(finish("dee@example.org", "WRONG"), 404);
    EXPECT_EQ(finish("dee@example.org", server.CodeFor("dee@example.org")), 429);
    EXPECT_EQ(finish("not an address", "WRONG"), 400);
}

TEST_F(Accounts, SearchingByExactEmailIsLimited) {
    const auto find = [&](const std::string& filter) {
        return server.Call(ann, "GET", "userinfos/find?filter=" + filter).status;
    };
    // Thirty searches for complete addresses pass, found or not, and the next is refused. A search
    // for part of a name is not counted, and Bob still has his own allowance.
    for (int search = 0; search < 30; ++search) ASSERT_EQ(find(fmt::format("u{}@example.org", search)), 200);
    EXPECT_EQ(find("bob@example.org"), 429);
    EXPECT_EQ(find("bob"), 200);
    EXPECT_EQ(server.Call(bob, "GET", "userinfos/find?filter=ann@example.org").json["app_users"].AsArray().size(), 1);
}

TEST_F(Accounts, MailGoesOnlyToPlainAddressesAndNotWithoutEnd) {
    // Among the refused inputs are one with a line break, which would start a new header line in
    // the mail, and one with a byte that is not valid UTF-8.
    for (const char* email :
         {"", "a@b.", "a b@c.de", "../x@c.de", "a@c.de\nBcc: x@y.z", "<a@c.de>", "a@b@c", "\xff@c.de"})
        EXPECT_EQ(Register(email), 400) << email;
    // Five mails go to one address; the sixth request is refused with 429.
    for (int mail = 0; mail < 5; ++mail) EXPECT_EQ(Register("cy@example.org"), 200);
    EXPECT_EQ(Register("cy@example.org"), 429);
}

// Without a mail server the code is left in the outbox, and only a caller on this machine is told where.
TEST_F(Accounts, AServerWithoutMailTellsALocalCallerWhereTheCodeLies) {
    const auto reply = server.Call(guest, "POST", "userinfos/register", Field("email", "ann@example.org")).json;
    EXPECT_EQ(reply["outbox"], (server.DataFolder() / "outbox").string());
    server.peer = "10.0.0.2";
    EXPECT_TRUE(
        server.Call(guest, "POST", "userinfos/register", Field("email", "bo@example.org")).json["outbox"].IsNull());
}

TEST_F(Accounts, ACodeThatCannotBeMailedIsRefusedAndNotLeftInTheOutbox) {
    // The mail settings are read when the server starts, so the file has to be written before the
    // restart. Port 1 on this machine stands for a mail server that does not answer.
    engine::WriteFile(server.DataFolder() / "mail.json",
                      R"({ "server": "smtp://127.0.0.1:1", "from": "orvane@example.org" })");
    Restart();
    const auto reply = server.Call(guest, "POST", "userinfos/register", Field("email", "cy@example.org"));
    EXPECT_EQ(reply.status, 503);
    EXPECT_EQ(reply.json["message"], "The code could not be sent. Please try again later.");
    // CodeFor throws when it finds no code, which shows that the unsent one was not left behind.
    EXPECT_THROW(server.CodeFor("cy@example.org"), std::exception);
    engine::WriteFile(server.DataFolder() / "mail.json", R"({ "server": "smtp://127.0.0.1:1" })");
    server.Stop();
    EXPECT_THROW(server.Start(), engine::Error) << "a mail server without a sender";
    // Without the file the server starts again, so the test ends with it running.
    std::filesystem::remove(server.DataFolder() / "mail.json");
    server.Start();
}

TEST_F(Accounts, TokensAreStoredHashedAndRevokedByLogout) {
    EXPECT_EQ(StatusOf(guest), 200);
    EXPECT_TRUE(Get(guest, "userinfos/show")["app_user"].IsNull());
    EXPECT_EQ(StatusOf("unknown"), 401);
    EXPECT_EQ(StatusOf(""), 401);

    const std::string second = server.SignUp("Ann"), third = server.SignUp("Ann");
    // Looks for the plain token in the entries directly inside the data folder; an entry that
    // yields no content counts as empty.
    for (const auto& entry : std::filesystem::directory_iterator(server.DataFolder()))
        EXPECT_FALSE(engine::Contains(engine::ReadFile(entry.path()).value_or(""), third)) << entry.path();

    // A plain logout ends only the token it is called with, so Ann's second sign-in still works.
    // The guest's request for all devices must end neither hers nor the guest's own access.
    server.Call(ann, "PUT", "userinfos/logout");
    server.Call(guest, "PUT", "userinfos/logout", Field("all_devices", ""));
    EXPECT_EQ(StatusOf(ann), 401);
    EXPECT_EQ(StatusOf(second), 200);
    // Now all of Ann's sign-ins end, including the third, which made no call itself. The restart
    // shows that this is stored and not just kept in memory.
    server.Call(second, "PUT", "userinfos/logout", Field("all_devices", ""));
    Restart();
    EXPECT_EQ(StatusOf(third), 401);
    EXPECT_EQ(StatusOf(bob), 200);
    EXPECT_EQ(StatusOf(guest), 200);
}

TEST_F(Accounts, ValidateGivesNamesThatUpdateAccepts) {
    // Display names lose outer blanks, runs of white space and angle brackets. Identifiers are put
    // in lower case, "ö" becomes "oe", "ß" becomes "ss" and a blank becomes "_". "ANN" clashes
    // with Ann's identifier and gets a 2, while Bob may keep his own.
    const struct {
        const char *name, *id, *expectedName, *expectedId;
    } cases[] = {{"  Jörg \n <b>Maß ", "Jörg Maß", "Jörg bMaß", "joerg_mass"},
                 {"Bob", "ANN", "Bob", "ann2"},
                 {"Bob", "bob", "Bob", "bob"},
                 {"Bob", "guest#123", "Bob", "guest123"},
                 {" ", " ", "", ""}};
    for (const auto& each : cases) {
        const Form form = Field("app_user[username]", each.name).Add("app_user[unique_username]", each.id);
        const Json user = server.Call(bob, "POST", "userinfos/validate", form).json["app_user"];
        EXPECT_EQ(user["username"].AsString(), each.expectedName);
        EXPECT_EQ(user["unique_username"].AsString(), each.expectedId);
    }
    // Unlike validate, update does not look for a free identifier but answers 409. The new display
    // name in the same request is not stored either.
    const Form taken = Field("app_user[username]", "Robert").Add("app_user[unique_username]", "ann");
    EXPECT_EQ(server.Call(bob, "PUT", "userinfos/update", taken).status, 409);
    EXPECT_EQ(Get(bob, "userinfos/show")["app_user"]["username"], "Bob") << "a refused request changes nothing";
}

TEST_F(Accounts, SearchStaysInsideTheOrganisation) {
    // The filter is escaped for the URL, so "%" and the quote reach the search as typed. They have
    // to match as plain characters, not as a wildcard or as part of a query.
    const auto find = [&](const std::string& filter) {
        return Column(Get(ann, "userinfos/find?filter=" + engine::UrlEscape(filter))["app_users"], "username");
    };
    EXPECT_THAT(find("BO"), ElementsAre("Bob"));
    EXPECT_THAT(find("%"), ElementsAre());
    EXPECT_THAT(find("' OR 1=1 --"), ElementsAre());
    EXPECT_EQ(server.Call(guest, "GET", "userinfos/find?filter=b").status, 403);
    // Bob was found by the same letters before; once he has moved to the other organisation, Ann's
    // search no longer returns him.
    SwitchToAway(bob);
    EXPECT_THAT(find("bo"), ElementsAre());
    EXPECT_EQ(Get(bob, "userinfos/content")["org_name"], "Away");
}

}  // namespace
