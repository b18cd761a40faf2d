/*
 * Lets eight threads commit to one SQLite file through a connection pool, then counts the rows
 * over a separate connection. Commits take turns under a mutex, while the flushes that follow may
 * overlap.
 */
#include <gtest/gtest.h>

#include <thread>

#include "services/store/Database.h"
#include "support/core/TempFolder.h"

namespace {

using services::Database;
using services::DatabasePool;
using services::Transaction;

/// Writers that commit at the same time all come back from the disk, and every change they were told of is kept.
TEST(DatabasePool, WritersWhoCommitTogetherAreAllKept) {
    // Declared first so that it is destroyed last, after the pool and the database that use its
    // file.
    const engine::TempFolder folder;
    const auto file = folder.Path() / "kept.sqlite";
    DatabasePool pool(file, true);
    pool.Take()->RunScript("CREATE TABLE notes (writer INTEGER, number INTEGER)");
    std::mutex writing;
    {
        // Leaving this block joins the threads, so the count below starts after the last flush.
        std::vector<std::jthread> writers;
        for (int writer = 0; writer < 8; ++writer) {
            writers.emplace_back([&, writer] {
                const DatabasePool::Lease database = pool.Take();
                for (int number = 0; number < 20; ++number) {
                    {
                        const std::scoped_lock lock(writing);
                        Transaction transaction(*database);
                        database->Run("INSERT INTO notes VALUES (?1, ?2)", {int64_t{writer}, int64_t{number}});
                        transaction.Commit();
                    }
                    // Called after the lock is released, so one writer can commit while others
                    // still wait for the disk.
                    database->MakeDurable();
                }
            });
        }
    }
    Database reopened(file, true);
    // 8 writers times 20 rows; the table has no unique key, so a row stored twice would show as
    // well as a lost one.
    EXPECT_EQ(reopened.First("SELECT count(*) AS n FROM notes")->Number("n"), 160);
}

}  // namespace
