/*
 * Runs the level checker over a small fixture folder and pins the faults and figures it reports.
 * The tables are loaded afresh for each test from that folder, and levels are then judged by file
 * number, as raw text or as data built in memory, with the outcome read from one report. Valid
 * levels pin the counts, while a parameterised suite feeds in damaged copies and expects one rule
 * to speak for each. Expected numbers and fault texts depend on the fixture files, so the two must
 * change together.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ContentTables.h"
#include "LevelRules.h"
#include "game/data/AssetSandbox.h"

namespace levelcheck {
namespace {

std::string fixtureRoot() { return std::string(BJ_TEST_FIXTURES) + "/levelcheck"; }

// A name with no file behind it gives an empty string rather than an error, so a misspelt fixture
// shows up only through the faults the checker then reports.
std::string readFixture(const std::string& name) {
    std::ifstream in(fixtureRoot() + "/broken/" + name + ".json", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fixture folder holds small tables, a configuration with three goal pictures and three
// valid three-row levels (tiles, cats, a gem); broken/ holds copies with one fault each.
class LevelRulesTest : public ::testing::Test {
  protected:
    // The root guard is a member, so it is already constructed when this runs and the load reads
    // the fixture folder.
    void SetUp() override { tables = ContentTables::load(); }
    // These singletons outlive the test object. Dropping them keeps data read from the fixture
    // folder from reaching the next test.
    void TearDown() override {
        PapawData::destroyInstance();
        UpPapawData::destroyInstance();
        DownPapawData::destroyInstance();
        UiConfig::destroyInstance();
    }

    // Must stay a member rather than a local of SetUp, so that it lasts through the test body and
    // TearDown.
    AssetRootGuard root{fixtureRoot()};
    ContentTables tables;
};

TEST_F(LevelRulesTest, FixtureTablesAreReadByTheGameReaders) {
    EXPECT_TRUE(tables.faults.empty());
    EXPECT_EQ(tables.bubbleKinds.size(), 6u);
    EXPECT_EQ(tables.levelCount, 3);
    EXPECT_EQ(tables.levelFiles, 3);
    EXPECT_NE(tables.findGoalMap("gem"), nullptr);
    // The game's own lookup falls back to the last row; the checker's must not.
    EXPECT_EQ(tables.findKind("green"), nullptr);
}

// A field that reaches the grid's last row loses every shot that gets there: refused, and
// the same field one row shorter passes.
TEST_F(LevelRulesTest, AFieldOnTheLastRowIsRefusedWithItsReason) {
    std::ifstream in(fixtureRoot() + "/Level/Level_1.json", std::ios::binary);
    GuankaData level;
    ASSERT_TRUE(level.loadFromText(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())));
    // Appends one red bubble in column 0 for rows 2 to lastRow, an unbroken strand below the
    // level's own field. Each call works on a fresh copy, so the 198 run adds 197 bubbles and
    // leaves nothing behind for the 199 run.
    auto reachTo = [&](int lastRow) {
        GuankaData longer = level;
        for (int row = 2; row <= lastRow; ++row) {
            LEVELDATA b;
            b.key = "red";
            b.x = row;
            b.y = 0;
            longer.bubbles.push_back(b);
        }
        return checkLevelData(1, longer, tables);
    };
    EXPECT_TRUE(reachTo(198).valid());
    const LevelReport report = reachTo(199);
    // Exactly one fault also shows that the long strand breaks no other rule; the assert stops the
    // test before faults[0] is read from an empty list.
    ASSERT_EQ(report.faults.size(), 1u);
    EXPECT_EQ(report.faults[0].rule, Rule::Board);
    EXPECT_NE(report.faults[0].what.find("row 199, column 0"), std::string::npos) << report.faults[0].what;
    EXPECT_NE(report.faults[0].what.find("last row"), std::string::npos) << report.faults[0].what;
}

TEST_F(LevelRulesTest, TileLevelIsValidAndReportsItsFigures) {
    LevelReport report = checkLevelFile(1, tables);
    // Lists each fault by rule and text, since a bare failure of valid() would not say what was
    // wrong.
    for (const Fault& fault : report.faults)
        ADD_FAILURE() << ruleName(fault.rule) << ": " << fault.what;
    EXPECT_TRUE(report.valid());
    EXPECT_EQ(report.rows, 3);
    EXPECT_EQ(report.bubbles, 14);
    EXPECT_EQ(report.byCategory["plain"], 14);
    // The overlay is counted on top of the bubble beneath it: all 14 bubbles are still plain.
    EXPECT_EQ(report.overlays, 1);
    EXPECT_EQ(report.tiles, 3);
    EXPECT_EQ(report.goal.type, 0);
    EXPECT_EQ(report.goal.target, 3);
    // Available equals the target, so a goal that needs the whole supply still passes.
    EXPECT_EQ(report.goal.available, 3);
    EXPECT_EQ(report.shots, 15);
    EXPECT_EQ(report.stars[2], 3000);
}

TEST_F(LevelRulesTest, CatGoalCountsBubblesOfTheGoalArmature) {
    LevelReport report = checkLevelFile(2, tables);
    EXPECT_TRUE(report.valid());
    EXPECT_EQ(report.goal.key, "cat");
    EXPECT_EQ(report.goal.available, 2);
}

// Covered cells are bubbles of the gem kind but neither gems of the goal nor plain bubbles.
TEST_F(LevelRulesTest, GemGoalCountsGemsWithoutTheirCoveredCells) {
    LevelReport report = checkLevelFile(3, tables);
    for (const Fault& fault : report.faults)
        ADD_FAILURE() << ruleName(fault.rule) << ": " << fault.what;
    EXPECT_EQ(report.byCategory["gem"], 1);
    EXPECT_EQ(report.byCategory["covered"], 6);
    EXPECT_EQ(report.goal.available, 1);
}

TEST_F(LevelRulesTest, MissingLevelFileIsAParseFault) {
    // The fixture folder has three levels, so number 9 has no file.
    LevelReport report = checkLevelFile(9, tables);
    ASSERT_EQ(report.faults.size(), 1u);
    EXPECT_EQ(report.faults[0].rule, Rule::Parse);
    EXPECT_FALSE(report.valid());
}

// One damaged fixture and what the checker must say of it. The fixture string serves as file name
// under broken/ and as test name, so it must be unique and hold only letters, digits and
// underscores.
struct BrokenLevel {
    const char* fixture;
    Rule rule;
    const char* mentions;  // a piece of the fault text that locates the problem
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenLevel; without it a failure prints the struct as raw bytes.
void PrintTo(const BrokenLevel& level, std::ostream* out) { *out << level.fixture; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from LevelRulesTest.
class BrokenLevelTest : public LevelRulesTest, public ::testing::WithParamInterface<BrokenLevel> {};

// Each broken copy must be caught by its own rule and by no other, with a fix to apply.
TEST_P(BrokenLevelTest, IsCaughtByItsRuleAlone) {
    const BrokenLevel& broken = GetParam();
    LevelReport report = checkLevelText(1, readFixture(broken.fixture), tables);
    ASSERT_FALSE(report.faults.empty());
    EXPECT_FALSE(report.valid());
    // Several faults are accepted as long as they share the rule, but only the first has to
    // contain the locating text.
    for (const Fault& fault : report.faults) {
        EXPECT_EQ(fault.rule, broken.rule) << ruleName(fault.rule) << ": " << fault.what;
        EXPECT_FALSE(fault.fix.empty());
    }
    EXPECT_NE(report.faults[0].what.find(broken.mentions), std::string::npos)
        << report.faults[0].what;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, BrokenLevelTest,
    ::testing::Values(BrokenLevel{"bad_cell", Rule::Cell, "x 1, y 10"},
                      BrokenLevel{"duplicate_cell", Rule::DuplicateCell, "bubble[9]"},
                      BrokenLevel{"duplicate_tile", Rule::DuplicateCell, "tile[2]"},
                      BrokenLevel{"unknown_kind", Rule::UnknownKey, "\"green\""},
                      BrokenLevel{"unknown_overlay", Rule::UnknownKey, "\"fog\""},
                      BrokenLevel{"unknown_tile", Rule::UnknownKey, "\"leaf\""},
                      BrokenLevel{"chance_not_on_board", Rule::Chance,
                                  "\"cat\" is not on the board"},
                      BrokenLevel{"chance_not_plain", Rule::Chance, "\"air\""},
                      BrokenLevel{"goal_kind_never_dealt", Rule::Chance, "\"cat\""},
                      BrokenLevel{"unreachable_goal", Rule::Goal, "only 3"},
                      BrokenLevel{"goal_without_picture", Rule::Goal,
                                  "\"goalmaps\" record for the goal key \"red\""},
                      BrokenLevel{"unknown_goal_type", Rule::Goal, "5"},
                      BrokenLevel{"zero_shots", Rule::Shots, "is 0"},
                      BrokenLevel{"descending_stars", Rule::Stars, "3000 / 2000 / 1000"},
                      BrokenLevel{"loose_bubble", Rule::Board, "x 2, y 8"},
                      BrokenLevel{"uncovered_tile", Rule::Board, "x 2, y 6"},
                      BrokenLevel{"gem_ring_broken", Rule::Gem, "x 2, y 5"},
                      BrokenLevel{"broken_json", Rule::Parse, "line 5"},
                      BrokenLevel{"root_array", Rule::Parse, "not a JSON object"}),
    [](const ::testing::TestParamInfo<BrokenLevel>& info) {
        return std::string(info.param.fixture);
    });

}  // namespace
}  // namespace levelcheck
