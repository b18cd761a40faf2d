/*
 * Keeps each zip in a file named after its version, in a folder named after the bundle. Reading
 * verifies the stored checksum, so an incomplete entry counts as missing.
 */
#include "engine/core/storage/Files.h"
#include "engine/core/storage/Profile.h"
#include "engine/scene/content/Bundle.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// An entry is the hash of the zip followed by the zip: a server's version need not be a hash that we can compute.
constexpr std::size_t checksumSize = 32;

fs::path CacheFolder() {
    return Service<Profile>().cache / "bundles";
}

fs::path FolderOf(std::string_view name) {
    if (!IsSafeRelativePath(name) || name.find('/') != name.npos) throw Error("\"{}\" is no valid bundle name", name);
    return CacheFolder() / name;
}

bool RemoveAll(const fs::path& path) {
    std::error_code error;
    // A path that does not exist counts as success.
    fs::remove_all(path, error);
    return !error;
}

}  // namespace

bool BundleCache::Has(std::string_view name, const Hash128& version) {
    // Reads and hashes the whole entry, and removes a damaged one.
    return Read(name, version).has_value();
}

std::optional<std::string> BundleCache::Read(std::string_view name, const Hash128& version) {
    const fs::path path = FolderOf(name) / version.ToString();
    const auto entry = ReadFile(path);
    if (!entry) return std::nullopt;
    // The minimum keeps `substr` from throwing on a short file. One of 10 bytes gives an empty
    // zip, whose 32-byte hash cannot match.
    const std::string_view zip = std::string_view(*entry).substr(std::min(checksumSize, entry->size()));
    if (entry->starts_with(Sha256(zip))) return std::string(zip);
    RemoveAll(path);
    return std::nullopt;
}

void BundleCache::Store(std::string_view name, const Hash128& version, std::string_view zip) {
    // Comes first, so a failed write leaves no version of that name.
    Remove(name);
    WriteFile(FolderOf(name) / version.ToString(), Sha256(zip).append(zip));
}

void BundleCache::Remove(std::string_view name) {
    RemoveAll(FolderOf(name));
}

bool BundleCache::Clear() {
    return RemoveAll(CacheFolder());
}

}  // namespace engine
