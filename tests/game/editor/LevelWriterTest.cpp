/*
 * Checks that a level is saved in exactly the layout of the shipped files, that unusual keys
 * survive a save and a load, and that files are replaced through a temporary one. The writer is
 * tested against the game's own reader, so a change to either has to keep both directions working.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "LevelWriter.h"
#include "game/data/AssetSandbox.h"

namespace editor {
namespace {

// Opened as binary so that no line end is converted, which the comparison byte for byte depends
// on. A file that cannot be opened reads as empty text.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shipped files were written by tools/levels/make_levels.py; the editor must save an
// unchanged level as the same bytes, or every save would show up as a diff.
TEST(LevelWriterTest, EveryShippedLevelSavesBackByteForByte) {
    int levels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(BJ_TEST_ASSETS) + "/Level")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Level_", 0) != 0 || entry.path().extension() != ".json") continue;
        const std::string text = readAll(entry.path());
        GuankaData level;
        ASSERT_TRUE(level.loadFromText(text)) << name;
        EXPECT_EQ(writeLevel(level), text) << name;
        ++levels;
    }
    // Without a lower bound the test would pass on a folder in which the loop found no level at
    // all.
    EXPECT_GE(levels, 60);
}

// Keys as Python's json.dumps writes them (ensure_ascii), read back by the game's reader.
TEST(LevelWriterTest, KeysAreEscapedAsThePythonWriterDoes) {
    // The last two keys are UTF-8. The bytes c3 a9 are U+00E9 and need one escape. The four bytes
    // of the last are U+1F600, which is above FFFF and is split into the pair d83d and de00.
    const struct {
        std::string key;
        const char* written;
    } cases[] = {
        {"red", "\"red\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"tab\there\n", "\"tab\\there\\n\""},
        {std::string("\x01", 1), "\"\\u0001\""},
        {"\xc3\xa9", "\"\\u00e9\""},
        {"\xf0\x9f\x98\x80", "\"\\ud83d\\ude00\""},
    };
    for (const auto& c : cases) {
        GuankaData level;
        LEVELDATA b;
        b.key = c.key;
        level.bubbles.push_back(b);
        const std::string text = writeLevel(level);
        // The search text runs on to the next member, so it matches the whole key and also fixes
        // the order and spacing.
        EXPECT_NE(text.find(std::string("{\"key\": ") + c.written + ", \"x\""), std::string::npos) << text;
        GuankaData back;
        ASSERT_TRUE(back.loadFromText(text)) << text;
        ASSERT_EQ(back.bubbles.size(), 1u);
        EXPECT_EQ(back.bubbles[0].key, c.key);
    }
}

TEST(LevelWriterTest, AtomicWriteMakesTheFolderAndLeavesNoTemporaryFile) {
    ScratchFolder dir;
    // The scratch folder has no Level folder yet, so the write has to create it.
    const std::string path = dir.path() + "/Level/Level_7.json";
    std::string error;
    ASSERT_TRUE(writeFileAtomically(path, "{}\n", error)) << error;
    EXPECT_EQ(readAll(path), "{}\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // Level_7.json is a file by now, so no folder of that name can be made and the write must fail
    // with a message.
    EXPECT_FALSE(writeFileAtomically(path + "/inside-a-file", "x", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace editor
