/*
 * Finds content files by path, parses them and turns them into assets, each step with its own
 * cache. A lookup yields a `Location`, and the work then continues in the library named there, so
 * a file's caches and loading chain belong to the library that holds it. Loading can re-enter
 * itself, because an asset's fields may name further assets. Lookups pass from a bundle to its
 * fallback; only `LoadSource` goes from the application's library into bundles.
 */
#include "engine/scene/content/Library.h"

#include <set>

#include "engine/core/Text.h"
#include "engine/core/storage/Files.h"
#include "engine/scene/Registry.h"
#include "engine/scene/content/Template.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Bounds the recursion in `Load`: 33 assets of one library may be in the making inside each other,
// and the next is refused.
constexpr std::size_t longestChain = 32;

/// With its closing slash, or "".
std::string_view FolderOf(std::string_view path) {
    // "rooms/lamp.jsonc" gives "rooms/". Without a slash, `npos` + 1 wraps to 0 and the result is
    // "".
    return path.substr(0, path.rfind('/') + 1);
}

}  // namespace

Library::Library(std::string name, Library& fallback) : prefix(std::move(name) + ":"), fallback(fallback) {
    // Entries of libraries that are gone have turned null and are cleared out whenever a new one
    // registers. In this body `fallback` is the parameter, not the member.
    std::erase(fallback.bundles, nullptr);
    fallback.bundles.insert(fallback.bundles.begin(), this);
}

Shared<Asset> Library::LoadSource(std::string_view source) {
    for (const Ref<Library>& bundle : bundles) {
        // The newest bundle comes first, so it answers if two have the same name.
        if (bundle && source.starts_with(bundle->prefix)) return bundle->LoadSource(source);
    }
    const std::string path(source.substr(prefix.size()));
    // Takes the path exactly as given, with no search through the folders above.
    return path.ends_with(".jsonc") && IsSafeRelativePath(path) && Holds(path) ? Load(Location{this, path}) : nullptr;
}

void Library::AddFolder(fs::path folder) {
    folders.push_back(std::move(folder));
    // A path remembered as absent may exist in the new folder.
    presence.clear();
}

void Library::AddFiles(FileMap files) {
    // `merge` brings over only the paths that `files` lacks, so a new file replaces an older one
    // with the same path.
    files.merge(memory);
    memory = std::move(files);
}

bool Library::Holds(const std::string& path) {
    if (memory.contains(path)) return true;
    // Remembers misses as well as hits, because `Locate` asks for many paths that do not exist. A
    // file that appears on disk later goes unnoticed until `AddFolder` clears this.
    const auto [entry, isNew] = presence.try_emplace(path);
    if (isNew) {
        std::error_code ignored;
        entry->second =
            std::ranges::any_of(folders, [&](auto& folder) { return fs::is_regular_file(folder / path, ignored); });
    }
    return entry->second;
}

std::string Library::ReadBytes(const std::string& path) const {
    if (const auto file = memory.find(path); file != memory.end()) return file->second;
    for (const auto& folder : folders) {
        if (auto bytes = ReadFile(folder / path)) return std::move(*bytes);
    }
    throw Error("{}{} cannot be read", prefix, path);
}

Library::Location Library::Locate(const Json& path) {
    if (!IsSafeRelativePath(path.AsString())) return {};
    const std::string_view source = path.Source();
    // What the application's own files name is never looked for in a bundle.
    if (source.empty() || source.starts_with(prefix)) {
        // A path given by code has no source and is looked for at the top only. If
        // "rooms/red/lamp.jsonc" names "wood", the folders tried are "rooms/red/", "rooms/" and
        // "", each with ".jsonc" added first and then without.
        std::string_view folder = source.empty() ? "" : FolderOf(source.substr(prefix.size()));
        for (;; folder = FolderOf(folder.substr(0, folder.size() - 1))) {
            const std::string candidate = std::string(folder) + path.AsString();
            if (Holds(candidate + ".jsonc")) return {this, candidate + ".jsonc"};
            if (Holds(candidate)) return {this, candidate};
            // Has to come before the loop's step, which cuts off the closing slash and needs a
            // folder that is not empty.
            if (folder.empty()) break;
        }
    }
    return fallback ? fallback->Locate(path) : Location();
}

Library::Location Library::Find(const Json& path) {
    Location location = Locate(path);
    if (!location.library) path.Fail(fmt::format("there is no file \"{}\"", path.AsString()));
    return location;
}

const Json& Library::Parsed(const std::string& path) {
    if (const auto found = descriptions.find(path); found != descriptions.end()) return found->second;
    // Parsed before the map is touched, so a syntax error leaves no empty entry behind. The
    // prefixed path becomes the source that `Locate` later uses to find neighbouring files.
    Json parsed = Json::Parse(ReadBytes(path), prefix + path, JsonSyntaxOf(path));
    return descriptions[path] = std::move(parsed);
}

const Json& Library::Description(const Json& path) {
    const Location location = Find(path);
    return location.library->Parsed(location.path);
}

std::string Library::Bytes(std::string_view path) {
    const Location location = Find(Json(path));
    return location.library->ReadBytes(location.path);
}

