/*
 * Checks who may read, join, write and own a workspace, how invite codes and guest ids grant and
 * end that access, which sessions the gate admits a caller to, and what happens to snapshots and
 * malformed requests. Each test starts with one workspace that Ann creates through the API; Ann,
 * Bob or a guest then acts on it, and the effect is measured by sending further requests. RightsOf
 * is the usual measure: it folds several HTTP replies and the gate's answer into one string. Time
 * passes through `clock`, so the 24-hour limits need no waiting.
 */
#include "ApiFixture.h"
#include "support/core/StoredSnapshot.h"

namespace {

using testing::ElementsAre;

// Guests here share the one `guest` token, so the id sent beside it is what tells two of them
// apart.
constexpr const char* invitedGuest = "0123456789abcdef0123";
constexpr const char* otherGuest = "fedcba98765432100123";
// A valid snapshot with one object. RightsOf posts it as its write probe, and the snapshot test
// expects it to outlast the refused posts.
constexpr const char* oneObject = R"({"data":[{"name":"Cube","id":7,"position":{"x":1.5,"y":0,"z":-2}}]})";

class Workspaces : public ApiFixture {
protected:
    /// What the caller can do with Ann's workspace, of "read join write own".
    std::string RightsOf(const std::string& token, const std::string& guestId = otherGuest) {
        // Yields true for a 200 only. A 403 or 404 counts as "may not", and any other status fails
        // the test, so a 400 or 500 cannot pass for a missing right.
        const auto can = [&](const char* method, const std::string& suffix, const Form& form = {}) {
            const auto reply = server.Call(token, method, path + suffix, form, guestId);
            EXPECT_TRUE(reply.status == 200 || reply.status == 403 || reply.status == 404) << reply.body;
            return reply.status == 200;
        };
        // A PUT without fields serves as the probe for ownership: the owner gets 200 and the
        // workspace keeps its name and settings.
        const bool reads = can("GET", ""), owns = can("PUT", "");
        EXPECT_EQ(can("GET", "/snapshot"), reads);
        EXPECT_EQ(can("PUT", "/access"), owns);
        // Tried only on callers who should be refused. For the owner these calls would succeed,
        // replacing the invite code that a test still holds and deleting the workspace under test.
        if (!owns) {
            EXPECT_FALSE(can("POST", "/generate_invite_code"));
            EXPECT_FALSE(can("DELETE", ""));
        }
        const bool joins = !server.Gate().Admit({token, guestId, "ws-" + id}).refusal;
        // This probe really writes: when it is allowed, the stored snapshot becomes `oneObject`. A
        // test that cares about the snapshot must not call RightsOf in between.
        const bool writes = can("POST", "/snapshot", Field("snapshot_data", oneObject));
        // The words after the first bring their own leading space, so no rights give "", and a
        // caller who could join but not read would show up as " join".
        return std::string(reads ? "read" : "") + (joins ? " join" : "") + (writes ? " write" : "") +
               (owns ? " own" : "");
    }

    // Asks as Ann, the owner. Each call also makes the previous code worthless, so a test that
    // needs a working code must use the latest one.
    std::string NewInviteCode() {
        return server.Call(ann, "POST", path + "/generate_invite_code").json["workspace"]["invite_code"].AsString();
    }
    auto Accept(const std::string& token, const std::string& code, const std::string& guestId = "") {
        return server.Call(token, "POST", "workspaces/check_invite_code", Field("invite_code", code), guestId);
    }
    auto NamesIn(const std::string& token, const char* list) { return Column(Get(token, list)["workspaces"], "name"); }

