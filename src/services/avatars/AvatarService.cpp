#include "services/avatars/AvatarService.h"

#include "engine/core/storage/Files.h"

namespace services {
namespace {

namespace fs = std::filesystem;

bool IsLongId(std::string_view id) {
    return id.size() == 24 &&
           std::ranges::all_of(id, [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

bool IsShortCode(std::string_view id) {
    return id.size() == 6 &&
           std::ranges::all_of(id, [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

/// The records of all content folders, the first folder's first.
Json Index(const Store& store) {
    Json::Array records;
    for (const fs::path& folder : store.settings.contentFolders) {
        const auto text = engine::ReadFile(folder / "avatars/index.json");
        if (!text) continue;
        const Json index = Json::Parse(*text);
        if (index.IsArray()) records.insert(records.end(), index.AsArray().begin(), index.AsArray().end());
    }
    return records;
}

/// The first content folder that has the file, which is a plain name.
std::optional<fs::path> Locate(const Store& store, const std::string& file) {
    for (const fs::path& folder : store.settings.contentFolders)
        if (fs::path path = folder / "avatars" / file; fs::is_regular_file(path)) return path;
    return std::nullopt;
}

/// The record of the avatar with this long id or short code.
std::optional<Json> RecordOf(const Json& index, std::string_view id) {
    for (const Json& record : index.AsArray()) {
        const Json* key = record.Find(IsShortCode(id) ? "code" : "id");
        if (key && key->IsString() && key->AsString() == id) return record;
    }
    return std::nullopt;
}

Reply Serve(Call& call) {
    const std::string& name = call.id;
    const size_t dot = name.rfind('.');
    const std::string stem = name.substr(0, dot), extension = dot == std::string::npos ? "" : name.substr(dot);
    const Json index = Index(call.store);
    if (name == "index.json") return Reply(index.Dump(), "application/json");

    // Only an id of either form reaches the folder, so no name can lead out of it.
    if (!IsLongId(stem) && !IsShortCode(stem)) throw Refusal(404, "There is no such avatar.");
    const auto record = RecordOf(index, stem);
    if (!record) throw Refusal(404, "There is no such avatar.");
    const std::string id = record->At("id").AsString();
    if (extension == ".json") return Reply(record->Dump(), "application/json");

    const char* type = extension == ".glb" ? "model/gltf-binary" : extension == ".png" ? "image/png" : nullptr;
    const auto file = type ? Locate(call.store, id + extension) : std::nullopt;
    if (!file) throw Refusal(404, "There is no such avatar.");
    Reply reply("", type);
    reply.file = *file;
    return reply;
}

}  // namespace

Routes AvatarRoutes() {
    return {{"GET", "/avatars/*", Audience::Anyone, Serve}};
}

}  // namespace services