std::vector<std::string> Library::List(std::string_view below) const {
    // Sorts the paths and merges those found both in memory and in a folder.
    std::set<std::string> paths;
    for (const auto& [path, bytes] : memory) {
        // The slash keeps "room" from matching "rooms/lamp.jsonc".
        if (below.empty() || path.starts_with(std::string(below) + "/")) paths.insert(path);
    }
    for (const auto& folder : folders) {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(folder / below, ignored)) {
            if (entry.is_regular_file()) paths.insert(entry.path().lexically_relative(folder));
        }
    }
    return {paths.begin(), paths.end()};
}

std::optional<std::string> Library::PathOf(const fs::path& file) const {
    for (const auto& folder : folders) {
        std::error_code ignored;
        // For a file outside the folder the relative path begins with "..", which the check
        // rejects, and the next folder is tried.
        if (std::string path = fs::relative(file, folder, ignored); IsSafeRelativePath(path)) return path;
    }
    return std::nullopt;
}

Shared<Asset> Library::Load(const Location& location) {
    Library& self = *location.library;
    if (const auto found = self.assets.find(location.path); found != self.assets.end()) return found->second;
    // A path that is already being loaded means a cycle, such as two files that each name the
    // other in "from".
    if (std::ranges::count(self.loading, location.path) > 0 || self.loading.size() > longestChain) {
        throw Error("{}{}: the asset needs itself: {}", self.prefix, location.path, Join(self.loading, " > "));
    }
    self.loading.push_back(location.path);
    // A `shared_ptr` runs its deleter even for a null pointer, so the entry is popped on every way
    // out, exceptions included.
    const Shared<void> done(nullptr, [&](void*) { self.loading.pop_back(); });
    Shared<Asset> asset = self.Decode(location.path);
    // Stored only on success, so a failed load is tried again at the next request.
    return self.assets[location.path] = std::move(asset);
}

Shared<Asset> Library::Decode(const std::string& path) {
    const std::string name = fs::path(path).stem(), extension = ToLower(fs::path(path).extension().string());
    if (extension == ".jsonc") {
        const Json& json = Parsed(path);
        // A file that states neither "type" nor "from" is a template.
        return Build(json, json.Find("type") || json.Find("from") ? nullptr : &TypeOf<Template>(), name);
    }
    try {
        const auto* loader = Service<Registry>().FindLoader(extension);
        if (!loader) throw Error("files of this kind cannot be loaded");
        Shared<Asset> asset = (*loader)(ReadBytes(path));
        asset->name = name;
        return asset;
    } catch (const Error& error) {
        throw Error("{}{}: {}", prefix, path, error.what());
    }
}

// Takes the fields by value because it erases some of them, while the parsed description stays
// cached.
Shared<Asset> Library::Build(Json fields, const TypeInfo* type, std::string name) {
    if (type == &TypeOf<Template>()) return std::make_shared<Template>(fields, *this, std::move(name));

    const Json* from = fields.Find("from");
    const Shared<Asset> original = from ? Load(Find(*from)) : nullptr;
    if (original) {
        // The original decides the type, so a "type" beside "from" has no effect. Without "from",
        // a stated type goes before the one passed in.
        type = TypeOfObject(*original);
        if (name.empty()) name = original->name;
    } else if (const Json* stated = fields.Find("type")) {
        type = Service<Registry>().Find(stated->AsString());
    }
    // Null for an unknown type, for one that cannot be created and for one that is no asset.
    const auto asset = std::dynamic_pointer_cast<Asset>(type && type->create ? type->create() : nullptr);
    if (!asset) fields.Fail(fmt::format("there is no asset type {}", fields["type"].Dump()));

    void* address = dynamic_cast<void*>(asset.get());
    // Copied before the fields are read, so that those written in the description replace the
    // original's.
    if (original) type->Copy(dynamic_cast<void*>(original.get()), address, {});
    // A stated name wins, then the file's name, then the original's, then the type's. An asset
    // written in place with "from": "wood" and no name of its own takes the original's name.
    asset->name = fields.Find("name") ? fields["name"].AsString()
                  : name.empty()      ? std::string(type->ShortName())
                                      : name;
    for (const auto key : {"type", "from", "name"}) fields.Erase(key);
    Reader reader;
    reader.library = this;
    type->Read(address, fields, reader);
    try {
        asset->OnLoaded();
    } catch (const Error& error) {
        fields.Fail(error.what());
    }
    return asset;
}

Shared<Asset> Library::Read(const Json& json, const TypeInfo& fallbackType) {
    if (!json.IsObject()) return Load(Find(json));
    // The folder is part of the key because paths in the description are relative to it.
    const std::string key = fmt::format("{} {} {}", fallbackType.name, FolderOf(json.Source()), json.Dump());
    // Held weakly, unlike assets from files: once its last user lets go, the same description
    // builds a new one.
    if (auto existing = writtenInPlace[key].lock()) return existing;
    Shared<Asset> asset = Build(json, &fallbackType, "");
    writtenInPlace[key] = asset;
    return asset;
}

const Json& EngineSettings() {
    static const Json none;
    Library& library = Service<Library>();
    return library.Has("engine.data") ? library.Description("engine.data") : none;
}

std::optional<std::string> Library::FileBytes(std::string_view path) {
    // `Locate` reports a missing file without throwing, where `Find` would fail. A file that was
    // found but cannot be read still throws.
    const Location location = Locate(Json(path));
    if (!location.library) return std::nullopt;
    return location.library->ReadBytes(location.path);
}

}  // namespace engine
