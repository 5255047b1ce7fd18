/*
 * Checks that values set inside a UserDefault batch reach the SQLite file together or not at all,
 * even when the process dies midway. Each test starts with score 1 and stars 1 on disk in a
 * temporary folder, changes them through the shared instance, then compares what the store
 * returns. Crashes are played out in forked children ended by SIGKILL, and a busy file by a second
 * raw SQLite connection holding the write lock. Because the instance is shared, the path is set
 * and the old instance dropped before a test first touches the store.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/TempFolder.h"
#include "engine/platform/UserDefault.h"

using engine::UserDefault;

namespace {

class UserDefaultBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_folder.file("store.db");
        UserDefault::setStorePath(m_path);
        // Drops an instance left by an earlier test, so the next store() call opens the new path.
        UserDefault::destroyInstance();
        store()->setIntegerForKey("score", 1);
        store()->setIntegerForKey("stars", 1);
        // Taking the failure flag also clears it, so nothing raised earlier shows up in a test's
        // own checks.
        store()->takeSaveFailure();
    }
    // Closes the store while m_folder still exists: fixture members are destroyed only after
    // TearDown.
    void TearDown() override { UserDefault::destroyInstance(); }

    static UserDefault* store() { return UserDefault::getInstance(); }

    // Runs `body` in a child that is killed (SIGKILL) where the body says so.
    static void inKilledChild(const std::function<void()>& body) {
        // An SQLite connection must not be carried across fork. Dropping it also makes the
        // parent's next store() call reopen the file, so checks after this helper read what is on
        // disk.
        UserDefault::destroyInstance();  // the child opens its own connection
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            body();
            // Reached only if the body was not killed; this normal exit then fails the SIGKILL
            // check below.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }

    TempFolder m_folder;
    std::string m_path;
};

TEST_F(UserDefaultBatchTest, KillBeforeTheOuterBatchEndsKeepsTheOldRecord) {
    struct Case {
        const char* name;
        std::function<void()> body;
    };
    const Case cases[] = {
        {"one batch",
         [] {
             UserDefault::Batch batch;
             store()->setIntegerForKey("score", 2);
             store()->setIntegerForKey("stars", 2);
             raise(SIGKILL);
         }},
        {"inner batch ended, outer not",
         [] {
             UserDefault::Batch outer;
             store()->setIntegerForKey("score", 2);
             {
                 UserDefault::Batch inner;
                 store()->setIntegerForKey("stars", 2);
             }
             // The end of the inner batch must not have committed stars 2, so both keys still read
             // 1 afterwards.
             raise(SIGKILL);
         }},
    };
    for (const Case& c : cases) {
        inKilledChild(c.body);
        EXPECT_EQ(store()->getIntegerForKey("score"), 1) << c.name;
        EXPECT_EQ(store()->getIntegerForKey("stars"), 1) << c.name;
    }
}

TEST_F(UserDefaultBatchTest, EndedBatchIsOnDiskAndReadableInside) {
    {
        UserDefault::Batch batch;
        store()->setIntegerForKey("score", 5);
        EXPECT_EQ(store()->getIntegerForKey("score"), 5);
        store()->removeKey("stars");
        EXPECT_FALSE(store()->hasKey("stars"));
    }
    // The child touches nothing. The call serves to drop the parent's instance, so the reads below
    // come from a reopened file.
    inKilledChild([] { raise(SIGKILL); });
    EXPECT_EQ(store()->getIntegerForKey("score"), 5);
    EXPECT_FALSE(store()->hasKey("stars"));
    EXPECT_FALSE(store()->takeSaveFailure());
}

TEST_F(UserDefaultBatchTest, KillHookStopsAtTheNamedBatchsStep) {
    // Steps of a two-value batch: write 1, write 2, before commit, after commit.
    const int expectedScore[] = {1, 1, 1, 2};
    for (int step = 1; step <= 4; ++step) {
        store()->setIntegerForKey("score", 1);
        store()->setIntegerForKey("stars", 1);
        inKilledChild([step] {
            // Set in the child only, so the parent's environment stays as it was. The batch named
            // other must not use up steps: its one write and two commit steps would make three,
            // and step 4 would then stop at save's first write, leaving score 1 instead of 2.
            setenv("BJ_STORE_KILL_AT", ("save:" + std::to_string(step)).c_str(), 1);
            { UserDefault::Batch other("other"); store()->setIntegerForKey("other", 1); }
            UserDefault::Batch batch("save");
            store()->setIntegerForKey("score", 2);
            store()->setIntegerForKey("stars", 2);
        });
        EXPECT_EQ(store()->getIntegerForKey("score"), expectedScore[step - 1]) << "step " << step;
        EXPECT_EQ(store()->getIntegerForKey("stars"), expectedScore[step - 1]) << "step " << step;
    }
}

// Another copy of the game holds the store's write lock for longer than the wait.
TEST_F(UserDefaultBatchTest, StoreLockedByAnotherCopyIsFlaggedAndSavesNothingHalf) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without waiting for a first write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::setLogQuiet(true);
    {
        UserDefault::Batch batch;
        store()->setIntegerForKey("score", 3);
        store()->setIntegerForKey("stars", 3);
    }
    EXPECT_TRUE(store()->hasSaveFailure());
    store()->setIntegerForKey("single", 3);
    // Take returns the flag and resets it, while hasSaveFailure only looks; hence true here and
    // false on the next line.
    EXPECT_TRUE(store()->takeSaveFailure());
    EXPECT_FALSE(store()->hasSaveFailure());
    engine::setLogQuiet(false);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_EQ(store()->getIntegerForKey("score"), 1);
    EXPECT_EQ(store()->getIntegerForKey("stars"), 1);
    EXPECT_FALSE(store()->hasKey("single"));
    // Once the lock is gone the same instance must save again, with no reopening.
    store()->setIntegerForKey("score", 4);
    EXPECT_EQ(store()->getIntegerForKey("score"), 4);
    EXPECT_FALSE(store()->takeSaveFailure());
}

// A set from another thread waits for the batch the main thread holds, never joining it.
TEST_F(UserDefaultBatchTest, OtherThreadsSetLandsAfterTheBatch) {
    // Declared outside the block because the join has to come after the batch ends; joining inside
    // would wait on a thread that is itself waiting for the batch.
    std::thread writer;
    {
        UserDefault::Batch batch;
        store()->setIntegerForKey("score", 6);
        writer = std::thread([] { store()->setIntegerForKey("credit", 1); });
        // Gives the writer time to reach its set, so the check below sees it held back.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(store()->hasKey("credit"));
    }
    writer.join();
    EXPECT_EQ(store()->getIntegerForKey("credit"), 1);
    EXPECT_EQ(store()->getIntegerForKey("score"), 6);
}



// The browser build copies the file out on each commit: one call per landed change, none
// while a batch is open, and the file holds the change when the call comes.
TEST_F(UserDefaultBatchTest, TheCommitListenerHearsEachLandedChangeOnce) {
    int calls = 0;
    int scoreSeen = 0;
    UserDefault::setCommitListener([&] {
        ++calls;
        sqlite3* db = nullptr;
        // A separate connection sees only committed data, so reading 5 or 6 here proves the commit
        // came before the call.
        ASSERT_EQ(sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'score'", -1, &s, nullptr);
        if (sqlite3_step(s) == SQLITE_ROW) scoreSeen = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        sqlite3_close(db);
    });
    store()->setIntegerForKey("score", 5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scoreSeen, 5);
    {
        UserDefault::Batch outer("record");
        store()->setIntegerForKey("score", 6);
        {
            UserDefault::Batch inner;
            store()->setIntegerForKey("stars", 3);
        }
        store()->removeKey("stars");
        // Still the call from the single set: neither the inner batch's end nor the removal counts
        // while outer is open.
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(scoreSeen, 6);
    store()->removeKey("score");
    EXPECT_EQ(calls, 3);
    // The listener refers to this test's local variables, so it has to be gone before they are.
    UserDefault::setCommitListener(nullptr);
    store()->setIntegerForKey("score", 7);
    EXPECT_EQ(calls, 3);
}

// A caller that must know whether its values reached the file (a credit) reads the batch's
// result: saved, pending inside another, not saved when the store refuses or lives in memory.
TEST_F(UserDefaultBatchTest, CommitSaysWhetherTheBatchReachedTheFile) {
    {
        UserDefault::Batch outer;
        store()->setIntegerForKey("score", 2);
        UserDefault::Batch inner;
        EXPECT_EQ(inner.commit().status, UserDefault::CommitResult::Status::Pending);
        EXPECT_TRUE(outer.commit().saved());
        EXPECT_TRUE(outer.commit().saved()) << "asked again, the same answer";
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::setLogQuiet(true);
    {
        UserDefault::Batch locked;
        store()->setIntegerForKey("score", 3);
        const UserDefault::CommitResult result = locked.commit();
        EXPECT_FALSE(result.saved());
        EXPECT_FALSE(result.reason.empty());
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The refused 3 was dropped, leaving the 2 that the outer batch saved.
    EXPECT_EQ(store()->getIntegerForKey("score"), 2);

    // SQLite does not create missing folders, so no file can be opened here and the store falls
    // back to memory.
    UserDefault::setStorePath(m_folder.file("no-such-folder/store.db"));
    EXPECT_FALSE(store()->unsavedReason().empty());
    UserDefault::Batch inMemory;
    store()->setIntegerForKey("score", 4);
    EXPECT_FALSE(inMemory.commit().saved()) << "a store in memory keeps nothing past the run";
    engine::setLogQuiet(false);
    EXPECT_EQ(store()->getIntegerForKey("score"), 4);
}

// Listeners added beside the browser build's one hear every commit until removed.
TEST_F(UserDefaultBatchTest, AddedCommitListenersHearEveryCommitUntilRemoved) {
    int heard = 0;
    const int id = UserDefault::addCommitListener([&] { ++heard; });
    store()->setIntegerForKey("score", 5);
    { UserDefault::Batch batch; store()->setIntegerForKey("stars", 2); }
    // One call for the single set and one for the whole batch.
    EXPECT_EQ(heard, 2);
    UserDefault::removeCommitListener(id);
    store()->setIntegerForKey("score", 6);
    EXPECT_EQ(heard, 2);
}

}  // namespace
