/*
 * Feeds the data readers counts far outside what a game uses and checks each time both the value
 * kept and how many log lines the reader wrote. The shared fixture silences the log and counts
 * lines around a lambda that runs one read. Most tests hand text straight to a reader; the map
 * points go through a file in an asset sandbox instead.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "data/DataBounds.h"
#include "data/DownPapawData.h"
#include "data/GuankaData.h"
#include "data/MapGuankaData.h"
#include "data/PapawData.h"
#include "data/UiConfig.h"
#include "data/UpPapawData.h"
#include "engine/base/Log.h"
#include "game/data/AssetSandbox.h"

// Numbers in data files that size a list or a loop are clamped to bounds a real game never
// reaches, with one log line per file.
namespace {

class DataBoundsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::setLogQuiet(true); }
    void TearDown() override {
        engine::setLogQuiet(false);
    }
    // Lines logged while `read` runs.
    template <typename Read>
    static unsigned long logsOf(Read read) {
        // The count is taken as a difference, so lines logged by earlier tests do not matter.
        // Quiet mode must go on counting, or the tests that expect 1 would see 0.
        const unsigned long before = engine::logLineCount();
        read();
        return engine::logLineCount() - before;
    }
};

// Two of the three rows are out of range, one above and one below, yet a single line is expected,
// so the report belongs to the table and not to the row. The count of 6 must pass through
// untouched.
TEST_F(DataBoundsTest, AnimationCountsAreClampedOncePerTable) {
    PapawData* bubbles = PapawData::SharedBubbleDate();
    const std::string papaw =
        "key,color,armature,a,b,c,d,e,bodyKind,animFile,animCount,category\n"
        "gem,0,gem_%d,,,,,,1,FX/gem_%d/gem_%d.ExportJson,2147483647,6\n"
        "odd,0,odd,,,,,,0,FX/odd.ExportJson,-2147483648,0\n"
        "six,0,six,,,,,,0,FX/six_%d.ExportJson,6,0\n";
    EXPECT_EQ(logsOf([&] { bubbles->initFromText(papaw); }), 1u);
    const auto& rows = bubbles->GetBubbleDate();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].animCount, DataBounds::kMaxAnimationFiles);
    EXPECT_EQ(rows[1].animCount, 0);
    EXPECT_EQ(rows[2].animCount, 6);
    // The list builder has its own clamp, so a count that never went through a table still cannot
    // ask for two billion names.
    EXPECT_EQ(PapawData::animationFiles(rows[0].animFile, INT_MAX).size(), size_t(DataBounds::kMaxAnimationFiles));

    // 99999999999 does not fit a 32-bit int. It must end at the upper bound and not wrap to some
    // other number; row 0 of the down table checks this.
    const std::string elements = "key,name,armature,covers,removedBy,look,animFile,animCount,order\n"
                                 "a,A,fx,,,,f_%d.ExportJson,99999999999,0\n"
                                 "b,B,fx,,,,f_%d.ExportJson,2147483647,0\n";
    EXPECT_EQ(logsOf([&] { UpPapawData::SharedUpDate()->initFromText(elements); }), 1u);
    EXPECT_EQ(UpPapawData::SharedUpDate()->GetUpDate()[1].animCount, DataBounds::kMaxAnimationFiles);
    EXPECT_EQ(logsOf([&] { DownPapawData::SharedDownDate()->initFromText(elements); }), 1u);
    EXPECT_EQ(DownPapawData::SharedDownDate()->GetDownDate()[0].animCount, DataBounds::kMaxAnimationFiles);
}

// 200,000 map points used to mean minutes of start-up (the first run writes each level).
TEST_F(DataBoundsTest, TheMapPointTableIsReadUpToTheLevelBound) {
    std::string table = "levelId,posX,posY,col3,pageNum\n";
    // Pages are 1 + level % 10, so page 1 gets levels 10, 20, 30 and so on: one tenth of the
    // levels kept.
    for (int level = 1; level <= 200000; ++level) table += std::to_string(level) + ",1,2,0," + std::to_string(1 + level % 10) + "\n";
    AssetSandbox assets;
    assets.write("config_CSV/Point.csv", table);
    MapGuankaData* map = nullptr;
    // The table is read inside this call, so the file has to be in the sandbox before it.
    EXPECT_EQ(logsOf([&] { map = MapGuankaData::ShareLevelMapData(); }), 1u);
    ASSERT_EQ(map->GetUserLevelData().size(), size_t(DataBounds::kMaxLevels));
    // The last id equals the bound, which shows that the first rows of the file are kept and the
    // rest dropped.
    EXPECT_EQ(map->GetUserLevelData().back().levelId, DataBounds::kMaxLevels);
    EXPECT_EQ(map->GetMapLevelData(1).size(), size_t(DataBounds::kMaxLevels / 10));
    // A table within the bound reads whole and quietly.
    EXPECT_EQ(logsOf([&] { map->initFromText("levelId,posX,posY,col3,pageNum\n1,1,1,0,1\n2,1,1,0,1\n"); }), 0u);
    // Two rows, not the bound plus two: reading a new text replaces the old rows.
    EXPECT_EQ(map->GetUserLevelData().size(), 2u);
    EXPECT_EQ(map->GetMapLevelData(1).size(), 2u);
}

TEST_F(DataBoundsTest, LevelCountIsClampedToTheLevelBound) {
    UiConfig* config = UiConfig::getInstance();
    EXPECT_EQ(logsOf([&] { config->loadFromText(R"({"levelCount": 2147483647})"); }), 1u);
    EXPECT_EQ(config->levelCount, DataBounds::kMaxLevels);
    EXPECT_EQ(logsOf([&] { config->loadFromText(R"({"levelCount": -5})"); }), 1u);
    EXPECT_EQ(config->levelCount, 0);
    EXPECT_EQ(logsOf([&] { config->loadFromText(R"({"levelCount": 60})"); }), 0u);
    EXPECT_EQ(config->levelCount, 60);
}

TEST_F(DataBoundsTest, BallNumberIsClampedToShotsALevelCanHave) {
    struct Case {
        const char* text;
        int shots;
        unsigned long logs;
    };
    // 1e300 is a valid JSON number but converting it to int is undefined in C++, so the range has
    // to be checked on the wide value first. A missing member gives 0 without a log line, since
    // nothing was out of range.
    const Case cases[] = {
        {R"({"BallNumber": -2147483648})", 0, 1},
        {R"({"BallNumber": -1e300})", 0, 1},
        {R"({"BallNumber": 2147483647})", DataBounds::kMaxBallNumber, 1},
        {R"({"BallNumber": 1e300})", DataBounds::kMaxBallNumber, 1},
        {R"({"BallNumber": 28})", 28, 0},
        {R"({})", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GuankaData level;
        // A clamped number does not reject the level; loading still reports success.
        EXPECT_EQ(logsOf([&] { EXPECT_TRUE(level.loadFromText(c.text)); }), c.logs);
        EXPECT_EQ(level.ballNumber, c.shots);
    }
}

}  // namespace
