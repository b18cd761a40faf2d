#include "services/api/Call.h"

#include "engine/core/Text.h"
#include "engine/core/time/DateTime.h"

namespace services {
namespace {

/// Shorter ids could be guessed, and with them another guest's invitations.
constexpr size_t minGuestIdLength = 16;

std::filesystem::path DatabaseFile(const BackendSettings& settings) {
    std::filesystem::create_directories(settings.dataFolder);
    return settings.dataFolder / "server.sqlite";
}

Database& Migrated(const DatabasePool::Lease& database) {
    MigrateSchema(*database);
    return *database;
}

}  // namespace

std::string FormatTime(int64_t time) {
    return engine::FormatIsoTime(engine::WallTime(std::chrono::milliseconds(time)));
}

int64_t Store::Now() const {
    return std::chrono::floor<std::chrono::milliseconds>(settings.clock->Wall().time_since_epoch()).count();
}

Store::Store(BackendSettings given)
    : settings(std::move(given)),
      databases(DatabaseFile(settings), settings.flushToDisk),
      files(Migrated(databases.Take()), settings.dataFolder / "files", settings.random) {}

std::optional<Caller> Identify(Store& store, Database& database, std::string_view token, std::string_view guestId) {
    if (token.empty()) return std::nullopt;
    Caller caller;
    if (SameSecret(token, store.settings.guestToken)) {
        caller.organisation = store.catalogue.Home().identifier;
        if (guestId.size() >= minGuestIdLength) caller.member = "guest:" + Digest(guestId);
        caller.entriesSince = store.Now() - guestEntryLength + 1;
        return caller;
    }

    caller.tokenHash = Digest(token);
    const auto account = database.First(
        "SELECT uuid, organisation, unique_username FROM tokens JOIN accounts ON uuid = account WHERE hash = ?1",
        {caller.tokenHash});
    if (!account) return std::nullopt;
    caller.uuid = caller.member = account->Text("uuid");
    caller.organisation = store.catalogue.OrganisationOrHome(account->Text("organisation")).identifier;
    caller.uniqueUsername = account->Text("unique_username");
    return caller;
}

Reply Reply::NoContent() {
    Reply reply("", "");
    reply.status = 204;
    return reply;
}

std::optional<std::string> Call::Text(std::string_view field, size_t maxBytes) const {
    const engine::Form::Field* found = form.Find(field);
    if (!found) return std::nullopt;
    if (found->value.size() > maxBytes) throw Refusal(400, fmt::format("{} is too long.", field));
    if (engine::Utf8::Repair(found->value) != found->value || found->value.find('\0') != std::string::npos)
        throw Refusal(400, fmt::format("{} is not valid text.", field));
    return found->value;
}

std::string Call::RequiredText(std::string_view field, size_t maxBytes) const {
    auto text = Text(field, maxBytes);
    if (!text) throw Refusal(400, fmt::format("{} is missing.", field));
    return std::move(*text);
}

std::optional<bool> Call::Flag(std::string_view field) const {
    const auto text = Text(field);
    if (!text) return std::nullopt;
    if (text == "true" || text == "True") return true;
    if (text == "false" || text == "False") return false;
    throw Refusal(400, fmt::format("{} must be true or false.", field));
}

std::string Call::Query(std::string_view name) const {
    const engine::Form::Field* found = query.Find(name);
    if (!found) throw Refusal(400, fmt::format("{} is missing.", name));
    return found->value;
}

Row Call::RedeemCode(std::string_view field, const std::function<std::optional<Row>(const std::string&)>& find,
                     std::string_view who) {
    const std::string key = fmt::format("{} {} {}", field, peer, who);
    if (store.wrongCodes.IsExhausted(key, Now()))
        throw Refusal(429, "Too many wrong codes. Please try again in ten minutes.");
    if (auto row = find(NormaliseCode(RequiredText(field)))) return std::move(*row);
    store.wrongCodes.Count(key, Now());
    throw Refusal(404, "This code is wrong or no longer valid.");
}

Reply Call::SendFile(const std::string& address) const {
    const auto row = database.First("SELECT mime_type FROM files WHERE address = ?1", {address});
    if (!row) throw Refusal(404, "There is no such file.");
    Reply reply("", row->Text("mime_type"));
    reply.file = store.files.PathOf(address);
    return reply;
}

}  // namespace services
