#include <fmt/format.h>

#include "services/api/Call.h"

namespace services {
namespace {

constexpr size_t maxFileBytes = 5 << 20;
constexpr size_t maxUploadBytes = maxFileBytes + (64 << 10);
constexpr size_t maxDescriptionBytes = 4000;

/// Media of organisation ?1, each with its type and its owner's user id.
std::string Select(std::string_view condition) {
    return fmt::format(
        "SELECT m.*, mime_type, unique_username FROM media m JOIN files ON address = file "
        "LEFT JOIN accounts ON uuid = owner WHERE m.organisation = ?1 AND ({}) ORDER BY m.rowid",
        condition);
}

Json Describe(const Row& medium) {
    const std::string& owner = medium.Text("owner");
    return Json::Members{{"name", medium.Text("name")},
                         {"description", medium.Text("description")},
                         {"identifier", medium.Text("identifier")},
                         {"mime_type", medium.Text("mime_type")},
                         // Never empty, or a guest, who has no uuid, would pass for the owner of a sample.
                         {"owner_uuid", owner.empty() ? medium.Text("organisation") : owner},
                         {"owner_unique_username", medium.Text("unique_username")},
                         {"is_public", medium.Number("is_public") != 0},
                         {"updated_at", FormatTime(medium.Number("updated_at"))}};
}

/// A private medium is not listed for others, but whoever shares a room with it learns its
/// unguessable identifier and must be able to load it.
Row Medium(Call& call) {
    auto medium = call.database.First(Select("identifier = ?2"), {call.caller.organisation, call.id});
    if (!medium) throw Refusal(404, "There is no such medium.");
    return std::move(*medium);
}

Row OwnMedium(Call& call) {
    Row medium = Medium(call);
    if (medium.Text("owner") != call.caller.uuid) throw Refusal(403, "Only the owner may do this.");
    return medium;
}

Reply Show(Call& call) {
    return Json::Members{{"media_object", Describe(Medium(call))}};
}

std::string Keep(Call& call, const std::string& bytes) {
    if (bytes.empty()) throw Refusal(400, "The file is empty.");
    if (bytes.size() > maxFileBytes) throw Refusal(413, "The file is larger than 5 MiB.");
    return call.files.Add(bytes, MimeTypeOf(bytes));
}

Reply List(Call& call) {
    const auto media = call.query.Find("public") ? call.database.All(Select("is_public"), {call.caller.organisation})
                                                 : call.database.All(Select("is_public OR owner = ?2"),
                                                                     {call.caller.organisation, call.caller.uuid});
    return Json::Members{{"media_objects", ListOf(media, Describe)}};
}

Reply Create(Call& call) {
    const engine::Form::Field* file = call.form.Find("media_file");
    if (!file || !file->fileName) throw Refusal(400, "media_file is missing.");
    const std::string name = call.RequiredText("name");
    const std::string description = call.Text("description", maxDescriptionBytes).value_or("");
    call.id = RandomHex(call.store.settings.random, 32);
    call.database.Run(
        "INSERT INTO media (identifier, organisation, owner, name, description, file, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        {call.id, call.caller.organisation, call.caller.uuid, name, description, Keep(call, file->value), call.Now()});
    return Show(call);
}

Reply Update(Call& call) {
    const Row medium = OwnMedium(call);
    if (const auto name = call.Text("name"))
        call.database.Run("UPDATE media SET name = ?2 WHERE identifier = ?1", {call.id, *name});
    if (const auto description = call.Text("description", maxDescriptionBytes))
        call.database.Run("UPDATE media SET description = ?2 WHERE identifier = ?1", {call.id, *description});
    if (const auto isPublic = call.Flag("is_public"))
        call.database.Run("UPDATE media SET is_public = ?2 WHERE identifier = ?1", {call.id, int64_t{*isPublic}});
    if (const engine::Form::Field* preview = call.form.Find("preview_image")) {
        if (!MimeTypeOf(preview->value).starts_with("image/")) throw Refusal(400, "The preview is not an image.");
        call.database.Run("UPDATE media SET preview = ?2 WHERE identifier = ?1", {call.id, Keep(call, preview->value)});
        call.files.Remove(medium.Text("preview"));
    }
    call.database.Run("UPDATE media SET updated_at = ?2 WHERE identifier = ?1", {call.id, call.Now()});
    return Show(call);
}

Reply Delete(Call& call) {
    const Row medium = OwnMedium(call);
    call.database.Run("DELETE FROM media WHERE identifier = ?1", {call.id});
    call.files.Remove(medium.Text("file"));
    call.files.Remove(medium.Text("preview"));
    return Reply::NoContent();
}

Reply FileUrl(Call& call) {
    return Json::Members{{"media_file_url", call.store.FileUrl(Medium(call).Text("file"))}};
}

Reply ThumbnailUrl(Call& call) {
    const Row medium = Medium(call);
    std::string address = medium.Text("preview");
    if (address.empty() && medium.Text("mime_type").starts_with("image/")) address = medium.Text("file");
    if (address.empty()) return Reply::Message("This medium has no preview.");
    return Json::Members{{"thumbnail_url", call.store.FileUrl(address)}};
}

}  // namespace

Routes MediaRoutes() {
    using enum Audience;
    return {{"GET", "/api/v1/media_objects", GuestsAndUp, List},
            {"POST", "/api/v1/media_objects", Accounts, Create, maxUploadBytes},
            {"PUT", "/api/v1/media_objects/*", Accounts, Update, maxUploadBytes},
            {"DELETE", "/api/v1/media_objects/*", Accounts, Delete},
            {"GET", "/api/v1/media_objects/*/url", GuestsAndUp, FileUrl},
            {"GET", "/api/v1/media_objects/*/thumbnail_url", GuestsAndUp, ThumbnailUrl},
            {"GET", "/files/*", Anyone, [](Call& call) { return call.SendFile(call.id); }}};
}

}  // namespace services
