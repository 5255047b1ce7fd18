/*
 * Checks how FileUtils finds and reads files: which paths it serves from the asset root, how
 * overrides stand in for files, what limits apply to reads by name, and where the writable folder
 * lies. The tests use real files in a temporary folder, with the asset root one level down so that
 * a file beside it is outside. FileUtils is a shared instance, and the environment and working
 * directory belong to the whole process, so whatever a test changes there is saved first and put
 * back afterwards. Refusals are checked by their results: an empty path, empty data, or an error
 * text.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TempFolder.h"

using engine::FileUtils;

namespace {

// Points the shared FileUtils at an "assets" folder inside the temporary one. The old root is
// saved before the change and restored in TearDown, since later tests use the same instance.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedRoot = files()->getAssetRoot();
        m_root = m_folder.file("assets");
        files()->setAssetRoot(m_root);
    }
    void TearDown() override { files()->setAssetRoot(m_savedRoot); }

    static FileUtils* files() { return FileUtils::getInstance(); }
    // Copies by iterator range, so nul bytes inside the text are kept.
    static std::vector<unsigned char> bytes(const std::string& text) {
        return std::vector<unsigned char>(text.begin(), text.end());
    }

    TempFolder m_folder;
    std::string m_root;
    std::string m_savedRoot;
};

// The path is a std::string rather than a C string because one case holds a nul byte.
struct PathCase {
    std::string path;
    bool safe;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. PrintToString
// quotes the path and escapes its nul byte; without this the struct would be shown as raw bytes.
void PrintTo(const PathCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.path); }

// WithParamInterface adds only the parameter, as the fixture already derives from Test.
// TestWithParam would bring in a second Test base.
class AssetPathTest : public FileUtilsTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(AssetPathTest, OnlyPathsInsideTheRootAreServed) {
    const PathCase& c = GetParam();
    // Every refused path names a real file, so a leak would be seen as data.
    writeFileBytes(m_folder.file("x"), "outside");
    // Also creates the folder "a", which "a/../../x" needs in order to resolve: into a, back to
    // the root, up to the temporary folder, then x.
    writeFileBytes(m_root + "/a/b", "inside");
    writeFileBytes(m_root + "/Level/Level_1.json", "{}");

    EXPECT_EQ(FileUtils::isSafeRelativePath(c.path), c.safe);
    // An accepted path is joined to the root unchanged, so "a/./b" keeps its dot. A refused one
    // gives an empty string.
    EXPECT_EQ(files()->fullPathForFilename(c.path), c.safe ? m_root + "/" + c.path : "");
    if (!c.safe) {
        EXPECT_TRUE(files()->getFileData(c.path).empty());
        EXPECT_EQ(files()->getStringFromFile(c.path), "");
        EXPECT_FALSE(files()->isFileExist(c.path));
    }
}

// A ".." component is refused even where it would stay inside the root, as in "a/..", while
// "a/..b" and "..." are ordinary names that merely contain dots. A leading slash, a backslash, a
// nul byte and an empty path are refused as well. The nul case passes its length of 4, since the
// literal alone would end at "a".
INSTANTIATE_TEST_SUITE_P(Cases, AssetPathTest,
                         ::testing::Values(PathCase{"../x", false}, PathCase{"a/../../x", false},
                                           PathCase{"a/..", false}, PathCase{"..", false},
                                           PathCase{"/etc/passwd", false}, PathCase{"a\\b", false},
                                           PathCase{"..\\x", false}, PathCase{"", false},
                                           PathCase{std::string("a\0/b", 4), false},
                                           PathCase{"Level/Level_1.json", true},
                                           PathCase{"a/./b", true}, PathCase{"a/..b", true},
                                           PathCase{"...", true}));

TEST_F(FileUtilsTest, ReadsWholeFileByRelativeOrReturnedFullPath) {
    // The explicit length of 25 carries the text past its nul byte. The carriage return and the
    // nul show that reading neither translates line ends nor stops early.
    const std::string content("line one\r\nnul \0 byte\nlast", 25);
    writeFileBytes(m_root + "/Level/Level_1.json", content);

    EXPECT_EQ(files()->getFileData("Level/Level_1.json"), bytes(content));
    EXPECT_EQ(files()->getStringFromFile("Level/Level_1.json"), content);
    EXPECT_TRUE(files()->isFileExist("Level/Level_1.json"));

    // The returned path already starts with the root and must be accepted as it is, so callers can
    // pass either form.
    std::string full = files()->fullPathForFilename("Level/Level_1.json");
    EXPECT_EQ(files()->getFileData(full), bytes(content));
    EXPECT_TRUE(files()->isFileExist(full));
}

// A level editor serves the level being edited in place of its file, then clears it.
TEST_F(FileUtilsTest, AnOverrideIsServedInPlaceOfItsFileUntilCleared) {
    writeFileBytes(m_root + "/Level/Level_1.json", "on disk");
    files()->setOverride("Level/Level_1.json", "edited");
    // This name has no file on disk: the override alone makes it exist, and clearing it makes it
    // missing again.
    files()->setOverride("Level/Level_9.json", "new");
    EXPECT_EQ(files()->getStringFromFile("Level/Level_1.json"), "edited");
    EXPECT_TRUE(files()->isFileExist("Level/Level_9.json"));
    EXPECT_EQ(files()->getStringFromFile("Level/Level_9.json"), "new");
    files()->clearOverride("Level/Level_1.json");
    files()->clearOverride("Level/Level_9.json");
    EXPECT_EQ(files()->getStringFromFile("Level/Level_1.json"), "on disk");
    EXPECT_FALSE(files()->isFileExist("Level/Level_9.json"));
}

TEST_F(FileUtilsTest, MissingFilesAndFoldersReadAsEmptyWithoutMessage) {
    writeFileBytes(m_root + "/Level/Level_1.json", "{}");
    writeFileBytes(m_root + "/empty.csv", "");
    // Taken before the lookups and compared after them, so a single logged line from a missing
    // file or a folder would fail the test.
    unsigned long logged = engine::logLineCount();

    EXPECT_TRUE(files()->getFileData("Level/Level_2.json").empty());
    EXPECT_FALSE(files()->isFileExist("Level/Level_2.json"));
    EXPECT_FALSE(files()->isFileExist("Level"));
    EXPECT_TRUE(files()->getFileData("Level").empty());
    // An empty file and a missing one both read as empty data; isFileExist is what tells them
    // apart.
    EXPECT_TRUE(files()->isFileExist("empty.csv"));
    EXPECT_TRUE(files()->getFileData("empty.csv").empty());
    EXPECT_EQ(engine::logLineCount(), logged);
}

// Past its limit a file is refused before its bytes are taken: by the size it claims, and
// for a pipe (which claims none) by the bytes read.
TEST_F(FileUtilsTest, NamedFilesAreBoundedAndMustBeFiles) {
    writeFileBytes(m_folder.file("ten.txt"), "0123456789");
    std::string text, error;
    // The limit is inclusive: ten bytes pass a limit of 10 and fail a limit of 9.
    EXPECT_TRUE(FileUtils::readNamedFile(m_folder.file("ten.txt"), 10, text, error));
    EXPECT_EQ(text, "0123456789");
    EXPECT_FALSE(FileUtils::readNamedFile(m_folder.file("ten.txt"), 9, text, error));
    EXPECT_EQ(error, "is larger than 9 bytes");
    EXPECT_FALSE(FileUtils::readNamedFile(m_folder.path(), 100, text, error));
    EXPECT_EQ(error, "is a folder, not a file");
    // A read of this device never reaches an end, so it has to be refused for its kind, not its
    // length.
    EXPECT_FALSE(FileUtils::readNamedFile("/dev/zero", 100, text, error));
    EXPECT_EQ(error, "is a device, not a file");
    EXPECT_FALSE(FileUtils::readNamedFile(m_folder.file("absent"), 100, text, error));
    EXPECT_EQ(error, "cannot be read");

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "0123456789", 10), 10);
    // With the write end closed, a reader that drains the ten bytes meets the end of the file.
    // Left open, it would wait for more.
    close(ends[1]);
    // Opening /dev/fd/N reaches the pipe's read end by name, so that descriptor must stay open
    // until the call is done.
    const std::string pipePath = "/dev/fd/" + std::to_string(ends[0]);
    EXPECT_FALSE(FileUtils::readNamedFile(pipePath, 9, text, error));
    EXPECT_EQ(error, "is larger than 9 bytes");
    // The first successful read left ten digits in text, so finding it empty shows that a refusal
    // does not leave old or partial content behind.
    EXPECT_TRUE(text.empty());
    close(ends[0]);

    // An asset past its kind's limit reads as missing, with one line.
    writeFileBytes(m_root + "/big.png", "");
    // Grows the file to one byte past the limit without writing that many bytes from the test.
    std::filesystem::resize_file(m_root + "/big.png", FileUtils::kMaxMediaBytes + 1);
    // The expected line is still counted while the log is quiet. The setting is global, so it is
    // switched back below.
    engine::setLogQuiet(true);
    const unsigned long logged = engine::logLineCount();
    EXPECT_TRUE(files()->getFileData("big.png").empty());
    EXPECT_EQ(engine::logLineCount(), logged + 1);
    engine::setLogQuiet(false);
}

TEST_F(FileUtilsTest, FullPathsOutsideTheRootAreRefused) {
    writeFileBytes(m_folder.file("secret"), "secret");
    writeFileBytes(m_folder.file("assets2/secret"), "secret");
    writeFileBytes(m_root + "/inside", "inside");

    // The second path starts with the root but climbs out of it. The third lies in "assets2",
    // whose name merely begins with the root's, so comparing prefixes without the separator would
    // let it through. The last two name the root itself, which is a folder.
    for (const std::string& path : {m_folder.file("secret"), m_root + "/../secret",
                                    m_root + "2/secret", m_root + "/", m_root}) {
        EXPECT_TRUE(files()->getFileData(path).empty()) << path;
        EXPECT_FALSE(files()->isFileExist(path)) << path;
    }
}

// With the default, relative root a returned full path is still relative; reading it must
// not add the root a second time.
TEST_F(FileUtilsTest, RelativeRootServesItsOwnFullPaths) {
    writeFileBytes(m_root + "/UI/ui_cfg.json", "cfg");
    std::string savedCwd = std::filesystem::current_path();
    ASSERT_EQ(chdir(m_folder.path().c_str()), 0);
    // The trailing slash must not be doubled: the joined path is "assets/UI/ui_cfg.json".
    files()->setAssetRoot("assets/");

    std::string full = files()->fullPathForFilename("UI/ui_cfg.json");
    EXPECT_EQ(full, "assets/UI/ui_cfg.json");
    EXPECT_EQ(files()->getStringFromFile(full), "cfg");
    EXPECT_EQ(files()->getStringFromFile("UI/ui_cfg.json"), "cfg");

    // Later tests would otherwise inherit this working directory. The checks above are EXPECTs,
    // which do not leave the test early, so this line is reached even when they fail.
    ASSERT_EQ(chdir(savedCwd.c_str()), 0);
}

// Saves both variables that choose the writable folder and restores them after each test.
class WritablePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        save("XDG_DATA_HOME", m_savedDataHome);
        save("HOME", m_savedHome);
    }
    void TearDown() override {
        restore("XDG_DATA_HOME", m_savedDataHome);
        restore("HOME", m_savedHome);
    }

    // Copies the value at once, because a later setenv may invalidate the pointer from getenv. An
    // unset variable leaves the optional empty, which keeps it distinct from one set to an empty
    // string.
    static void save(const char* name, std::optional<std::string>& into) {
        const char* value = getenv(name);
        if (value) into = value;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    TempFolder m_folder;
    std::optional<std::string> m_savedDataHome;
    std::optional<std::string> m_savedHome;
};

TEST_F(WritablePathTest, UsesDataHomeAndCreatesTheFolder) {
    setenv("XDG_DATA_HOME", m_folder.path().c_str(), 1);
    std::string path = FileUtils::getInstance()->getWritablePath();
    EXPECT_EQ(path, m_folder.path() + "/bubblejars/");
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(WritablePathTest, FallsBackToHomeWhenDataHomeIsUnsetOrRelative) {
    setenv("HOME", m_folder.path().c_str(), 1);
    // The unset pass comes first and must create the folder. The relative pass then finds it in
    // place, and shows that a relative data home is ignored rather than joined to the working
    // directory.
    for (bool relative : {false, true}) {
        if (relative)
            setenv("XDG_DATA_HOME", "relative/data", 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::string path = FileUtils::getInstance()->getWritablePath();
        EXPECT_EQ(path, m_folder.path() + "/.local/share/bubblejars/");
        EXPECT_TRUE(std::filesystem::is_directory(path));
    }
}

}  // namespace
