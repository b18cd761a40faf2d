/*
 * Runs SQL through cached SQLite statements, and lets threads that commit to one file share the
 * flushes of its log. A thread leases a connection from the pool, opens a transaction on it and
 * commits, which gives the commit a number; `MakeDurable` then waits until a flush has covered
 * that number. All of a pool's connections hold the same `GroupFlush`, so one thread's flush can
 * serve the others. A lease puts its connection back when it ends, with its statements still
 * compiled.
 */
#include "services/store/Database.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace services {
namespace {

int Bind(sqlite3_stmt* statement, int index, const Database::Argument& argument) {
    if (const auto* number = std::get_if<int64_t>(&argument)) return sqlite3_bind_int64(statement, index, *number);
    // The text is bound without a copy, so it must stay alive until the statement is rewound. An
    // empty view may hold a null pointer, which SQLite would bind as NULL, hence the literal.
    if (const auto* text = std::get_if<std::string_view>(&argument))
        return sqlite3_bind_text64(statement, index, text->empty() ? "" : text->data(), text->size(), SQLITE_STATIC,
                                   SQLITE_UTF8);
    return sqlite3_bind_null(statement, index);
}

// Resetting lets a cached statement run again and ends its hold on the database; clearing drops
// the pointers to the caller's text.
void Rewind(sqlite3_stmt* statement) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

}  // namespace

const std::string& Row::Text(std::string_view column) const {
    const auto found = values.find(column);
    if (found == values.end()) throw std::logic_error(fmt::format("The result has no column {}", column));
    return found->second;
}

int64_t Row::Number(std::string_view column) const {
    const std::string& text = Text(column);
    return text.empty() ? 0 : std::stoll(text);
}

// Must be called after the commit: a number given earlier could be covered by a flush that misses
// the write.
uint64_t GroupFlush::Written() {
    const std::scoped_lock lock(mutex);
    return ++written;
}

void GroupFlush::Await(uint64_t number, const std::function<void()>& flush) {
    std::unique_lock lock(mutex);
    while (onDisk < number) {
        if (flushing) {
            flushed.wait(lock);
            continue;
        }
        flushing = true;
        // Read before the flush begins, since only those writes are surely in it. With `written`
        // at 7, a write 8 made meanwhile leaves `onDisk` at 7, and its waiter goes round the loop
        // to flush again.
        const uint64_t covered = written;
        lock.unlock();
        std::exception_ptr failure;
        try {
            flush();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        flushing = false;
        if (!failure) onDisk = std::max(onDisk, covered);
        // Wakes the waiters after a failure too, so that one of them tries its own flush instead
        // of sleeping on.
        flushed.notify_all();
        if (failure) std::rethrow_exception(failure);
    }
}

Database::Database(const std::filesystem::path& file, bool flushToDisk, std::shared_ptr<GroupFlush> shared)
    : flush(flushToDisk ? shared ? std::move(shared) : std::make_shared<GroupFlush>() : nullptr) {
    try {
        if (sqlite3_open(file.c_str(), &connection) != SQLITE_OK) Fail();
        sqlite3_busy_timeout(connection, 5000);
        // Commits are written to the log at once and flushed by `MakeDurable`, outside the writers' lock, so that
        // writers who finish together share one trip to the disk. Checkpoints flush the log before they copy it.
        RunScript(flushToDisk ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = OFF");
        RunScript("PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON");
    } catch (const std::exception& error) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        Close();
        throw std::runtime_error(fmt::format("Cannot open {}: {}", file.string(), error.what()));
    }
}

Database::~Database() {
    Close();
}

std::vector<Row> Database::All(const std::string& sql, Arguments arguments) {
    // Rewinds on every way out, exceptions included, so the cached statement is ready for its next
    // use.
    const std::unique_ptr<sqlite3_stmt, decltype(&Rewind)> statement(Prepare(sql), &Rewind);
    int index = 0;
    for (const Argument& argument : arguments)
        if (Bind(statement.get(), ++index, argument) != SQLITE_OK) Fail();

    std::vector<Row> rows;
    int status = 0;
    while ((status = sqlite3_step(statement.get())) == SQLITE_ROW) {
        Row& row = rows.emplace_back();
        for (int column = 0; column < sqlite3_column_count(statement.get()); ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), column));
            // Asked after the text, because fetching the text may convert the value and so change
            // its size.
            const auto size = static_cast<size_t>(sqlite3_column_bytes(statement.get(), column));
            row.values.emplace(sqlite3_column_name(statement.get(), column), std::string(text ? text : "", size));
        }
    }
    if (status != SQLITE_DONE) Fail();
    return rows;
}

