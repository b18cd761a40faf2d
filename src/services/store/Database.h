#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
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

/// Brings what was written to one file onto the disk, for many threads at once: one flush serves every write that
/// was made before it began, so writers that finish together wait for the disk together. Thread-safe.
class GroupFlush {
public:
    /// Numbers a write that has just been made to the file.
    uint64_t Written();
    /// Returns once write `number` and all before it would survive a power cut. Slow: call it outside any lock.
    /// `flush` brings the whole file onto the disk, or throws `std::runtime_error` when the disk refuses; it runs
    /// on one thread at a time, and what it throws reaches the caller.
    void Await(uint64_t number, const std::function<void()>& flush);

private:
    std::mutex mutex;
    std::condition_variable flushed;
    uint64_t written = 0, onDisk = 0;
    bool flushing = false;
};

/// An SQLite database. Not thread-safe. Every failure throws `std::runtime_error`.
/// Statements are constant texts with `?1`, `?2`, ... for their arguments, and are compiled once.
class Database {
public:
    using Argument = std::variant<std::nullptr_t, int64_t, std::string_view>;
    using Arguments = std::initializer_list<Argument>;

    /// A commit always survives the process. With `flushToDisk` it also survives a power cut once `MakeDurable`
    /// has returned; connections to the same file share `flush`, and so their trips to the disk.
    Database(const std::filesystem::path& file, bool flushToDisk, std::shared_ptr<GroupFlush> flush = nullptr);
    Database(const Database&) = delete;
    ~Database();

    std::vector<Row> All(const std::string& sql, Arguments arguments = {});
    std::optional<Row> First(const std::string& sql, Arguments arguments = {});
    void Run(const std::string& sql, Arguments arguments = {});
    void RunScript(const std::string& sql);

    /// Returns once this connection's commits survive a power cut; at once without `flushToDisk`. Slow: call it
    /// outside the writers' lock, and before telling anybody that a change was kept. Throws `std::runtime_error`.
    void MakeDurable();

private:
    friend class Transaction;

    /// Through SQLite's own file layer, which also brings a new log's entry in its folder onto the disk.
    void FlushLog();
    void Close();
    sqlite3_stmt* Prepare(const std::string& sql);
    [[noreturn]] void Fail() const;

    sqlite3* connection = nullptr;
    std::map<std::string, sqlite3_stmt*> statements;
    std::shared_ptr<GroupFlush> flush;  ///< Of the log of changes; none without `flushToDisk`.
    uint64_t lastCommit = 0;            ///< The flush's number of this connection's latest commit.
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
    std::shared_ptr<GroupFlush> flush;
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

    /// The changes are kept from now on, and survive a power cut once `Database::MakeDurable` has returned.
    void Commit();

private:
    Database& database;
    bool writes;
    bool committed = false;
};

/// Creates the tables, or brings those of an earlier version up to date.
void MigrateSchema(Database& database);

}  // namespace services
