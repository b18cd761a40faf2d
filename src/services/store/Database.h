#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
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

/// Undoes everything since its creation unless it is committed.
class Transaction {
public:
    explicit Transaction(Database& database);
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
