/*
 * Answers the workspace requests of the API: listing, creating, changing, sharing, and loading or
 * saving the snapshot. WorkspaceRoutes ties paths to handlers, and the part of the path under the
 * star arrives as `call.id`. Workspaces are looked up through Select, which holds them to the
 * caller's organisation; handlers for one workspace pass Readable or RequireOwner before they act
 * on it. Handlers that change a workspace's settings or members end in Show, so that the client
 * gets the new state back. A snapshot is checked by CheckSnapshot first and stored by PostSnapshot
 * from `call.checked`.
 */
#include <fmt/format.h>

#include <algorithm>

#include "services/api/Call.h"
#include "services/api/Snapshot.h"

namespace services {
namespace {

constexpr size_t maxDescriptionBytes = 4000;
constexpr size_t maxSnapshotBytes = 16 << 20;

/// Workspaces of organisation ?1, each with its owner's names and whether ?2 is on its member list with an entry
/// made at ?4 or later. ?3 is free for the condition.
std::string Select(std::string_view condition) {
    // The condition goes into the SQL as it stands, so it must be fixed text, with values bound as
    // parameters. The brackets around it matter: without them "owner = ?2 OR is_public" would
    // escape the organisation test and bring in public workspaces of other organisations. A
    // condition may use the `is_member` alias.
    return fmt::format(
        "SELECT w.*, username, unique_username, "
        "EXISTS (SELECT 1 FROM members WHERE workspace = identifier AND member = ?2 AND added_at >= ?4) AS is_member "
        "FROM workspaces w JOIN accounts ON uuid = owner WHERE w.organisation = ?1 AND ({}) ORDER BY w.rowid",
        condition);
}

// Needs a row from Select, because the owner's names come from its join with accounts. The invite
// code goes to the owner alone; others get an empty text in its place.
Json Describe(const Caller& caller, const Row& workspace) {
    const bool owned = workspace.Text("owner") == caller.uuid;
    return Json::Members{{"name", workspace.Text("name")},
                         {"description", workspace.Text("description")},
                         {"identifier", workspace.Text("identifier")},
                         {"asset_bundle_identifier", workspace.Text("bundle")},
                         {"owner_uuid", workspace.Text("owner")},
                         {"owner_username", workspace.Text("username")},
                         {"owner_unique_username", workspace.Text("unique_username")},
                         {"is_public", workspace.Number("is_public") != 0},
                         {"invite_code", owned ? workspace.Text("invite_code") : std::string()},
                         {"updated_at", FormatTime(workspace.Number("updated_at"))}};
}

// ?3 is bound to null here, so a condition that compares with it would match nothing.
Json::Array ListWhere(Call& call, std::string_view condition) {
    return ListOf(call.database.All(Select(condition),
                                    {call.caller.organisation, call.caller.member, nullptr, call.caller.entriesSince}),
                  [&](const Row& workspace) { return Describe(call.caller, workspace); });
}

/// A workspace that the caller may not read looks like one that does not exist.
Row Readable(Call& call) {
    auto workspace = FindReadableWorkspace(call.database, call.caller, call.id);
    if (!workspace) throw Refusal(404, "This workspace does not exist, or you have no access to it.");
    return std::move(*workspace);
}

// Readable comes first, so a caller without access gets 404, while one who can read the workspace
// but does not own it gets 403.
void RequireOwner(Call& call) {
    if (Readable(call).Text("owner") != call.caller.uuid) throw Refusal(403, "Only the owner may do this.");
}

// Called when the contents or settings change. New members and new invite codes leave the time as
// it was.
void Touch(Call& call) {
    call.database.Run("UPDATE workspaces SET updated_at = ?2 WHERE identifier = ?1", {call.id, call.Now()});
}

Reply List(Call& call) {
    return Json::Members{
        {"workspaces", call.query.Find("shared") ? ListWhere(call, "is_member") : OwnAndPublicWorkspaces(call)}};
}

// Takes a row of members, not of accounts, so there is no name to read and a fixed one is given.
Json DescribeGuest(const Row& entry) {
    return Json::Members{{"uuid", entry.Text("member")},
                         {"username", "Guest"},
                         {"unique_username", ""},
                         {"joined_at", FormatTime(entry.Number("added_at"))}};
}

// Reads the workspace afresh, so handlers can end with it after their changes. The join with
// accounts leaves out members that have no account. A guest's entry is listed while its age is
// below `guestEntryLength`: with a length of 100 and the clock at 1000, entries from 901 on are
// shown.
Reply Show(Call& call) {
    const Row workspace = Readable(call);
    // A list that the caller may not see stays empty but is still sent.
    std::vector<Row> members, guests;
    if (!call.caller.IsGuest())
        members = call.database.All(
            "SELECT accounts.* FROM members JOIN accounts ON uuid = member WHERE workspace = ?1 ORDER BY members.rowid",
            {call.id});
    // Only the owner, who may remove them, learns who came as a guest.
    if (workspace.Text("owner") == call.caller.uuid)
        guests = call.database.All(
            "SELECT member, added_at FROM members WHERE workspace = ?1 AND member LIKE 'guest:%' AND added_at >= ?2 "
            "ORDER BY rowid",
            {call.id, call.Now() - guestEntryLength + 1});
    return Json::Members{{"workspace", Describe(call.caller, workspace)},
                         {"app_users", ListOf(members, DescribeColleague)},
                         {"guests", ListOf(guests, DescribeGuest)}};
}

Reply Create(Call& call) {
    const std::string bundle = call.RequiredText("workspace[asset_bundle_identifier]");
    const auto& templates = call.store.catalogue.OrganisationOrHome(call.caller.organisation).templates;
    const auto chosen = std::ranges::find(templates, bundle, &Place::bundle);
    // The custom template is allowed even when the catalogue does not list it; `chosen` is then
    // the end iterator and must not be read.
    if (chosen == templates.end() && bundle != Catalogue::customTemplate)
        throw Refusal(400, "There is no such template.");

    std::string name = call.Text("workspace[name]").value_or("");
    // Without a name from the client the template's name serves, and "Workspace" when there is no
    // template entry to take it from.
    if (name.empty()) name = chosen == templates.end() ? "Workspace" : chosen->name;
    // Show looks up `call.id`, so the new identifier has to be put there. The insert leaves
    // `is_public` and `invite_code` to the table's defaults.
    call.id = RandomHex(call.store.settings.random, 24);
    call.database.Run(
        "INSERT INTO workspaces (identifier, organisation, owner, name, description, bundle, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        {call.id, call.caller.organisation, call.caller.uuid, name,
         call.Text("workspace[description]", maxDescriptionBytes).value_or(""), bundle, call.Now()});
    return Show(call);
}

// A field that the form lacks keeps its value. The time of change is set even when no field was
// sent.
Reply Update(Call& call) {
    RequireOwner(call);
    if (const auto name = call.Text("workspace[name]"))
        call.database.Run("UPDATE workspaces SET name = ?2 WHERE identifier = ?1", {call.id, *name});
    if (const auto description = call.Text("workspace[description]", maxDescriptionBytes))
        call.database.Run("UPDATE workspaces SET description = ?2 WHERE identifier = ?1", {call.id, *description});
    if (const auto isPublic = call.Flag("workspace[is_public]"))
        call.database.Run("UPDATE workspaces SET is_public = ?2 WHERE identifier = ?1", {call.id, int64_t{*isPublic}});
    Touch(call);
    return Show(call);
}

Reply Delete(Call& call) {
    RequireOwner(call);
    call.database.Run("DELETE FROM workspaces WHERE identifier = ?1", {call.id});
    return Reply::NoContent();
}

/// A guest who comes again starts a new day.
void AddMember(Call& call, const std::string& member) {
    // Selecting from workspaces makes this add nothing when the workspace is gone or the member is
    // its owner, so an owner does not get onto the member list of their own workspace.
    call.database.Run(
        "INSERT OR REPLACE INTO members SELECT identifier, ?2, ?3 FROM workspaces "
        "WHERE identifier = ?1 AND owner != ?2",
        {call.id, member, call.Now()});
}

// Additions run before removals, so a user named in both lists ends up without access.
Reply UpdateAccess(Call& call) {
    RequireOwner(call);
    for (const std::string& uuid : call.form.Values("workspace[add][]")) {
        // Keeps users of other organisations off the member list.
        if (!call.database.First("SELECT 1 FROM accounts WHERE uuid = ?1 AND organisation = ?2",
                                 {uuid, call.caller.organisation}))
            throw Refusal(400, "There is no such user in your organisation.");
        AddMember(call, uuid);
    }
    for (const std::string& uuid : call.form.Values("workspace[remove][]"))
        call.database.Run("DELETE FROM members WHERE workspace = ?1 AND member = ?2", {call.id, uuid});
    return Show(call);
}

Reply GenerateInviteCode(Call& call) {
    RequireOwner(call);
    // Guests came with the old code; a new one ends what it gave them.
    call.database.Run("DELETE FROM members WHERE workspace = ?1 AND member LIKE 'guest:%'", {call.id});
    // A workspace has one code, so the old one stops matching in CheckInviteCode. Members with
    // accounts keep their access.
    call.database.Run("UPDATE workspaces SET invite_code = ?2 WHERE identifier = ?1",
                      {call.id, RandomCode(call.store.settings.random, 10)});
    return Show(call);
}

// The path names no workspace; the code does, and only within the caller's organisation. A guest
// without an id is refused because the member list would have nothing to store.
Reply CheckInviteCode(Call& call) {
    if (call.caller.member.empty()) throw Refusal(400, "A guest needs a guest id to accept an invitation.");
    const Row invitation = call.RedeemCode(
        "invite_code",
        [&](const std::string& code) {
            return call.database.First("SELECT identifier FROM workspaces WHERE invite_code = ?1 AND organisation = ?2",
                                       {code, call.caller.organisation});
        },
        call.caller.uuid);
    call.id = invitation.Text("identifier");
    // Has to come before Show, which would answer 404 for a private workspace that the caller has
    // not joined yet. For the owner it adds nothing, and Show works all the same.
    AddMember(call, call.caller.member);
    return Show(call);
}

Reply GetSnapshot(Call& call) {
    // Called for its refusal alone; the row is not needed. A workspace that was never saved then
    // yields a snapshot with empty data, not an error.
    Readable(call);
    const auto snapshot = call.database.First("SELECT data FROM snapshots WHERE workspace = ?1", {call.id});
    return {snapshot ? snapshot->Text("data") : R"({"data":[]})", "application/json"};
}

// Leaves the checked text in `call.checked`, where PostSnapshot finds it, and turns a text that
// clients could not read into a 400 with the reader's message.
void CheckSnapshot(Call& call) {
    try {
        call.checked = CheckedSnapshot(call.RequiredText("snapshot_data", maxSnapshotBytes));
    } catch (const engine::Error& error) {
        throw Refusal(400, error.what());
    }
}

Reply PostSnapshot(Call& call) {
    const Row workspace = Readable(call);
    // For an account, being able to read is enough to save. A guest must be on the member list
    // too, with an entry recent enough to count, so a public workspace alone does not let a guest
    // write.
    if (call.caller.IsGuest() && !workspace.Number("is_member"))
        throw Refusal(403, "Guests may only save a workspace that they were invited to.");
    call.database.Run("INSERT OR REPLACE INTO snapshots VALUES (?1, ?2)", {call.id, call.checked});
    Touch(call);
    return Reply::Message("The workspace was saved.");
}

}  // namespace

