#pragma once

#include <filesystem>
#include <map>

#include "engine/scene/content/Asset.h"

namespace engine {

/// Bytes by relative path.
using FileMap = std::map<std::string, std::string, std::less<>>;

/// A tree of content files and the assets loaded from them. `Service<Library>()` is the application's own content;
/// every bundle has a library too, which falls back on that one.
///
/// A path needs no ".jsonc". One written in a file is looked for beside that file, then in each folder above it.
/// A file is loaded once, so every reference to it gives the same asset. Failures throw an `Error` naming the place.
class Library final : public Object {
public:
    Library() = default;
    /// `name` stands before the paths of its files in messages.
    Library(std::string name, Library& fallback);

    void AddFolder(std::filesystem::path folder);
    /// Files in memory come before those in folders.
    void AddFiles(FileMap files);

    bool Has(std::string_view path) { return Locate(Json(path)).library != nullptr; }
    Shared<Asset> Load(std::string_view path) { return Load(Find(Json(path))); }
    template <class T>
    Shared<T> Load(std::string_view path) {
        if (auto asset = std::dynamic_pointer_cast<T>(Load(path))) return asset;
        throw Error("{} is no {}", path, TypeName<T>());
    }
    /// By the name that messages give a JSON file, here or in a loaded bundle: "bundle:folder/file.jsonc". That name is
    /// the same on all peers. Null if there is no such file.
    Shared<Asset> LoadSource(std::string_view source);
    /// The parsed text of a JSON file. Files named *.data.jsonc are plain data, which only this reads.
    const Json& Description(const Json& path);
    std::string Bytes(std::string_view path);
    /// The bytes of a file of any kind, such as a video, found as `Has` finds it. Empty if there is none.
    std::optional<std::string> FileBytes(std::string_view path);
    /// The paths of its own files below a folder ("" for all), sorted.
    std::vector<std::string> List(std::string_view folder) const;
    /// The path of a file on disk, if that lies in one of its folders.
    std::optional<std::string> PathOf(const std::filesystem::path& file) const;

    /// An asset as a scene file gives it: a path, or fields with an optional "type" and "from" (an asset to start
    /// from). Equal descriptions written in place give one asset.
    Shared<Asset> Read(const Json& json, const TypeInfo& fallbackType);

private:
    struct Location {
        Library* library = nullptr;
        std::string path;
    };

    Location Locate(const Json& path);
    Location Find(const Json& path);
    bool Holds(const std::string& path);
    std::string ReadBytes(const std::string& path) const;
    const Json& Parsed(const std::string& path);
    static Shared<Asset> Load(const Location& location);
    Shared<Asset> Decode(const std::string& path);
    Shared<Asset> Build(Json fields, const TypeInfo* type, std::string name);

    std::string prefix;
    Ref<Library> fallback;
    std::vector<Ref<Library>> bundles;  ///< Those that fall back on this one, the newest first.
    std::vector<std::filesystem::path> folders;
    FileMap memory;
    std::unordered_map<std::string, bool> presence;
    std::unordered_map<std::string, Json> descriptions;
    std::unordered_map<std::string, Shared<Asset>> assets;
    std::unordered_map<std::string, std::weak_ptr<Asset>> writtenInPlace;
    std::vector<std::string> loading;
};

/// An asset or template of the application's own content.
template <class T>
Shared<T> LoadAsset(std::string_view path) {
    return Service<Library>().Load<T>(path);
}

/// content/engine.data.jsonc: the layers, the built-in scenes and the systems' settings. Null if there is none.
const Json& EngineSettings();

}  // namespace engine
