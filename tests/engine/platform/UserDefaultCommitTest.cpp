#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/base/Log.h"
#include "engine/platform/TempFolder.h"
#include "engine/platform/UserDefault.h"

using engine::UserDefault;
using Status = UserDefault::CommitResult::Status;

namespace {

// What every set and batch says about the disk, and what the store shows meanwhile.
class UserDefaultCommitTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_folder.file("store.db");
        UserDefault::setStorePath(m_path);
        UserDefault::destroyInstance();
        store()->setIntegerForKey("score", 1);
        store()->setIntegerForKey("stars", 1);
        UserDefault::destroyInstance();
    }
    void TearDown() override {
        UserDefault::destroyInstance();
        engine::setLogQuiet(false);
    }

    static UserDefault* store() { return UserDefault::getInstance(); }

    // Runs `body` in a child process (with its own connection); the child's failed
    // expectations fail the test through its exit status.
    static void inChild(const std::function<void()>& prepare, const std::function<void()>& body) {
        UserDefault::destroyInstance();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            prepare();
            body();
            UserDefault::destroyInstance();
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's expectations failed";
    }

    // Permissions mean nothing to root: the child then runs as nobody, owning the folder.
    void asOrdinaryUser() const {
        if (geteuid() != 0) return;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.path()))
            if (lchown(entry.path().c_str(), 65534, 65534) != 0) _exit(3);
        if (chown(m_folder.path().c_str(), 65534, 65534) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    }

    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder m_folder;
    std::string m_path;
};

TEST_F(UserDefaultCommitTest, SetsAndBatchesOnDiskSaySaved) {
    EXPECT_TRUE(store()->setIntegerForKey("score", 2).saved());
    EXPECT_TRUE(store()->removeKey("stars").saved());
    UserDefault::Batch outer("outer");
    EXPECT_EQ(store()->setIntegerForKey("score", 3).status, Status::Pending);
    {
        UserDefault::Batch inner("inner");
        store()->setIntegerForKey("stars", 3);
        EXPECT_EQ(inner.commit().status, Status::Pending) << "the outer batch commits";
    }
    const UserDefault::CommitResult result = outer.commit();
    EXPECT_TRUE(result.saved()) << result.reason;
    EXPECT_TRUE(outer.commit().saved()) << "a second commit tells the first one's result";
    EXPECT_EQ(store()->unsavedReason(), "");
    EXPECT_FALSE(store()->hasSaveFailure());
}

// Another copy of the game holds the write lock past the wait.
TEST_F(UserDefaultCommitTest, LockedStoreSaysWhyNothingWasSaved) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::setLogQuiet(true);
    const std::string locked = "the save file is locked by another program";
    {
        UserDefault::Batch batch("level-end");
        EXPECT_EQ(store()->setIntegerForKey("score", 3).reason, locked) << "the batch never began";
        const UserDefault::CommitResult result = batch.commit();
        EXPECT_EQ(result.status, Status::NotSaved);
        EXPECT_EQ(result.reason, locked);
    }
    EXPECT_EQ(store()->setIntegerForKey("single", 3).reason, locked);
    EXPECT_EQ(store()->saveFailureReason(), locked);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(store()->getIntegerForKey("score"), 1);
    EXPECT_TRUE(store()->setIntegerForKey("score", 4).saved()) << "the lock is gone";
}

// The file may not grow (RLIMIT_FSIZE, as a full disk): the batch rolls back whole and says so.
TEST_F(UserDefaultCommitTest, RefusedWriteRollsBackAndSaysNotSaved) {
    inChild(
        [] {
            signal(SIGXFSZ, SIG_IGN);
            engine::setLogQuiet(true);
            store()->getIntegerForKey("score");  // opened, its lock files made
            const rlimit tiny{0, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &tiny);
        },
        [] {
            UserDefault::Batch batch("level-end");
            store()->setIntegerForKey("score", 2);
            store()->setStringForKey("big", std::string(64 * 1024, 'x'));
            const UserDefault::CommitResult result = batch.commit();
            EXPECT_EQ(result.status, Status::NotSaved);
            EXPECT_TRUE(result.reason == "the save file may not grow" || result.reason == "the disk could not be written")
                << result.reason;
            EXPECT_EQ(store()->getIntegerForKey("score"), 1) << "rolled back whole";
        });
    EXPECT_EQ(store()->getIntegerForKey("score"), 1);
    EXPECT_FALSE(store()->hasKey("big"));
}

// A file it may read but not write: its values show, changes live in memory for the run,
// every commit says why it did not reach the disk, and the file stays where it is, untouched.
TEST_F(UserDefaultCommitTest, ReadOnlyStoreIsShownNotMovedAside) {
    const std::string before = readFileBytes(m_path);
    ASSERT_EQ(chmod(m_path.c_str(), 0444), 0);
    inChild([this] { asOrdinaryUser(); },
            [this, before] {
                engine::setLogQuiet(true);
                EXPECT_EQ(store()->getIntegerForKey("score"), 1);
                EXPECT_EQ(store()->unsavedReason(), "the save file is read-only");
                EXPECT_TRUE(store()->takeSaveFailure()) << "the notice shows it at once";
                UserDefault::Batch batch("level-end");
                store()->setIntegerForKey("score", 5);
                const UserDefault::CommitResult result = batch.commit();
                EXPECT_EQ(result.status, Status::NotSaved);
                EXPECT_EQ(result.reason, "the save file is read-only");
                EXPECT_EQ(store()->getIntegerForKey("score"), 5) << "the run goes on with it";
                EXPECT_FALSE(store()->setIntegerForKey("stars", 2).saved());
                EXPECT_TRUE(store()->hasSaveFailure());
                UserDefault::destroyInstance();
                EXPECT_EQ(folderNames(), std::vector<std::string>{"store.db"}) << "nothing aside, no lock files";
                EXPECT_EQ(readFileBytes(m_path), before);
            });
    ASSERT_EQ(chmod(m_path.c_str(), 0644), 0);
    EXPECT_EQ(store()->getIntegerForKey("score"), 1);
    EXPECT_TRUE(store()->setIntegerForKey("score", 6).saved()) << "writable again, on disk again";
}

// Only a file that is no database is moved aside, read-only or not; a folder never is, and
// a store in memory says so.
TEST_F(UserDefaultCommitTest, OnlyWhatIsNoDatabaseIsMovedAside) {
    writeFileBytes(m_path, std::string(4096, 'z'));
    ASSERT_EQ(chmod(m_path.c_str(), 0444), 0);
    inChild([this] { asOrdinaryUser(); },
            [this] {
                engine::setLogQuiet(true);
                EXPECT_FALSE(store()->hasKey("score"));
                EXPECT_TRUE(store()->setIntegerForKey("score", 2).saved()) << "a new store on disk";
                EXPECT_EQ(folderNames().size(), 4u) << "store.db, its two lock files, the damaged one";
            });

    // Memory asked for by name (the level checker, the editor): not saved, and no notice.
    UserDefault::setStorePath(":memory:");
    EXPECT_EQ(store()->setIntegerForKey("score", 2).reason, "the store is kept in memory only");
    EXPECT_EQ(store()->getIntegerForKey("score"), 2);
    EXPECT_FALSE(store()->hasSaveFailure());

    const std::string folder = m_folder.file("a-folder");
    std::filesystem::create_directories(folder + "/inside");
    UserDefault::setStorePath(folder);
    engine::setLogQuiet(true);
    EXPECT_FALSE(store()->setIntegerForKey("score", 2).saved());
    EXPECT_EQ(store()->unsavedReason(), "the save file is not a file");
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/inside"));
}

}  // namespace
