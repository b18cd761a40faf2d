/*
 * Holds the database's schema as an ordered list of SQL steps and runs those that a database has
 * not had yet. The number of steps done is kept in the database itself, as SQLite's
 * `user_version`, so a step's position in the array is its identity: an array of two steps brings
 * an older database to version 2. Each step commits together with its new number, and the commits
 * are flushed once at the end.
 */
#include <fmt/format.h>

#include <array>
#include <stdexcept>

#include "services/store/Database.h"

namespace services {
namespace {

// Append a step to change the schema; never edit one that has shipped. Times are milliseconds since 1970.
constexpr std::array steps = {R"sql(
CREATE TABLE accounts (
    uuid            TEXT PRIMARY KEY,
    email           TEXT NOT NULL UNIQUE,
    organisation    TEXT NOT NULL,
    username        TEXT NOT NULL DEFAULT '',
    unique_username TEXT UNIQUE,
    avatar_model_id TEXT NOT NULL DEFAULT ''
);
CREATE TABLE tokens (
    hash    TEXT PRIMARY KEY,
    account TEXT NOT NULL REFERENCES accounts ON DELETE CASCADE
);
CREATE TABLE registrations (
    email      TEXT PRIMARY KEY,
    code_hash  TEXT NOT NULL UNIQUE,
    expires_at INTEGER NOT NULL
);
CREATE TABLE workspaces (
    identifier   TEXT PRIMARY KEY,
    organisation TEXT NOT NULL,
    owner        TEXT NOT NULL REFERENCES accounts,
    name         TEXT NOT NULL,
    description  TEXT NOT NULL,
    bundle       TEXT NOT NULL,
    is_public    INTEGER NOT NULL DEFAULT 0,
    invite_code  TEXT UNIQUE,
    updated_at   INTEGER NOT NULL
);
CREATE TABLE snapshots (
    workspace TEXT PRIMARY KEY REFERENCES workspaces ON DELETE CASCADE,
    data      TEXT NOT NULL
);
-- A member is an account's uuid, or "guest:" and the hash of a guest id.
CREATE TABLE members (
    workspace TEXT NOT NULL REFERENCES workspaces ON DELETE CASCADE,
    member    TEXT NOT NULL,
    PRIMARY KEY (workspace, member)
);
CREATE TABLE files (
    address   TEXT PRIMARY KEY,
    mime_type TEXT NOT NULL
);
-- Sample media have no owner; `sample` names the content file they were made from.
CREATE TABLE media (
    identifier   TEXT PRIMARY KEY,
    organisation TEXT NOT NULL,
    owner        TEXT REFERENCES accounts,
    sample       TEXT,
    name         TEXT NOT NULL,
    description  TEXT NOT NULL,
    is_public    INTEGER NOT NULL DEFAULT 0,
    file         TEXT NOT NULL REFERENCES files,
    preview      TEXT REFERENCES files,
    updated_at   INTEGER NOT NULL,
    UNIQUE (organisation, sample)
);
CREATE TABLE bundles (
    id        INTEGER PRIMARY KEY,
    name      TEXT NOT NULL UNIQUE,
    hash      TEXT NOT NULL,
    manifest  TEXT NOT NULL,
    file      TEXT NOT NULL REFERENCES files,
    thumbnail TEXT REFERENCES files
);
CREATE TABLE seminars (
    organisation TEXT NOT NULL,
    name         TEXT NOT NULL,
    code         TEXT NOT NULL UNIQUE,
    session      TEXT NOT NULL,
    PRIMARY KEY (organisation, name)
);
)sql",
                              R"sql(
-- Guests' entries in members last a day.
ALTER TABLE members ADD COLUMN added_at INTEGER NOT NULL DEFAULT 0;
-- Who gave a seminar's code, and may join its session.
CREATE TABLE seminar_entries (
    session    TEXT NOT NULL,
    member     TEXT NOT NULL,
    entered_at INTEGER NOT NULL,
    PRIMARY KEY (session, member)
);
)sql"};

}  // namespace

// Needs a connection with no transaction open, since each step begins its own and SQLite does not
// nest them.
void MigrateSchema(Database& database) {
    // A new file reads 0, so every step runs. A negative value would become a huge one in the cast
    // and be refused below.
    const auto version = static_cast<size_t>(database.First("PRAGMA user_version")->Number("user_version"));
    if (version > steps.size()) throw std::runtime_error("The database was written by a newer version of the server");
    // The version is also the index of the next step: at 1, step 0 is skipped, `steps[1]` runs and
    // 2 is stored.
    for (size_t step = version; step < steps.size(); ++step) {
        // SQLite undoes table changes on rollback as well, so a failed step leaves neither its
        // tables nor its number, and the next call resumes there.
        Transaction transaction(database);
        database.RunScript(steps[step]);
        database.RunScript(fmt::format("PRAGMA user_version = {}", step + 1));
        transaction.Commit();
    }
    // Returns at once when nothing was committed on this connection.
    database.MakeDurable();
}

}  // namespace services