    // Must stay above `path`: members are initialised in the order of their declaration, and
    // `path` is built from this identifier.
    std::string id = server
                         .Call(ann, "POST", "workspaces/",
                               Field("workspace[name]", "Plan").Add("workspace[asset_bundle_identifier]", "stage"))
                         .json["workspace"]["identifier"]
                         .AsString();
    std::string path = "workspaces/" + id;
};

TEST_F(Workspaces, AccessFollowsTheMemberList) {
    EXPECT_EQ(RightsOf(ann), "read join write own");
    EXPECT_EQ(RightsOf(bob), "");
    EXPECT_EQ(RightsOf(guest), "");

    server.Call(ann, "PUT", path + "/access", Field("workspace[add][]", UuidOf(bob)));
    EXPECT_EQ(RightsOf(bob), "read join write");
    // The same workspace shows up in Bob's shared list but not in his plain one, while the member
    // list that Ann reads names Bob and not herself.
    EXPECT_THAT(NamesIn(bob, "workspaces/?shared"), ElementsAre("Plan"));
    EXPECT_THAT(NamesIn(bob, "workspaces/"), ElementsAre());
    EXPECT_THAT(Column(Get(ann, path)["app_users"], "username"), ElementsAre("Bob"));

    server.Call(ann, "PUT", path + "/access", Field("workspace[remove][]", UuidOf(bob)));
    EXPECT_EQ(RightsOf(bob), "");
    // Called directly because success is 204 here, a status that RightsOf would report as a
    // failure.
    EXPECT_EQ(server.Call(ann, "DELETE", path).status, 204);
    EXPECT_EQ(RightsOf(ann), "");
}

TEST_F(Workspaces, APublicOneIsOpenToItsOrganisationOnly) {
    const std::string code = NewInviteCode();
    server.Call(ann, "PUT", path, Field("workspace[is_public]", "true"));
    EXPECT_EQ(RightsOf(bob), "read join write");
    // The guest has accepted no code, so reading and joining come from the workspace being public;
    // writing still takes an account of the organisation or the code.
    EXPECT_EQ(RightsOf(guest), "read join");
    EXPECT_THAT(NamesIn(guest, "workspaces/"), ElementsAre("Plan"));
    EXPECT_EQ(Get(guest, path)["workspace"]["invite_code"], "") << "the code would give the right to write";

    // From here on Bob is outside Ann's organisation: a valid code, being added by Ann and the
    // public flag all fail to let him in.
    SwitchToAway(bob);
    EXPECT_EQ(Accept(bob, code).status, 404);
    EXPECT_EQ(server.Call(ann, "PUT", path + "/access", Field("workspace[add][]", UuidOf(bob))).status, 400);
    EXPECT_EQ(RightsOf(bob), "");
    EXPECT_THAT(NamesIn(bob, "workspaces/"), ElementsAre());
    // Both may enter a session named "hall", but they get different realms, so the equal name does
    // not bring them together.
    EXPECT_NE(server.Gate().Admit({ann, "", "hall"}).realm, server.Gate().Admit({bob, "", "hall"}).realm);
    EXPECT_TRUE(server.Gate().Admit({"unknown", "", "hall"}).refusal);
}

TEST_F(Workspaces, AnInviteCodeAdmitsOnlyWhoeverPresentsIt) {
    // The initialisers run from left to right, so `replaced` is the older code and is already void
    // when `code` exists.
    const std::string replaced = NewInviteCode(), code = NewInviteCode();
    EXPECT_EQ(Accept(bob, replaced).status, 404);
    EXPECT_EQ(Accept(bob, "").status, 404);
    EXPECT_EQ(Accept(guest, code).status, 400) << "without a guest id every guest would get in";

    EXPECT_EQ(Accept(guest, code, invitedGuest).json["workspace"]["identifier"], id);
    EXPECT_EQ(RightsOf(guest, invitedGuest), "read join write");
    // The access belongs to the guest token together with the id that presented the code. Another
    // id, no id, the same id beside Bob's token, or Ann's UUID used as a guest id gives nothing.
    EXPECT_EQ(RightsOf(guest, otherGuest), "");
    EXPECT_EQ(RightsOf(guest, ""), "");
    EXPECT_EQ(RightsOf(bob, invitedGuest), "");
    EXPECT_EQ(RightsOf(guest, UuidOf(ann)), "");
    Accept(bob, code);
    EXPECT_EQ(RightsOf(bob), "read join write");
}

TEST_F(Workspaces, AGuestsAccessEndsWithANewCodeTheOwnerOrTheDay) {
    const auto guestsOf = [&] { return Column(Get(ann, path)["guests"], "uuid"); };
    Accept(guest, NewInviteCode(), invitedGuest);
    ASSERT_EQ(RightsOf(guest, invitedGuest), "read join write");
    EXPECT_EQ(Get(bob, path)["guests"], Json()) << "only the owner learns who came";
    // An ASSERT, because `front()` below needs a non-empty list.
    ASSERT_EQ(guestsOf().size(), 1);

    // Guests are removed through the same field as accounts, using the uuid that the owner's list
    // shows for them.
    server.Call(ann, "PUT", path + "/access", Field("workspace[remove][]", guestsOf().front()));
    EXPECT_EQ(RightsOf(guest, invitedGuest), "");
    EXPECT_THAT(guestsOf(), ElementsAre());

    const std::string code = NewInviteCode();
    Accept(guest, code, invitedGuest);
    Accept(bob, code);
    NewInviteCode();
    EXPECT_EQ(RightsOf(guest, invitedGuest), "") << "a new code ends what the old one gave to guests";
    EXPECT_EQ(RightsOf(bob), "read join write") << "but not to accounts, which the owner sees and removes";

    // The code made just above was not kept, so it is read back from the workspace, which shows it
    // to its owner.
    const std::string lastCode = Get(ann, path)["workspace"]["invite_code"].AsString();
    Accept(guest, lastCode, invitedGuest);
    // At 23 hours the access still holds, and using it does not prolong it: one more hour makes
    // exactly 24, and it is gone from both the rights and the guest list.
    clock->Advance(23 * 3600);
    EXPECT_EQ(RightsOf(guest, invitedGuest), "read join write");
    clock->Advance(3600);
    EXPECT_EQ(RightsOf(guest, invitedGuest), "");
    EXPECT_THAT(guestsOf(), ElementsAre());

    // Signing in ends the guest's entries too.
    Accept(guest, lastCode, invitedGuest);
    server.Call(guest, "POST", "userinfos/register", Field("email", "gus@example.org"), invitedGuest);
    server.Call(guest, "POST", "userinfos/finish_registration",
                Field("registration_key", server.CodeFor("gus@example.org")), invitedGuest);
    EXPECT_EQ(RightsOf(guest, invitedGuest), "");
}

TEST_F(Workspaces, ASessionAdmitsOnlyWhereTheBackEndLetsIn) {
    const auto admits = [&](const std::string& token, const std::string& session, const char* guestId = invitedGuest) {
        const auto admission = server.Gate().Admit({token, guestId, session});
        // A refusal has to carry a text; an empty one would fail here even where the refusal
        // itself is expected.
        if (admission.refusal) EXPECT_FALSE(admission.refusal->empty());
        return !admission.refusal;
    };
    // A room of the content list, alone or with a code; the campus ("hall" here too); nothing else.
    const std::pair<std::string, bool> sessions[] = {{"hall", true},     {"hall-4711", true}, {"hall-default", true},
                                                     {"unbuilt", false}, {"hall-", false},    {"hallway", false},
                                                     {"made-up", false}, {"", false},         {"ws-" + id, false}};
    for (const auto& [session, admitted] : sessions) EXPECT_EQ(admits(guest, session), admitted) << session;

    const auto joined =
        server.Call(guest, "POST", "seminars/join", Field("seminarCode", server.SeminarCode()), invitedGuest);
    const std::string seminar = joined.json["seminar"]["sessionRoomName"].AsString();
    EXPECT_FALSE(admits(ann, seminar)) << "the public guest token is no pass to a seminar";
    EXPECT_FALSE(admits(guest, seminar, otherGuest));
    EXPECT_TRUE(admits(guest, seminar));
    clock->Advance(24 * 3600);
    EXPECT_FALSE(admits(guest, seminar));
    // The guest's admission has run out, yet the seminar code still works: Ann joins with it and
    // is admitted to the same session name.
    server.Call(ann, "POST", "seminars/join", Field("seminarCode", server.SeminarCode()));
    EXPECT_TRUE(admits(ann, seminar));
}

TEST_F(Workspaces, ASnapshotIsReplacedWholeOrNotAtAll) {
    const auto post = [&](const std::string& text) {
        return server.Call(ann, "POST", path + "/snapshot", Field("snapshot_data", text));
    };
    EXPECT_EQ(server.Call(ann, "GET", path + "/snapshot").body, R"({"data":[]})");
    ASSERT_EQ(post(storedSnapshot).status, 200);
    // Compared as text, so a stored snapshot must come back byte for byte, not merely as
    // equivalent JSON.
    EXPECT_EQ(server.Call(ann, "GET", path + "/snapshot").body, storedSnapshot);
    ASSERT_EQ(post(oneObject).status, 200);
    // Each entry breaks one thing: the outer shape, a field's type or range, or the syntax. For
    // instance, 1e300 is a valid JSON number but far beyond a float, and the 100000 open brackets
    // would exhaust a parser that recurses without a limit.
    for (const std::string& bad : std::vector<std::string>{
             "", "null", "[]", "{}", R"({"data":null})", R"({"data":[1]})", R"({"data":[{"id":null}]})",
             R"({"data":[{"id":-1}]})", R"({"data":[{"scale":{"x":1e300}}]})", R"({"data":[{"position":{"x":"1"}}]})",
             R"({"data":[{"name":"a"})", R"({"data":[{"drawProperties":{"DrawPoints":[3]}}]})",
             std::string(100000, '[')}) {
        const auto reply = post(bad);
        EXPECT_EQ(reply.status, 400) << bad.substr(0, 60);
        EXPECT_TRUE(reply.json["message"].IsString());
    }
    // Reading after the restart shows that the last good snapshot was kept and that none of the
    // refused posts replaced any part of it.
    Restart();
    EXPECT_EQ(Get(ann, path + "/snapshot"), Json::Parse(oneObject));
}

TEST_F(Workspaces, MalformedRequestsAreRefusedAndChangeNothing) {
    const Json before = Get(ann, path);
    // Moves time on, so that a timestamp touched by a refused request would differ from `before`.
    clock->Advance(5);
    // In the third case the name is fine and only `is_public` is bad, so the name must not be
    // applied either. %zz is no hex escape, and %ff decodes to a byte that is not valid UTF-8.
    const struct {
        const char *suffix, *type;
        std::string body;
        int status;
    } cases[] = {
        {"", "application/x-www-form-urlencoded", "workspace[name]=%zz", 400},
        {"", "application/x-www-form-urlencoded", "workspace[name]=%ff", 400},
        {"", "application/x-www-form-urlencoded", "workspace[name]=New&workspace[is_public]=maybe", 400},
        {"", "application/x-www-form-urlencoded", "workspace[name]=" + std::string(300, 'a'), 400},
        {"", "application/x-www-form-urlencoded", std::string(100000, 'a'), 413},
        {"", "multipart/form-data; boundary=b", "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\ncut off",
         400},
        {"", "application/json", "{}", 400},
        {"'%20OR%20'1'='1", "", "", 404},
        {"%00", "", "", 404},
        {"/../x", "", "", 404},
    };
    for (const auto& each : cases) {
        // Built by hand instead of through a Form, so that broken escapes, the cut-off multipart
        // body and the odd paths are sent exactly as written.
        engine::HttpRequest request{"PUT", "https://server/api/v1/" + path + each.suffix, {}, each.body};
        request.headers.Set("Authorization", "Token " + ann);
        request.headers.Set("Content-Type", each.type);
        const auto reply = server.Send(request);
        EXPECT_EQ(reply.status, each.status) << each.suffix << each.body.substr(0, 60);
        EXPECT_TRUE(reply.json["message"].IsString());
    }
    EXPECT_EQ(Get(ann, path), before);
    EXPECT_EQ(server.Call(ann, "POST", "workspaces/", Field("workspace[asset_bundle_identifier]", "hall")).status, 400);
    EXPECT_EQ(server.Call(guest, "POST", "workspaces/", Field("workspace[asset_bundle_identifier]", "stage")).status,
              403);
}

}  // namespace