// Private workspaces that were merely shared with the caller are left out; List gives those under
// "shared". One that is both public and shared appears in either list.
Json::Array OwnAndPublicWorkspaces(Call& call) {
    return ListWhere(call, "owner = ?2 OR is_public");
}

// Empty alike for an unknown identifier, a workspace of another organisation and a private one
// that the caller has not joined.
std::optional<Row> FindReadableWorkspace(Database& database, const Caller& caller, std::string_view identifier) {
    return database.First(Select("identifier = ?3 AND (owner = ?2 OR is_public OR is_member)"),
                          {caller.organisation, caller.member, identifier, caller.entriesSince});
}

Routes WorkspaceRoutes() {
    using enum Audience;
    // The snapshot route takes bodies of up to 2 * 16 MiB = 32 MiB, while CheckSnapshot holds the
    // field itself to 16 MiB.
    return {{"GET", "/api/v1/workspaces", GuestsAndUp, List},
            {"POST", "/api/v1/workspaces", Accounts, Create},
            {"POST", "/api/v1/workspaces/check_invite_code", GuestsAndUp, CheckInviteCode},
            {"GET", "/api/v1/workspaces/*", GuestsAndUp, Show},
            {"PUT", "/api/v1/workspaces/*", Accounts, Update},
            {"DELETE", "/api/v1/workspaces/*", Accounts, Delete},
            {"PUT", "/api/v1/workspaces/*/access", Accounts, UpdateAccess},
            {"POST", "/api/v1/workspaces/*/generate_invite_code", Accounts, GenerateInviteCode},
            {"GET", "/api/v1/workspaces/*/snapshot", GuestsAndUp, GetSnapshot},
            {"POST", "/api/v1/workspaces/*/snapshot", GuestsAndUp, PostSnapshot, 2 * maxSnapshotBytes, CheckSnapshot}};
}

}  // namespace services