std::optional<Row> Database::First(const std::string& sql, Arguments arguments) {
    std::vector<Row> rows = All(sql, arguments);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

void Database::Run(const std::string& sql, Arguments arguments) {
    All(sql, arguments);
}

void Database::RunScript(const std::string& sql) {
    if (sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail();
}

void Database::MakeDurable() {
    if (flush && lastCommit > 0) flush->Await(lastCommit, [this] { FlushLog(); });
}

void Database::FlushLog() {
    // Every connection's log is the same file, and flushing it brings all connections' commits onto the disk. A
    // connection that has committed in WAL mode keeps its log open until it closes.
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(connection, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log ||
        !log->pMethods)
        throw std::runtime_error("Cannot flush the log of changes: it is not open");
    if (const int status = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL); status != SQLITE_OK)
        throw std::runtime_error(fmt::format("Cannot flush the log of changes: {}", sqlite3_errstr(status)));
}

void Database::Close() {
    // `sqlite3_close` refuses a connection that still has statements, so they go first.
    for (const auto& [sql, statement] : statements) sqlite3_finalize(statement);
    sqlite3_close(connection);
}

sqlite3_stmt* Database::Prepare(const std::string& sql) {
    // The reference points into the map, so compiling fills the entry. A text that fails to
    // compile leaves null there and is tried again next time.
    sqlite3_stmt*& statement = statements[sql];
    if (!statement && sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) Fail();
    return statement;
}

void Database::Fail() const {
    throw std::runtime_error(sqlite3_errmsg(connection));
}

DatabasePool::DatabasePool(std::filesystem::path file, bool flushToDisk)
    : file(std::move(file)), flushToDisk(flushToDisk), flush(flushToDisk ? std::make_shared<GroupFlush>() : nullptr) {
    // SQLite gives its journal files the database's permissions.
    const int descriptor = ::open(this->file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // The mode given to `open` counts only for a new file, so an existing one is changed here.
    if (descriptor < 0 || fchmod(descriptor, 0600) != 0)
        throw std::runtime_error(fmt::format("Cannot open {}: {}", this->file.string(), std::strerror(errno)));
    ::close(descriptor);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code absent;
        std::filesystem::permissions(this->file.string() + suffix,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, absent);
    }
}

DatabasePool::Lease DatabasePool::Take() {
    {
        const std::scoped_lock lock(mutex);
        if (!idle.empty()) {
            std::unique_ptr<Database> database = std::move(idle.back());
            idle.pop_back();
            return {*this, std::move(database)};
        }
    }
    // Opened outside the lock, so that a slow opening does not hold up other threads.
    return {*this, std::make_unique<Database>(file, flushToDisk, flush)};
}

DatabasePool::Lease::~Lease() {
    // A lease that was moved from has nothing to give back.
    if (!database) return;
    const std::scoped_lock lock(pool.mutex);
    pool.idle.push_back(std::move(database));
}

Transaction::Transaction(Database& database, bool writes) : database(database), writes(writes) {
    database.Run(writes ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
    if (committed) return;
    try {
        database.Run("ROLLBACK");
    } catch (const std::runtime_error&) {
        // After a full disk SQLite has already rolled back by itself.
    }
}

void Transaction::Commit() {
    // If this throws, `committed` stays false and the destructor rolls back.
    database.Run("COMMIT");
    committed = true;
    if (writes && database.flush) database.lastCommit = database.flush->Written();
}

}  // namespace services
