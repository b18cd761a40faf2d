/*
 * Keeps files on disk in step with their rows in `files`. A change set writes new files at once
 * but only notes the ones to delete; once the transaction's outcome is known, `Settle` deletes
 * whichever set is no longer wanted. What escapes that is dealt with at the next construction,
 * which tries to delete every entry that has no row.
 */
#include "services/store/FileStore.h"

#include "engine/core/storage/Files.h"

namespace services {

FileStore::FileStore(Database& database, std::filesystem::path folder, RandomSource random)
    : folder(std::move(folder)), random(std::move(random)) {
    std::filesystem::create_directories(this->folder);
    std::error_code retriedAtNextStart;
    for (const auto& entry : std::filesystem::directory_iterator(this->folder)) {
        const std::string address = entry.path().filename();
        if (!database.First("SELECT 1 FROM files WHERE address = ?1", {address}))
            std::filesystem::remove(entry.path(), retriedAtNextStart);
    }
}

std::string FileStore::Changes::Add(std::string_view bytes, std::string_view mimeType) {
    // Noted before the write, so that `Settle(false)` also deletes a file whose writing or row
    // failed.
    const std::string address = added.emplace_back(RandomHex(store.random, 40));
    engine::WriteFile(store.PathOf(address), bytes, engine::FileAccess::OwnerOnly);
    database.Run("INSERT INTO files VALUES (?1, ?2)", {address, mimeType});
    return address;
}

void FileStore::Changes::Remove(const std::string& address) {
    if (address.empty()) return;
    database.Run("DELETE FROM files WHERE address = ?1", {address});
    // The file stays for now, because a rollback would bring its row back.
    removed.push_back(address);
}

void FileStore::Changes::Settle(bool committed) {
    std::error_code retriedAtNextStart;
    for (const std::string& address : committed ? removed : added)
        std::filesystem::remove(store.PathOf(address), retriedAtNextStart);
    // A second `Settle` then finds nothing to delete.
    added.clear();
    removed.clear();
}

bool FileStore::Holds(const std::string& address, std::string_view bytes) const {
    return engine::ReadFile(PathOf(address)) == bytes;
}

std::string MimeTypeOf(std::string_view bytes) {
    if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return "image/png";
    if (bytes.starts_with("\xff\xd8\xff")) return "image/jpeg";
    if (bytes.starts_with("glTF")) return "model/gltf-binary";
    // Clients take "application/octet-stream" for a model.
    return "application/x-unknown";
}

}  // namespace services
