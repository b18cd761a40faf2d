#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace services {

/// One row of a result, read by column name. NULL reads as "" or 0.
class Row {
public:
    const std::string& Text(std::string_view column) const;
    int64_t Number(std::string_view column) const;

private:
    friend class Database;
    std::map<std::string, std::string, std::less<>> values;
};

/// An SQLite database. Not thread-safe. Every failure throws `std::runtime_error`.
/// Statements are constant texts with `?1`, `?2`, ... for their arguments, and are compiled once.
class Database {
public:
    using Argument = std::variant<std::nullptr_t, int64_t, std::string_view>;
    using Arguments = std::initializer_list<Argument>;

    /// With `flushToDisk` a commit also survives a power cut; it always survives the process.
    Database(const std::filesystem::path& file, bool flushToDisk);
    Database(const Database&) = delete;
    ~Database();

    std::vector<Row> All(const std::string& sql, Arguments arguments = {});
    std::optional<Row> First(const std::string& sql, Arguments arguments = {});
    void Run(const std::string& sql, Arguments arguments = {});
    void RunScript(const std::string& sql);

private:
    void Close();
    sqlite3_stmt* Prepare(const std::string& sql);
    [[noreturn]] void Fail() const;

    sqlite3* connection = nullptr;
    std::map<std::string, sqlite3_stmt*> statements;
};

/// Connections to one database, each used by one thread at a time. Readers never wait for writers.
class DatabasePool {
public:
    class Lease {
    public:
        Lease(DatabasePool& pool, std::unique_ptr<Database> database) : pool(pool), database(std::move(database)) {}
        Lease(Lease&&) = default;
        ~Lease();
        Database& operator*() const { return *database; }
        Database* operator->() const { return database.get(); }

    private:
        DatabasePool& pool;
        std::unique_ptr<Database> database;
    };

    /// Creates the file for its owner alone, and makes an existing one so.
    DatabasePool(std::filesystem::path file, bool flushToDisk);
    Lease Take();

private:
    std::filesystem::path file;
    bool flushToDisk;
    std::mutex mutex;
    std::vector<std::unique_ptr<Database>> idle;
};

/// Undoes everything since its creation unless it is committed.
class Transaction {
public:
    /// One that `writes` takes the database's write lock at once, so that it cannot fail halfway for another writer.
    explicit Transaction(Database& database, bool writes = true);
    Transaction(const Transaction&) = delete;
    ~Transaction();

    void Commit();

private:
    Database& database;
    bool committed = false;
};

/// Creates the tables, or brings those of an earlier version up to date.
void MigrateSchema(Database& database);

}  // namespace services
