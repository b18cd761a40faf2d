#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/http/Form.h"
#include "engine/http/Message.h"
#include "services/Settings.h"
#include "services/security/AttemptLimit.h"
#include "services/seed/Catalogue.h"
#include "services/store/FileStore.h"

namespace services {

using engine::Json;

/// Everything the endpoints share.
struct Store {
    explicit Store(BackendSettings settings);

    /// Milliseconds since 1970, as the database keeps times.
    int64_t Now() const;
    std::string FileUrl(const std::string& address) const { return settings.origin + "/files/" + address; }

    BackendSettings settings;
    DatabasePool databases;
    FileStore files;
    Catalogue catalogue;
    /// Held by a request that changes the database, for its transaction alone.
    std::mutex writing;
    AttemptLimit wrongCodes{10};
    AttemptLimit emailSearches{30};
    AttemptLimit mailsPerAddress{5};
    AttemptLimit mailsPerPeer{200};
};

/// Who is asking.
struct Caller {
    bool IsGuest() const { return uuid.empty(); }

    std::string uuid;
    /// The key in a workspace's member list. Empty for a guest who sent no guest id.
    std::string member;
    std::string organisation;
    std::string uniqueUsername;
    std::string tokenHash;
    /// Entries of the caller in member lists count from this time on: a guest's last a day.
    int64_t entriesSince = 0;
};

/// How long a guest keeps what an invite or seminar code gave it, in milliseconds.
constexpr int64_t guestEntryLength = 24 * 60 * 60 * 1000;

/// Empty for an unknown or revoked token.
std::optional<Caller> Identify(Store& store, Database& database, std::string_view token, std::string_view guestId);

/// Thrown by an endpoint to answer with an error. Whatever it had changed is undone.
struct Refusal : std::runtime_error {
    Refusal(int status, const std::string& message) : std::runtime_error(message), status(status) {}
    int status;
};

struct Reply {
    Reply(Json::Members members) : body(Json(std::move(members)).Dump()) {}
    Reply(std::string body, std::string contentType) : body(std::move(body)), contentType(std::move(contentType)) {}

    static Reply Message(std::string text) { return Json::Members{{"message", std::move(text)}}; }
    static Reply NoContent();

    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::filesystem::path file;  ///< Sent in place of `body` when set.
};

/// One request, as an endpoint sees it. The readers throw a `Refusal` for what they cannot accept.
struct Call {
    std::optional<std::string> Text(std::string_view field, size_t maxBytes = 255) const;
    std::string RequiredText(std::string_view field, size_t maxBytes = 255) const;
    std::optional<bool> Flag(std::string_view field) const;
    std::string Query(std::string_view name) const;

    /// Looks a typed code up. A sender who has tried too many wrong ones is refused without a look. Wrong codes
    /// count for the network address and `who` (an e-mail or an account that the code is for), so that others
    /// behind the same address are not locked out; without `who` they count for the address alone.
    Row RedeemCode(std::string_view field, const std::function<std::optional<Row>(const std::string&)>& find,
                   std::string_view who = {});

    int64_t Now() const { return store.Now(); }
    Reply SendFile(const std::string& address) const;

    Store& store;
    Database& database;
    FileStore::Changes& files;
    Caller caller;
    std::string peer;  ///< The sender's network address.
    std::string id;    ///< The path segment that the route's "*" stands for.
    engine::Form form;
    engine::Form query;
    engine::HttpHeaders headers;
    /// Run in order once the request's changes are committed, outside the lock that requests share: what leaves the
    /// server, such as a mail, goes only for what was kept, and its slow disk writes hold up no other request.
    std::vector<std::function<void()>> afterCommit;
    std::string checked;  ///< What the route's `check` made of the body.
};

enum class Audience {
    Anyone,         ///< No credentials.
    GuestsAndUp,    ///< The guest token or an account's.
    Accounts,       ///< An account's token.
    BundleReaders,  ///< Any token, or the bundle server's user name and password.
};

struct Route {
    std::string_view method;
    std::string_view path;  ///< One segment may be "*".
    Audience audience;
    std::function<Reply(Call&)> handler;
    size_t bodyLimit = 64 << 10;  ///< Bytes.
    /// Runs before the transaction, outside any lock, for the slow checks of a large body.
    std::function<void(Call&)> check = nullptr;
    /// Runs without a caller or a transaction: it must not touch the database.
    bool standalone = false;
};

using Routes = std::vector<Route>;

Routes AccountRoutes();
Routes ContentRoutes();
Routes MediaRoutes();
Routes WorkspaceRoutes();

/// ISO 8601 in UTC, from milliseconds since 1970.
std::string FormatTime(int64_t time);

template <class Range, class Describe>
Json::Array ListOf(const Range& items, Describe describe) {
    Json::Array list;
    for (const auto& item : items) list.push_back(describe(item));
    return list;
}

/// What colleagues see of an account.
Json DescribeColleague(const Row& account);
/// The caller's own workspaces and the organisation's public ones.
Json::Array OwnAndPublicWorkspaces(Call& call);
/// The workspace, if the caller may read it and join its session.
std::optional<Row> FindReadableWorkspace(Database& database, const Caller& caller, std::string_view identifier);

}  // namespace services
