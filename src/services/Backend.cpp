/*
 * Serves the REST API and the room bundles, and decides who may join a session. `Handle` finds a
 * route, parses the request, leases a database, identifies the caller and runs the route's check
 * and handler, then turns the reply into an HTTP response. A refusal at any of these steps is
 * thrown as `Refusal` and becomes an error response in one place. `Admit` and `Recognise` bypass
 * the routes but identify callers by the same `Identify`. The constructor fills the store and the
 * route table, and the table is only read afterwards.
 */
#include "services/Backend.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/storage/Files.h"
#include "engine/http/Url.h"
#include "services/api/Call.h"
#include "services/avatars/AvatarService.h"
#include "services/geo/GeoLookup.h"
#include "services/seed/Seed.h"
#include "services/speech/SpeechService.h"

namespace services {
namespace {

using engine::Form;
using engine::HttpRequest;
using engine::HttpResponse;

// What `FindRoute` returns; a null `route` means that no pattern and method fitted.
struct Match {
    const Route* route = nullptr;
    std::string_view id;  ///< Still escaped.
    std::string_view query;
};

std::optional<std::string_view> MatchPath(std::string_view pattern, std::string_view path) {
    const size_t star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == path ? std::optional<std::string_view>("") : std::nullopt;
    if (!path.starts_with(pattern.substr(0, star))) return std::nullopt;
    // The prefix test above keeps `star` within the path. With no further slash, the huge length
    // makes `substr` take everything to the end.
    const std::string_view id = path.substr(star, path.find('/', star) - star);
    if (id.empty() || path.substr(star + id.size()) != pattern.substr(star + 1)) return std::nullopt;
    return id;
}

/// The views point into the request.
Match FindRoute(const Routes& routes, const HttpRequest& request) {
    std::string_view target = request.url;
    const size_t start = target.find('/', target.find("://") + 3);
    if (start == std::string_view::npos) return {};
    target.remove_prefix(start);

    std::string_view path = target.substr(0, target.find('?'));
    // Starts behind the question mark. Without one, `min` holds the start at the end of the text,
    // where `substr` gives an empty view instead of throwing.
    const std::string_view query = target.substr(std::min(path.size() + 1, target.size()));
    if (path.ends_with('/')) path.remove_suffix(1);
    // A HEAD request finds the GET route and so runs as a reader.
    const std::string method = request.method == "HEAD" ? "GET" : request.method;
    // The first fit in table order wins. A known path with another method goes on to the end and
    // is answered like an unknown address.
    for (const Route& route : routes)
        if (const auto id = MatchPath(route.path, path); id && route.method == method) return {&route, *id, query};
    return {};
}

// Returns an empty caller for open routes and for readers with the bundle password, so handlers of
// such routes cannot count on an identity.
Caller Authorise(Store& store, Database& database, Audience audience, const HttpRequest& request) {
    if (audience == Audience::Anyone) return {};
    const std::string credentials = request.headers.Get("Authorization").value_or("");
    const BackendSettings& settings = store.settings;
    // With an empty bundle password this way in is closed. A bundle reader who fails here may
    // still present a token below.
    if (audience == Audience::BundleReaders && !settings.bundlePassword.empty() &&
        SameSecret(credentials, engine::BasicAuthorization(settings.bundleUser, settings.bundlePassword)))
        return {};

    constexpr std::string_view scheme = "Token ";
    const auto caller = credentials.starts_with(scheme) ? Identify(store, database, credentials.substr(scheme.size()),
                                                                   request.headers.Get("X-Guest-Id").value_or(""))
                                                        : std::nullopt;
    if (!caller) throw Refusal(401, "Your sign-in is not valid.");
    if (audience == Audience::Accounts && caller->IsGuest()) throw Refusal(403, "Please sign in to do this.");
    return *caller;
}

/// Only one request at a time writes, and its transaction holds nothing but its own work. Readers see the
/// last commit and wait for nobody. A change is answered only once it is on the disk; writers that commit while
/// another waits for the disk share its next trip there, outside the lock.
Reply RunWhole(const Route& route, Call& call, bool writes) {
    // Stays empty for readers. It is declared outside the lambda so that a writer still holds the
    // lock while its transaction commits or is destroyed.
    std::unique_lock<std::mutex> writing;
    if (writes) writing = std::unique_lock(call.store.writing);
    Reply reply = [&] {
        try {
            Transaction transaction(call.database, writes);
            Reply made = route.handler(call);
            transaction.Commit();
            return made;
        } catch (...) {
            // The transaction is already gone here, without a commit, because leaving the try
            // block destroyed it.
            call.files.Settle(false);
            throw;
        }
    }();
    if (writing) writing.unlock();
    // Should this fail, the rows that were kept still name their files, and removed ones go at the next start.
    if (writes) call.database.MakeDurable();
    call.files.Settle(true);
    return reply;
}

// A reply that names a file gets its contents as the body. If the file cannot be read, `value()`
// throws, and `Handle` answers with 500.
HttpResponse ToResponse(Reply reply) {
    HttpResponse response{
        reply.status, {}, reply.file.empty() ? std::move(reply.body) : engine::ReadFile(reply.file).value()};
    if (!reply.contentType.empty()) response.headers.Set("Content-Type", reply.contentType);
    // Replies can carry sign-in tokens and personal data, so no cache may keep them.
    response.headers.Set("Cache-Control", "no-store");
    response.headers.Set("X-Content-Type-Options", "nosniff");
    return response;
}

// `Admit` checks sessions with these prefixes in the database, and all others against the
// catalogue in `IsOffered`.
constexpr std::string_view workspacePrefix = "ws-", seminarPrefix = "seminar-";

/// A room, space or campus of the organisation, or an open session, alone or followed by "-" and a code that its
/// visitors share.
bool IsOffered(const Catalogue& catalogue, const Organisation& organisation, std::string_view session) {
    std::vector<std::string_view> bundles{organisation.startRoom.bundle};
    bundles.insert(bundles.end(), catalogue.openSessions.begin(), catalogue.openSessions.end());
    for (const auto* places : {&organisation.rooms, &organisation.spaces})
        for (const Place& place : *places) bundles.push_back(place.bundle);
    if (const Json* campus = catalogue.clientSettings.Find("campusAssetBundleIdentifier"); campus && campus->IsString())
        bundles.push_back(campus->AsString());
    // The bundle `hall` admits `hall` and `hall-x7`, but not `hall-` or `hallway`. Empty bundle
    // names are skipped, as they would admit a name like `-x`.
    return std::ranges::any_of(bundles, [&](std::string_view bundle) {
        return !bundle.empty() && session.starts_with(bundle) &&
               (session.size() == bundle.size() ||
                (session[bundle.size()] == '-' && session.size() > bundle.size() + 1));
    });
}

HttpResponse ErrorResponse(int status, std::string message) {
    HttpResponse response = ToResponse(Reply::Message(std::move(message)));
    response.status = status;
    return response;
}

}  // namespace

// The order of the groups matters where patterns overlap, since `FindRoute` takes the first fit.
Backend::Backend(BackendSettings settings) : store(std::make_unique<Store>(std::move(settings))) {
    Seed(*store);
    for (const Routes& group : {AccountRoutes(), ContentRoutes(), MediaRoutes(), WorkspaceRoutes(), AvatarRoutes(),
                                SpeechRoutes(), GeoRoutes()})
        routes.insert(routes.end(), group.begin(), group.end());
}

// Defined here because the header only declares `Store`, and `unique_ptr` needs the full type to
// delete it.
Backend::~Backend() = default;

HttpResponse Backend::Handle(const HttpRequest& request, const std::string& peer) {
    try {
        const Match match = FindRoute(routes, request);
        if (!match.route) throw Refusal(404, "There is nothing at this address.");
        if (request.body.size() > match.route->bodyLimit) throw Refusal(413, "The request is too large.");
        // Failures of these three are reported after sign-in on ordinary routes, so a caller who
        // is not signed in gets 401 and not 400.
        auto id = engine::UrlUnescape(match.id);
        auto query = Form::ParseQuery(match.query);
        auto form = Form::Parse(request.headers.Get("Content-Type").value_or(""), request.body);

        // Declared ahead of `files` and `call`, which refer to it, and therefore returned to the
        // pool after both are gone.
        const DatabasePool::Lease database = store->databases.Take();
        FileStore::Changes files(store->files, *database);
        // A standalone handler gets an empty caller and none of the check, write lock or
        // transaction below. Nor is `afterCommit` run here, so such a handler must not rely on it.
        if (match.route->standalone) {
            if (!id || !query || !form) throw Refusal(400, "The request is malformed.");
            Call call{*store,           *database,         files,          {}, peer, std::move(*id),
                      std::move(*form), std::move(*query), request.headers};
            return ToResponse(match.route->handler(call));
        }
        Caller caller = Authorise(*store, *database, match.route->audience, request);
        if (!id || !query || !form) throw Refusal(400, "The request is malformed.");
        Call call{*store,           *database,         files,          std::move(caller), peer, std::move(*id),
                  std::move(*form), std::move(*query), request.headers};
        // Runs before the write lock is taken, so a request refused here holds up no writer.
        if (match.route->check) match.route->check(call);
        Reply reply = RunWhole(*match.route, call, match.route->method != "GET");
        // Reached once the change is stored and the write lock released. If the handler threw, its
        // callbacks are dropped.
        for (const auto& then : call.afterCommit) then();
        return ToResponse(std::move(reply));
    } catch (const Refusal& refusal) {
        return ErrorResponse(refusal.status, refusal.what());
    } catch (const std::exception& error) {
        // The details go to the log, while the client gets a general sentence.
        engine::Log::Error("A {} request failed: {}", request.method, error.what());
        return ErrorResponse(500, "The server could not do this.");
    }
}

// Zero for an unknown address lets a server turn its body away unread.
size_t Backend::BodyLimit(const HttpRequest& request) const {
    const Match match = FindRoute(routes, request);
    return match.route ? match.route->bodyLimit : 0;
}

engine::Admission Backend::Admit(const engine::JoinRequest& request) {
    const DatabasePool::Lease database = store->databases.Take();
    const auto caller = Identify(*store, *database, request.token, request.guestId);
    if (!caller) return {.refusal = "Your sign-in is not valid."};
    const std::string& session = request.session;
    if (session.starts_with(workspacePrefix)) {
        if (!FindReadableWorkspace(*database, *caller, session.substr(workspacePrefix.size())))
            return {.refusal = "You have no access to this workspace."};
    } else if (session.starts_with(seminarPrefix)) {
        // An entry older than `entriesSince` no longer counts, and the code has to be given again.
        if (!database->First("SELECT 1 FROM seminar_entries WHERE session = ?1 AND member = ?2 AND entered_at >= ?3",
                             {session, caller->member, caller->entriesSince}))
            return {.refusal = "Please enter the seminar's code first."};
    } else if (!IsOffered(store->catalogue, store->catalogue.OrganisationOrHome(caller->organisation), session)) {
        return {.refusal = "There is no such room."};
    }
    return {.user = caller->IsGuest() ? "guest" : caller->uniqueUsername, .realm = caller->organisation};
}

// Says who is asking without looking at the session, so it grants no access to a particular room.
engine::Admission Backend::Recognise(const engine::JoinRequest& request) {
    const DatabasePool::Lease database = store->databases.Take();
    const auto caller = Identify(*store, *database, request.token, request.guestId);
    if (!caller) return {.refusal = "Your sign-in is not valid."};
    return {.user = caller->IsGuest() ? "guest" : caller->uniqueUsername, .realm = caller->organisation};
}

// The reference points into the store and is valid as long as this object lives.
const engine::Json& Backend::ClientSettings() const {
    return store->catalogue.clientSettings;
}

}  // namespace services
