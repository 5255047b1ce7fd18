/*
 * Tests the level checker from content folder to reports, along with its command line and the text
 * form of play results. Content tests work on a scratch copy of a valid three-level fixture, break
 * one thing in it, run the check and look at the faults. Faults of the content as a whole sit on
 * the report, and faults of one level sit on that level's entry. The remaining tests need no files
 * and feed strings straight to the parsers.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "ParallelPlay.h"
#include "ContentCheck.h"
#include "ContentTables.h"
#include "ReportWriter.h"
#include "engine/platform/JsonText.h"
#include "game/data/AssetSandbox.h"

namespace levelcheck {
namespace {

std::string fixtureRoot() { return std::string(BJ_TEST_FIXTURES) + "/levelcheck"; }

// A copy of the fixture content that a test may break.
class ContentCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::copy(fixtureRoot(), scratch.path(),
                              std::filesystem::copy_options::recursive);
    }
    // The tables are shared instances, so without this a test would go on with the rows read from
    // an earlier test's folder.
    void TearDown() override {
        PapawData::destroyInstance();
        UpPapawData::destroyInstance();
        DownPapawData::destroyInstance();
        UiConfig::destroyInstance();
    }

    // Replaces the whole file, so the goal names have to be written again along with the count.
    void setLevelCount(int count) {
        std::string text =
            "{\"levelCount\": " + std::to_string(count) +
            ", \"goalmaps\": [{\"key\": \"star\"}, {\"key\": \"cat\"}, {\"key\": \"gem\"}]}";
        writeFile("UI/ui_cfg.json", text);
    }
    // The fixture already has the level file, and without overwrite_existing the copy would fail
    // on it.
    void useBrokenLevel(int level, const std::string& fixture) {
        std::filesystem::copy_file(scratch.file("broken/" + fixture + ".json"),
                                   scratch.file("Level/Level_" + std::to_string(level) + ".json"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void writeFile(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the text is flushed and the file closed by the end of the
        // statement, before the check reads it.
        std::ofstream(scratch.file(name), std::ios::trunc) << text;
    }

    AssetRootGuard root{fixtureRoot()};
    ScratchFolder scratch;
};

TEST_F(ContentCheckTest, FixtureContentIsValid) {
    // An empty range means no limit, so all three fixture levels are checked.
    ContentReport report = checkContent(scratch.path(), {});
    EXPECT_TRUE(report.valid()) << writeTextReport(report);
    EXPECT_EQ(report.levels.size(), 3u);
}

TEST_F(ContentCheckTest, LevelCountAboveTheFilesFaultsAndChecksTheMissingLevels) {
    setLevelCount(4);
    ContentReport report = checkContent(scratch.path(), {});
    // Three files against a count of 4 give one fault for the content, while the missing fourth
    // level gets its own parse fault at index 3. The level fault does not appear in the content
    // list.
    ASSERT_EQ(report.faults.size(), 1u);
    EXPECT_EQ(report.faults[0].rule, Rule::LevelCount);
    EXPECT_NE(report.faults[0].fix.find("set \"levelCount\" to 3"), std::string::npos);
    ASSERT_EQ(report.levels.size(), 4u);
    EXPECT_EQ(report.levels[3].faults.at(0).rule, Rule::Parse);
    EXPECT_EQ(report.invalidLevels(), 1);
}

TEST_F(ContentCheckTest, LevelCountBelowTheFilesStillChecksEveryFile) {
    setLevelCount(2);
    ContentReport report = checkContent(scratch.path(), {});
    ASSERT_EQ(report.faults.size(), 1u);
    EXPECT_EQ(report.faults[0].rule, Rule::LevelCount);
    // The count says 2 but the third file is still checked, so a low count cannot hide a level.
    EXPECT_EQ(report.levels.size(), 3u);
    EXPECT_FALSE(report.valid());
}

TEST_F(ContentCheckTest, UnreadableTableIsAContentFault) {
    std::filesystem::remove(scratch.file("config_CSV/PapawUp.csv"));
    ContentReport report = checkContent(scratch.path(), {2, 2});
    ASSERT_FALSE(report.faults.empty());
    EXPECT_EQ(report.faults[0].rule, Rule::Table);
    EXPECT_NE(report.faults[0].what.find("PapawUp.csv"), std::string::npos);
}

TEST_F(ContentCheckTest, RangeLimitsTheLevelsChecked) {
    // Level 1 is broken on purpose but lies outside 2-3, so the report must stay valid. Index 0
    // then holds level 2: position in the list is not the level number.
    useBrokenLevel(1, "zero_shots");
    ContentReport report = checkContent(scratch.path(), {2, 3});
    ASSERT_EQ(report.levels.size(), 2u);
    EXPECT_EQ(report.levels[0].level, 2);
    EXPECT_TRUE(report.valid());
}

TEST_F(ContentCheckTest, ReportsNameTheInvalidLevelItsFaultAndTheFix) {
    useBrokenLevel(2, "zero_shots");
    ContentReport report = checkContent(scratch.path(), {});

    std::string text = writeTextReport(report);
    EXPECT_NE(text.find("INVALID"), std::string::npos);
    EXPECT_NE(text.find("fix: give the level at least one shot"), std::string::npos);
    EXPECT_NE(text.find("3 levels checked: 2 valid, 1 invalid; 1 faults"), std::string::npos);

    rapidjson::Document json;
    // The JSON is parsed back instead of searched as text, so the check also proves that it is
    // well formed. Levels are listed from 1, which puts the broken level 2 at index 1.
    ASSERT_TRUE(engine::JsonText::parse(json, writeJsonReport(report)));
    ASSERT_TRUE(json.IsObject());
    EXPECT_FALSE(json["summary"]["valid"].GetBool());
    EXPECT_EQ(json["summary"]["invalid"].GetInt(), 1);
    const rapidjson::Value& levels = json["levels"];
    ASSERT_EQ(levels.Size(), 3u);
    EXPECT_EQ(levels[0]["bubbles"]["plain"].GetInt(), 14);
    EXPECT_EQ(levels[0]["goal"]["available"].GetInt(), 3);
    EXPECT_EQ(levels[1]["valid"].GetBool(), false);
    EXPECT_STREQ(levels[1]["faults"][0]["rule"].GetString(), "shots");
    EXPECT_EQ(levels[2]["bubbles"]["covered"].GetInt(), 6);
}

struct RangeCase {
    const char* text;
    int first;  // 0: refused
    int last;
};

TEST(LevelRangeTest, AcceptsALevelOrAnAscendingRangeOnly) {
    // Levels start at 1, which rules out "0" and "0-3". "5-5" is a range of one level, "5-3"
    // descends, and "1-", "-3" and "1-2-3" do not have exactly two ends.
    const RangeCase cases[] = {{"7", 7, 7},   {"1-60", 1, 60}, {"5-5", 5, 5},  {"0", 0, 0},
                               {"0-3", 0, 0}, {"5-3", 0, 0},   {"1-", 0, 0},   {"-3", 0, 0},
                               {"a-b", 0, 0}, {"", 0, 0},      {"1-2-3", 0, 0}};
    for (const RangeCase& c : cases) {
        std::optional<LevelRange> range = parseLevelRange(c.text);
        if (c.first == 0) {
            EXPECT_FALSE(range) << c.text;
        } else {
            // Must be an ASSERT, since the lines after it read through the optional.
            ASSERT_TRUE(range) << c.text;
            EXPECT_EQ(range->first, c.first) << c.text;
            EXPECT_EQ(range->last, c.last) << c.text;
        }
    }
}

TEST(CommandLineTest, ReadsTheOptionsAndRefusesStrayOnes) {
    std::string error;
    std::optional<Options> options =
        parseOptions({"--assets", "/a", "--levels", "3-9", "--json"}, "/d", error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->assets, "/a");
    EXPECT_EQ(options->levels.first, 3);
    EXPECT_EQ(options->levels.last, 9);
    EXPECT_TRUE(options->json);
    EXPECT_EQ(parseOptions({}, "/d", error)->assets, "/d");
    EXPECT_FALSE(parseOptions({"--levels"}, "/d", error));
    EXPECT_NE(error.find("needs a value"), std::string::npos);
    EXPECT_FALSE(parseOptions({"--levels", "9-3"}, "/d", error));
    // A near miss such as --level is refused by name and not taken as short for --levels.
    EXPECT_FALSE(parseOptions({"--level", "3"}, "/d", error));
    EXPECT_NE(error.find("unknown argument --level"), std::string::npos);
    EXPECT_EQ(parseOptions({"--play", "--jobs", "6"}, "/d", error)->jobs, 6);
    // Zero is what an absent --jobs leaves behind. Typing 0 is refused, so the two cannot be
    // confused.
    EXPECT_EQ(parseOptions({"--play"}, "/d", error)->jobs, 0);
    EXPECT_FALSE(parseOptions({"--jobs", "0"}, "/d", error));
    EXPECT_FALSE(parseOptions({"--jobs", "257"}, "/d", error));
    EXPECT_FALSE(parseOptions({"--jobs"}, "/d", error));
}

TEST(CommandLineTest, SeedsAreACountOrARangeAndThePlayerAStyle) {
    std::string error;
    // The plan is copied out because the optional that holds it is a temporary and ends with the
    // statement.
    const PlayPlan count = parseOptions({"--seeds", "10"}, "/d", error)->plan;
    // A single number is a count here, so "10" means seeds 1 to 10, unlike --levels, where "7"
    // means level 7 alone. Both ends of a range count: 21-40 is 20 seeds.
    EXPECT_EQ(count.seeds.first, 1);
    EXPECT_EQ(count.seeds.last, 10);
    const PlayPlan range = parseOptions({"--seeds", "21-40", "--player", "casual"}, "/d", error)->plan;
    EXPECT_EQ(range.seeds.first, 21);
    EXPECT_EQ(range.seeds.last, 40);
    EXPECT_EQ(range.seeds.count(), 20);
    EXPECT_EQ(range.style, AutoPlayer::Style::Casual);
    EXPECT_EQ(parseOptions({}, "/d", error)->plan.style, AutoPlayer::Style::Skilled);
    EXPECT_FALSE(parseOptions({"--seeds", "40-21"}, "/d", error));
    // This range ascends and holds only 12 seeds, so it is refused for how high it reaches and not
    // for its length.
    EXPECT_FALSE(parseOptions({"--seeds", "990-1001"}, "/d", error));
    EXPECT_FALSE(parseOptions({"--player", "expert"}, "/d", error));
    EXPECT_NE(error.find("skilled or casual"), std::string::npos);
    EXPECT_FALSE(parseOptions({"--player"}, "/d", error));
    EXPECT_NE(error.find("needs a value"), std::string::npos);
}

TEST(ParallelPlayTest, SummaryLinesRoundTripAndRefuseGarbage) {
    PlaySummary summary;
    summary.runs.push_back({1, true, false, 123456, 40, 3, 3, 5000});
    summary.runs.push_back({2, false, true, 0, 57, 1, 3, 9999});
    PlaySummary back;
    ASSERT_TRUE(decodeSummary(encodeSummary(summary), back));
    ASSERT_EQ(back.runs.size(), 2u);
    // Comparing the encoded text covers all the encoded fields at once, including those not
    // checked one by one below.
    EXPECT_EQ(encodeSummary(back), encodeSummary(summary));
    EXPECT_TRUE(back.runs[0].won);
    EXPECT_TRUE(back.runs[1].capped);
    EXPECT_EQ(back.runs[1].frames, 9999);
    // The target still holds two runs from before, so this also shows that decoding replaces old
    // content instead of adding to it.
    ASSERT_TRUE(decodeSummary("0", back));
    EXPECT_TRUE(back.runs.empty());
    // A line is a run count followed by eight numbers for each run. The second string promises two
    // runs and brings one, the third has a 7 left over after its single run, and "1001" brings no
    // runs at all.
    for (const char* bad : {"", "2 1 1 0 5 40 3 3 5000", "1 1 1 0 5 40 3 3 5000 7", "x", "1001"})
        EXPECT_FALSE(decodeSummary(bad, back)) << bad;
}

}  // namespace
}  // namespace levelcheck
