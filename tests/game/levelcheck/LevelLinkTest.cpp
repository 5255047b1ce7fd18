#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ContentTables.h"
#include "LevelLink.h"
#include "LevelWriter.h"
#include "game/data/AssetSandbox.h"

namespace levelcheck {
namespace {

std::string fixtureRoot() { return std::string(BJ_TEST_FIXTURES) + "/levelcheck"; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The checker's small tables and three-row levels.
class LevelLinkTest : public ::testing::Test {
  protected:
    void SetUp() override { tables = ContentTables::load(); }
    void TearDown() override {
        PapawData::destroyInstance();
        UpPapawData::destroyInstance();
        DownPapawData::destroyInstance();
        UiConfig::destroyInstance();
    }

    AssetRootGuard root{fixtureRoot()};
    ContentTables tables;
};

// A level comes back as the game reads it, from the bare text or the page's whole address.
TEST_F(LevelLinkTest, ALevelComesBackFromItsLinkOrTheWholeAddress) {
    const std::string file = readFile(fixtureRoot() + "/Level/Level_1.json");
    const std::string link = LevelLink::encode(file);
    ASSERT_FALSE(link.empty());
    EXPECT_EQ(link.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    GuankaData shipped;
    ASSERT_TRUE(shipped.loadFromText(file));
    for (const std::string& given : {link, "https://example.org/game/index.html#level=" + link + "\n"}) {
        const LinkedLevel back = LevelLink::decode(given, tables, 1);
        ASSERT_TRUE(back.ok) << back.error;
        EXPECT_EQ(back.text, LevelLink::compact(file));
        EXPECT_EQ(editor::writeLevel(back.level), editor::writeLevel(shipped));
    }
}

// One level has one link text: spare bits at the end must be zero.
TEST_F(LevelLinkTest, ALinkWithSpareBitsSetIsRefused) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string link;
    // A level whose link leaves spare bits in its last character.
    for (int extra = 0; extra < 3 && (link.empty() || link.size() % 4 == 0); ++extra)
        link = LevelLink::encode(readFile(fixtureRoot() + "/Level/Level_" + std::to_string(extra + 1) + ".json"));
    ASSERT_NE(link.size() % 4, 0u);
    link.back() = alphabet[alphabet.find(link.back()) ^ 1];
    const LinkedLevel back = LevelLink::decode(link, tables, 1);
    EXPECT_FALSE(back.ok);
    EXPECT_NE(back.error.find("damaged"), std::string::npos) << back.error;
}

// The checker's rules judge the level before the game sees it; the reason names the rule.
TEST_F(LevelLinkTest, ALevelThatBreaksARuleIsRefusedWithTheRule) {
    const std::string link = LevelLink::encode(readFile(fixtureRoot() + "/broken/loose_bubble.json"));
    ASSERT_FALSE(link.empty());
    const LinkedLevel back = LevelLink::decode(link, tables, 1);
    EXPECT_FALSE(back.ok);
    EXPECT_NE(back.error.find("(board: "), std::string::npos) << back.error;
    EXPECT_TRUE(LevelLink::encode("not a level").empty());
}

}  // namespace
}  // namespace levelcheck
