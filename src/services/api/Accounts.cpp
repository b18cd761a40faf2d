/*
 * Signs people in by a mailed code and lets them manage their account. `Register` stores the
 * digest of a code and sends the code out; `FinishRegistration` redeems it, creates the account if
 * there is none, and hands out a token. The database holds digests of codes and tokens, not the
 * values themselves. The handlers run inside the request's transaction, so a `Refusal` thrown
 * halfway also undoes the rows changed before it.
 */
#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/storage/Files.h"
#include "engine/http/Url.h"
#include "services/api/Call.h"
#include "services/api/Names.h"

namespace services {
namespace {

// Used for both the mail's text and the stored expiry, which keeps the two in agreement.
constexpr int64_t codeMinutes = 15;

Json::Members DescribeAccount(Call& call, const std::string& uuid) {
    // The row is dereferenced untested, so the uuid must belong to an existing account.
    const Row account = *call.database.First("SELECT * FROM accounts WHERE uuid = ?1", {uuid});
    const Catalogue& catalogue = call.store.catalogue;
    return {{"email", account.Text("email")},
            {"username", account.Text("username")},
            {"unique_username", account.Text("unique_username")},
            {"uuid", uuid},
            {"avatar_model_id", account.Text("avatar_model_id")},
            {"org_name", catalogue.OrganisationOrHome(account.Text("organisation")).name},
            {"member_organizations", ListOf(catalogue.organisations, [](const auto& each) { return each.name; })}};
}

Reply Show(Call& call) {
    // Guests have no account row, so they must not reach `DescribeAccount`.
    if (call.caller.IsGuest()) return Reply::Message("Guest");
    return Json::Members{{"app_user", DescribeAccount(call, call.caller.uuid)}};
}

/// Mails the code, or leaves it in the outbox where no mail server is set up. Returns that folder then.
std::optional<std::filesystem::path> SendCode(Call& call, const std::string& email, const std::string& code) {
    const BackendSettings& settings = call.store.settings;
    const std::string text = fmt::format("Code: {}\n\nIt works once, within {} minutes.\n", code, codeMinutes);
    const std::string subject = "Your Orvane sign-in code";
    // The mail goes out before the commit, so if sending fails, the refusal withdraws the stored
    // code as well.
    if (settings.mailServer) {
        try {
            engine::SendMail(*settings.mailServer, {.to = email, .subject = subject, .body = text});
            return std::nullopt;
        } catch (const engine::Error& error) {
            engine::Log::Warning("A sign-in code could not be mailed: {}", error.what());
            throw Refusal(503, "The code could not be sent. Please try again later.");
        }
    }
    std::string stamp = FormatTime(call.Now());
    // Colons and hyphens are dropped for the file name. The random part keeps two mails of the
    // same moment apart.
    std::erase_if(stamp, [](char c) { return c == ':' || c == '-'; });
    auto folder = settings.dataFolder / "outbox";
    const auto path = folder / fmt::format("{}-{}.eml", stamp, RandomHex(settings.random, 8));
    std::string mail =
        fmt::format("To: {}\nSubject: {}\nContent-Type: text/plain; charset=utf-8\n\n{}", email, subject, text);
    // Only a code that was kept leaves the server, and its slow disk write holds up no other request.
    call.afterCommit.emplace_back([&settings, path, email, mail = std::move(mail)] {
        // Runs after the handler has returned, which is why the path, address and mail are held as
        // copies. The settings belong to the store and outlive the call.
        engine::WriteFile(path, mail, engine::FileAccess::OwnerOnly);
        settings.announce(fmt::format("Mail for {} is in {}", email, path.string()));
    });
    // The file itself does not exist yet at this point.
    return folder;
}

// Looks up no account, so the reply does not reveal whether the address has one.
Reply Register(Call& call) {
    const auto email = NormaliseEmail(call.RequiredText("email"));
    if (!email) throw Refusal(400, "This is not a valid e-mail address.");
    Store& store = call.store;
    // Both limits are tested before either is counted, so a refused request uses up no attempt.
    if (store.mailsPerAddress.IsExhausted(*email, call.Now()) || store.mailsPerPeer.IsExhausted(call.peer, call.Now()))
        throw Refusal(429, "Too many codes were requested. Please try again in ten minutes.");
    store.mailsPerAddress.Count(*email, call.Now());
    store.mailsPerPeer.Count(call.peer, call.Now());

    const std::string code = RandomCode(store.settings.random, 8);
    call.database.Run("DELETE FROM registrations WHERE expires_at <= ?1", {call.Now()});
    // Times are in milliseconds: 15 * 60 * 1000 makes the code valid for 900000 of them.
    call.database.Run("INSERT OR REPLACE INTO registrations VALUES (?1, ?2, ?3)",
                      {*email, Digest(code), call.Now() + codeMinutes * 60 * 1000});
    const auto outbox = SendCode(call, *email, code);
    Json::Members reply{{"message", fmt::format("A sign-in code was sent to {}.", *email)}};
    // Only a user on this machine can open the folder, and only they are told where it is.
    if (outbox && engine::IsLoopback(call.peer)) reply.emplace_back("outbox", outbox->string());
    return reply;
}

Reply FinishRegistration(Call& call) {
    // With the e-mail given, wrong codes of others behind the same address do not lock its owner out.
    const auto typed = call.Text("email");
    // Without an e-mail the code alone decides. One that was typed but is not valid is refused,
    // and not treated as absent.
    const auto given = typed ? NormaliseEmail(*typed) : std::nullopt;
    if (typed && !given) throw Refusal(400, "This is not a valid e-mail address.");
    const Row registration = call.RedeemCode(
        "registration_key",
        [&](const std::string& code) {
            // Finds and deletes the row in one statement, so a code cannot be redeemed twice. A
            // null third argument switches the comparison of the e-mail off.
            return call.database.First(
                "DELETE FROM registrations WHERE code_hash = ?1 AND expires_at > ?2 AND (?3 IS NULL OR email = ?3) "
                "RETURNING email",
                {Digest(code), call.Now(), given ? Database::Argument(*given) : nullptr});
        },
        given.value_or(""));
    const std::string& email = registration.Text("email");
    // A guest who signs in is a guest no more: what it got as one ends here.
    if (call.caller.IsGuest() && !call.caller.member.empty()) {
        call.database.Run("DELETE FROM members WHERE member = ?1", {call.caller.member});
        call.database.Run("DELETE FROM seminar_entries WHERE member = ?1", {call.caller.member});
    }
    const RandomSource& random = call.store.settings.random;
    // For an e-mail that already has an account this does nothing and the new uuid is discarded.
    // The query below then reads the row that counts, old or new, with the organisation it has.
    call.database.Run("INSERT INTO accounts (uuid, email, organisation) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING",
                      {RandomUuid(random), email, call.store.catalogue.Home().identifier});
    const Row account = *call.database.First("SELECT uuid, organisation FROM accounts WHERE email = ?1", {email});

    // The plain token exists only in this reply. The table gets its digest, so a lost token cannot
    // be looked up, and the user has to sign in again.
    const std::string token = RandomHex(random, 64);
    call.database.Run("INSERT INTO tokens VALUES (?1, ?2)", {Digest(token), account.Text("uuid")});
    const Organisation& organisation = call.store.catalogue.OrganisationOrHome(account.Text("organisation"));
    return Json::Members{{"message", "You are signed in."},
                         {"auth_token", token},
                         {"user_email", email},
                         {"org_name", organisation.name},
                         {"org_identifier", organisation.identifier},
                         {"app_user", DescribeAccount(call, account.Text("uuid"))}};
}

// Leaves out the caller's own row, so keeping one's present user id is no conflict.
bool IsTaken(Call& call, const std::string& userId) {
    return call.database
        .First("SELECT 1 FROM accounts WHERE unique_username = ?1 AND uuid != ?2", {userId, call.caller.uuid})
        .has_value();
}

// Only suggests names and stores nothing, so `Update` has to check the user id again.
Reply Validate(Call& call) {
    const std::string name = NormaliseDisplayName(call.Text("app_user[username]").value_or(""));
    const std::string wanted = NormaliseUserId(call.Text("app_user[unique_username]").value_or(""));
    std::string userId = wanted;
    // If `anna` is taken it tries `anna2`, then `anna3`. The wanted id is cut to 19 characters
    // before the number is added, which bounds the length of the result.
    for (int number = 2; IsTaken(call, userId); ++number) userId = fmt::format("{:.19}{}", wanted, number);
    return Json::Members{{"app_user", Json::Members{{"username", name}, {"unique_username", userId}}}};
}

// Fields that are not sent keep their value. If the user id is refused, a display name changed
// just before is rolled back with it.
Reply Update(Call& call) {
    const std::string& uuid = call.caller.uuid;
    if (const auto typed = call.Text("app_user[username]")) {
        const std::string name = NormaliseDisplayName(*typed);
        if (name.empty()) throw Refusal(400, "The display name is empty.");
        call.database.Run("UPDATE accounts SET username = ?2 WHERE uuid = ?1", {uuid, name});
    }
    if (const auto typed = call.Text("app_user[unique_username]")) {
        const std::string userId = NormaliseUserId(*typed);
        if (userId.empty()) throw Refusal(400, "The user id is empty.");
        // Writers run one at a time, so nobody can take the id between this check and the update.
        if (IsTaken(call, userId)) throw Refusal(409, "This user id is taken.");
        call.database.Run("UPDATE accounts SET unique_username = ?2 WHERE uuid = ?1", {uuid, userId});
    }
    if (const auto avatar = call.Text("app_user[avatar_model_id]", 1024))
        call.database.Run("UPDATE accounts SET avatar_model_id = ?2 WHERE uuid = ?1", {uuid, *avatar});
    return Show(call);
}

Reply Find(Call& call) {
    // An exact e-mail finds an account by it, so trying addresses is limited.
    if (engine::Contains(call.Query("filter"), "@")) {
        // Counted per account, and only for filters with an `@`; searches by name are not limited
        // here.
        if (call.store.emailSearches.IsExhausted(call.caller.uuid, call.Now()))
            throw Refusal(429, "Too many searches by e-mail. Please try again in ten minutes.");
        call.store.emailSearches.Count(call.caller.uuid, call.Now());
    }
    // Stays within the caller's organisation and leaves out accounts that have no user id yet.
    // Names match in part, an e-mail only as a whole. The first sort key is 0 where the id begins
    // with the filter, so `an` lists `anna` before `dan`.
    const auto found = call.database.All(
        "SELECT * FROM accounts WHERE organisation = ?1 AND unique_username IS NOT NULL AND "
        "(instr(unique_username, lower(?2)) OR instr(lower(username), lower(?2)) OR email = lower(?2)) "
        "ORDER BY instr(unique_username, lower(?2)) != 1, unique_username LIMIT 20",
        {call.caller.organisation, call.Query("filter")});
    return Json::Members{{"app_users", ListOf(found, DescribeColleague)}};
}

Reply SwitchOrganisation(Call& call) {
    const auto& organisations = call.store.catalogue.organisations;
    // Clients send the name that `member_organizations` showed them, while the account stores the
    // identifier. Every organisation of the catalogue is open to every account.
    const auto chosen = std::ranges::find(organisations, call.RequiredText("new_organization"), &Organisation::name);
    if (chosen == organisations.end()) throw Refusal(403, "You are not a member of this organisation.");
    call.database.Run("UPDATE accounts SET organisation = ?2 WHERE uuid = ?1", {call.caller.uuid, chosen->identifier});
    return Reply::Message(fmt::format("You are now in {}.", chosen->name));
}

Reply Logout(Call& call) {
    // The presence of the field decides, not its value. Without it only the token that made this
    // request is deleted, and other devices stay signed in.
    if (call.form.Find("all_devices"))
        call.database.Run("DELETE FROM tokens WHERE account = ?1", {call.caller.uuid});
    else
        call.database.Run("DELETE FROM tokens WHERE hash = ?1", {call.caller.tokenHash});
    return Reply::Message("You are signed out.");
}

}  // namespace

// Describes an account to other people, so unlike `DescribeAccount` it leaves out the e-mail.
Json DescribeColleague(const Row& account) {
    return Json::Members{{"username", account.Text("username")},
                         {"unique_username", account.Text("unique_username")},
                         {"uuid", account.Text("uuid")},
                         {"avatar_model_id", account.Text("avatar_model_id")}};
}

Routes AccountRoutes() {
    using enum Audience;
    // The sign-in routes admit guests, who have no account yet. The others demand one, so their
    // handlers use `caller.uuid` without a test.
    return {{"GET", "/api/v1/userinfos/show", GuestsAndUp, Show},
            {"POST", "/api/v1/userinfos/register", GuestsAndUp, Register},
            {"POST", "/api/v1/userinfos/finish_registration", GuestsAndUp, FinishRegistration},
            {"POST", "/api/v1/userinfos/validate", Accounts, Validate},
            {"PUT", "/api/v1/userinfos/update", Accounts, Update},
            {"GET", "/api/v1/userinfos/find", Accounts, Find},
            {"POST", "/api/v1/userinfos/switch_organization", Accounts, SwitchOrganisation},
            {"PUT", "/api/v1/userinfos/logout", Accounts, Logout}};
}

}  // namespace services
