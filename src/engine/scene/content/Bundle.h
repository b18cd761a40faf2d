#pragma once

#include "engine/core/storage/Hash.h"
#include "engine/core/time/Task.h"
#include "engine/scene/content/Library.h"
#include "engine/scene/content/Template.h"

namespace engine {

/// A zip of content files: a scene with its own templates, materials, models and sounds. It never carries code, and
/// is unpacked in memory only.
class Bundle {
public:
    /// Limits on what a bundle from outside may unpack to.
    static constexpr std::size_t mostBytes = 256 << 20, mostFiles = 20'000;

    /// Throws an `Error` naming the bundle and the place if the zip or one of its scenes is malformed.
    static Shared<Bundle> Open(std::string name, std::string_view zip);
    /// The same, unpacking on a worker thread.
    static Task<Shared<Bundle>> OpenInBackground(std::string name, std::string zip);

    /// The same files always give the same bytes.
    static std::string Pack(const FileMap& files);
    static FileMap Unpack(std::string_view name, std::string_view zip);
    /// The text served beside a bundle. Its sixth line holds the hash.
    static std::string Manifest(std::string_view name, std::string_view zip);

    const std::string& Name() const { return name; }
    /// The scene files at its top level, by name. Empty once unloaded.
    const std::vector<Shared<Template>>& SceneFiles() const { return scenes; }
    /// Throws once unloaded.
    Library& Content() const { return *Ref(library.get()); }
    /// Lets go of its files. Objects made from it keep the assets they hold, but its templates can no longer be used.
    void Unload();

private:
    Bundle(std::string name, FileMap files);

    std::string name;
    Shared<Library> library;
    std::vector<Shared<Template>> scenes;
};

/// Downloaded bundles in the profile's cache folder, by name and version. A name with a separator or ".." throws.
class BundleCache {
public:
    static bool Has(std::string_view name, const Hash128& version);
    /// Nothing for an entry that is missing or no longer whole; a damaged one is removed.
    static std::optional<std::string> Read(std::string_view name, const Hash128& version);
    /// Replaces the other versions of that name. Throws if it cannot be written.
    static void Store(std::string_view name, const Hash128& version, std::string_view zip);
    static void Remove(std::string_view name);
    static bool Clear();
};

}  // namespace engine
