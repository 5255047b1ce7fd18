/*
 * Checks that the key-value store keeps what it was given: across a close and reopen, a change of
 * path, a killed writer and a damaged file. The fixture puts the database in a temporary folder;
 * reopen() closes the shared instance and the next store() call opens the file again, so later
 * reads come from disk. A store that cannot be opened falls back to values kept for the run. The
 * parameterised tests damage a real database and expect it to be moved aside unchanged while an
 * empty one takes its place.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <filesystem>
#include <functional>

#include "engine/base/Log.h"
#include "engine/platform/TempFolder.h"
#include "engine/platform/UserDefault.h"

using engine::UserDefault;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_folder.file("store.db");
        UserDefault::setStorePath(m_path);
    }
    void TearDown() override { UserDefault::destroyInstance(); }

    static UserDefault* store() { return UserDefault::getInstance(); }
    // Only closes; the opening happens in the next store() call.
    static void reopen() { UserDefault::destroyInstance(); }

    // Lists the damaged databases that were moved aside. SQLite's companion files are left out, so
    // a store moved together with its log counts once.
    std::vector<std::string> filesAside() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path())) {
            std::string name = entry.path().filename();
            bool companion =
                name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            if (name.find(".corrupt-") != std::string::npos && !companion) names.push_back(name);
        }
        return names;
    }

    TempFolder m_folder;
    std::string m_path;
};

TEST_F(UserDefaultTest, EveryTypeSurvivesCloseAndReopen) {
    // Used as key and as value, so quotes, SQL text, UTF-8 and a line break must all pass through
    // as plain data.
    const std::string awkward = "it's \"quoted\"; DROP TABLE kv; -- \xE4\xB8\xAD\n";
    store()->setBoolForKey("SOUND_ON", true);
    store()->setBoolForKey("MUSIC_ON", false);
    store()->setIntegerForKey("max", INT_MAX);
    store()->setIntegerForKey("min", INT_MIN);
    store()->setFloatForKey("tenth", 0.1f);
    store()->setFloatForKey("huge", FLT_MAX);
    store()->setFloatForKey("tiny", -1.17549435e-38f);
    store()->setStringForKey("USER_GOLD", "MTIzNA==");
    store()->setStringForKey("empty", "");
    store()->setStringForKey(awkward.c_str(), awkward);
    store()->setIntegerForKey("max", 7);  // overwrites
    store()->flush();
    reopen();

    // The defaults are the opposite of the stored values, so a lost key would show.
    EXPECT_TRUE(store()->getBoolForKey("SOUND_ON", false));
    EXPECT_FALSE(store()->getBoolForKey("MUSIC_ON", true));
    EXPECT_EQ(store()->getIntegerForKey("max"), 7);
    EXPECT_EQ(store()->getIntegerForKey("min"), INT_MIN);
    // Compared exactly, so a float must not lose digits on its way through the file.
    EXPECT_EQ(store()->getFloatForKey("tenth"), 0.1f);
    EXPECT_EQ(store()->getFloatForKey("huge"), FLT_MAX);
    EXPECT_EQ(store()->getFloatForKey("tiny"), -1.17549435e-38f);
    EXPECT_EQ(store()->getStringForKey("USER_GOLD", "0"), "MTIzNA==");
    // A stored empty string is a value, not a missing key, so the default is not used.
    EXPECT_EQ(store()->getStringForKey("empty", "default"), "");
    EXPECT_EQ(store()->getStringForKey(awkward.c_str()), awkward);
}

TEST_F(UserDefaultTest, MissingKeysGiveTheCallersDefault) {
    store()->setStringForKey("present", "x");

    EXPECT_FALSE(store()->hasKey("absent"));
    EXPECT_TRUE(store()->hasKey("present"));
    EXPECT_TRUE(store()->getBoolForKey("absent", true));
    EXPECT_EQ(store()->getIntegerForKey("absent", -3), -3);
    EXPECT_EQ(store()->getFloatForKey("absent", 2.5f), 2.5f);
    EXPECT_EQ(store()->getStringForKey("absent", "1"), "1");
    EXPECT_EQ(store()->getIntegerForKey("present", 9), 9);  // "x" is no number
}

TEST_F(UserDefaultTest, NewStorePathReopensTheStore) {
    store()->setIntegerForKey("level", 12);
    // Changing the path is enough to leave the old file: level is missing here, gets 3 in the new
    // file, and is 12 again after the switch back.
    UserDefault::setStorePath(m_folder.file("other.db"));
    EXPECT_FALSE(store()->hasKey("level"));
    store()->setIntegerForKey("level", 3);

    UserDefault::setStorePath(m_path);
    EXPECT_EQ(store()->getIntegerForKey("level"), 12);
    EXPECT_EQ(UserDefault::getStorePath(), m_path);
}

TEST_F(UserDefaultTest, StoreThatCannotBeOpenedKeepsValuesForTheRun) {
    // A plain file stands where the store's parent folder would have to be, so opening fails
    // whatever rights the user running the test has.
    writeFileBytes(m_folder.file("plain"), "a file, not a folder");
    UserDefault::setStorePath(m_folder.file("plain/store.db"));
    engine::setLogQuiet(true);
    unsigned long logged = engine::logLineCount();
    store()->setIntegerForKey("level", 4);
    EXPECT_EQ(store()->getIntegerForKey("level"), 4);
    // One line for the failed opening, and no more for the set and the get that follow.
    EXPECT_EQ(engine::logLineCount(), logged + 1);
    engine::setLogQuiet(false);
    EXPECT_EQ(readFileBytes(m_folder.file("plain")), "a file, not a folder");
}

// Every set that returned in the child must be on disk after a kill -9 at any moment.
TEST_F(UserDefaultTest, KilledWriterKeepsEverySetThatReturned) {
    reopen();  // the child opens its own connection
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        // The parent kills the child long before this bound; it only keeps the loop finite.
        for (int i = 0; i < 1000000; ++i) {
            std::string key = "k" + std::to_string(i);
            store()->setStringForKey(key.c_str(), "value " + std::to_string(i * 7));
            // The index goes out only after the set has returned, so every index the parent reads
            // stands for a value that must be on disk.
            if (write(pipeEnds[1], &i, sizeof i) != sizeof i) break;
        }
        _exit(0);
    }
    // With the parent's write end closed, read returns 0 if the child dies early. Otherwise it
    // would block for ever.
    close(pipeEnds[1]);
    int last = -1;
    // Stops at the first index of 300 or more, while the child is still writing, so the kill can
    // hit it at any point of a set.
    for (int got = 0; last < 300;) {
        got = static_cast<int>(read(pipeEnds[0], &last, sizeof last));
        if (got != sizeof last) break;
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(pipeEnds[0]);
    ASSERT_GE(last, 300) << "the writer stopped early";

    unsigned long logged = engine::logLineCount();
    // The child may have stored more than last by the time it died; only the sets it reported are
    // checked.
    for (int i = 0; i <= last; ++i) {
        std::string key = "k" + std::to_string(i);
        ASSERT_EQ(store()->getStringForKey(key.c_str(), "missing"),
                  "value " + std::to_string(i * 7))
            << key;
    }
    // Opening after a kill is ordinary recovery, not damage: nothing is logged and no file is
    // moved aside.
    EXPECT_EQ(engine::logLineCount(), logged);
    EXPECT_TRUE(filesAside().empty());
}

// One way to spoil a closed store; apply gets the path of the database file.
struct Damage {
    const char* name;
    std::function<void(const std::string& path)> apply;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// Patches bytes in place. The file keeps its size as long as the patch ends inside it, and an
// offset beyond the end throws.
void overwrite(const std::string& path, size_t offset, const std::string& bytes) {
    std::string content = readFileBytes(path);
    content.replace(offset, bytes.size(), bytes);
    writeFileBytes(path, content);
}

class DamagedStoreTest : public UserDefaultTest, public ::testing::WithParamInterface<Damage> {
protected:
    // A store of several pages, closed cleanly, so the damage hits a real database.
    void writeRealStore() {
        for (int i = 0; i < 400; ++i) {
            std::string key = "key" + std::to_string(i);
            store()->setStringForKey(key.c_str(),
                                     std::string(100, static_cast<char>('a' + i % 26)));
        }
        reopen();
        // More than 16 pages of 4096 bytes, so the second and third pages that the cases below
        // overwrite do exist.
        ASSERT_GT(std::filesystem::file_size(m_path), 16u * 4096u);
    }
};

TEST_P(DamagedStoreTest, IsMovedAsideAndAnEmptyStoreBegins) {
    writeRealStore();
    GetParam().apply(m_path);
    // Taken before the store is opened, because opening is what moves the file.
    const std::string damaged = readFileBytes(m_path);
    const bool hadLog = std::filesystem::exists(m_path + "-wal");
    const std::string damagedLog = hadLog ? readFileBytes(m_path + "-wal") : "";

    engine::setLogQuiet(true);
    unsigned long logged = engine::logLineCount();
    // The first access opens the store, finds the damage and starts afresh, so a key that
    // writeRealStore had saved is gone.
    EXPECT_FALSE(store()->hasKey("key1"));
    EXPECT_EQ(engine::logLineCount(), logged + 1);
    engine::setLogQuiet(false);

    std::vector<std::string> aside = filesAside();
    ASSERT_EQ(aside.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(aside[0].rfind("store.db.corrupt-", 0), 0u);
    EXPECT_EQ(readFileBytes(m_folder.file(aside[0])), damaged);
    // The log has to move along under the matching name; left behind, it would lie beside the new
    // database as if it belonged to it.
    if (hadLog) {
        EXPECT_EQ(readFileBytes(m_folder.file(aside[0] + "-wal")), damagedLog);
    }

    store()->setIntegerForKey("fresh", 5);
    reopen();
    EXPECT_EQ(store()->getIntegerForKey("fresh"), 5);
    // Still one, so the new store opened normally and was not moved aside as well.
    EXPECT_EQ(filesAside().size(), 1u);
}

// BrokenHeader changes only the version digit in the text a SQLite file starts with. ZeroedPage
// blanks bytes 8192 to 12287, the third page. Each name becomes part of a test name, so it may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStoreTest,
    ::testing::Values(
        Damage{"Garbage",
               [](const std::string& path) {
                   writeFileBytes(path, std::string(5000, '\x5a') + "not a database at all");
                   // The only case here that writes a log itself, so that the move of the log is
                   // tested too.
                   writeFileBytes(path + "-wal", "stale log");
               }},
        Damage{"BrokenHeader",
               [](const std::string& path) { overwrite(path, 0, "SQLite format 2"); }},
        Damage{"Truncated",
               [](const std::string& path) {
                   // The first page stays intact, but the file is now shorter than the page count
                   // in its header says.
                   std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
               }},
        Damage{"ZeroedPage",
               [](const std::string& path) { overwrite(path, 2 * 4096, std::string(4096, '\0')); }},
        Damage{"ScrambledPage",
               [](const std::string& path) {
                   // Covers bytes 4103 to 4702, inside the second page, and leaves the file header
                   // as it was.
                   overwrite(path, 1 * 4096 + 7, std::string(600, '\x7f'));
               }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return info.param.name; });

}  // namespace
