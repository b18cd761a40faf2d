#pragma once

#include "services/security/Secrets.h"
#include "services/store/Database.h"

namespace services {

/// Uploads and bundles, kept as files beside the database under unguessable addresses.
/// A file is complete before its row is committed, and is deleted only after that row has gone.
class FileStore {
public:
    /// Also removes what an interrupted request left behind.
    FileStore(Database& database, std::filesystem::path folder, RandomSource random);

    /// What one transaction adds and removes.
    class Changes {
    public:
        Changes(const FileStore& store, Database& database) : store(store), database(database) {}

        /// Call these two inside the transaction, and `Settle` after it.
        std::string Add(std::string_view bytes, std::string_view mimeType);
        /// Does nothing for an empty address.
        void Remove(const std::string& address);
        void Settle(bool committed);

    private:
        const FileStore& store;
        Database& database;
        std::vector<std::string> added;
        std::vector<std::string> removed;
    };

    /// Only for addresses read from the database.
    std::filesystem::path PathOf(const std::string& address) const { return folder / address; }
    bool Holds(const std::string& address, std::string_view bytes) const;

private:
    std::filesystem::path folder;
    RandomSource random;
};

/// Told from the first bytes, never from what the sender claims.
std::string MimeTypeOf(std::string_view bytes);

}  // namespace services
