#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CurveRules.h"

namespace levelcheck {
namespace {

// A played level of `shots` shots: one entry per seed, the shots a win used or -1 for a loss.
LevelReport played(int level, int shots, const std::vector<int>& used) {
    LevelReport report;
    report.level = level;
    report.parsed = true;
    report.shots = shots;
    report.stars[0] = 100;
    report.stars[1] = 200;
    report.stars[2] = 300;
    report.played = true;
    long seed = 1;
    for (int u : used) {
        PlayRun run;
        run.seed = seed++;
        run.won = u >= 0;
        run.shotsUsed = u >= 0 ? u : shots;
        run.score = u >= 0 ? 100 + 10 * u : 50;
        report.play.runs.push_back(run);
    }
    return report;
}

// Ten seeds, `wins` of them won with `used` shots each.
LevelReport tenSeeds(int level, int shots, int wins, int used) {
    std::vector<int> runs(10, -1);
    for (int i = 0; i < wins; ++i) runs[i] = used;
    return played(level, shots, runs);
}

std::vector<std::string> rulesOf(const std::vector<CurveFault>& faults, int level) {
    std::vector<std::string> rules;
    for (const CurveFault& fault : faults)
        if (fault.level == level) rules.push_back(fault.rule);
    return rules;
}

TEST(CurveFiguresTest, WinRateShotsLeftStarsAndDifficulty) {
    const LevelFigures f = figuresOf(played(12, 20, {5, 15, -1, -1}));
    EXPECT_EQ(f.wins, 2);
    EXPECT_DOUBLE_EQ(f.winRate, 0.5);
    EXPECT_DOUBLE_EQ(f.shotsLeft, 10.0);
    EXPECT_DOUBLE_EQ(f.leftFraction, 0.5);
    EXPECT_EQ(f.fewestStars, 1);  // 150 and 250 points against 100/200/300
    EXPECT_EQ(f.mostStars, 2);
    EXPECT_EQ(f.scoreSpread, 100);
    EXPECT_DOUBLE_EQ(f.difficulty, 50.0);  // half the seeds lost, half the shots used
    EXPECT_DOUBLE_EQ(figuresOf(played(12, 20, {-1, -1})).difficulty, 100.0);
    EXPECT_DOUBLE_EQ(figuresOf(played(12, 20, {0, 0})).difficulty, 0.0);
}

struct LevelRuleCase {
    const char* name;
    int level, shots, wins, used;
    std::vector<std::string> rules;
};

const LevelRuleCase kLevelCases[] = {
    {"fair", 30, 40, 8, 30, {}},
    {"five_of_ten", 30, 40, 5, 30, {"win-rate"}},
    {"six_of_ten", 30, 40, 6, 30, {}},
    {"every_seed_most_shots_left", 30, 40, 10, 10, {"too-easy"}},
    {"every_seed_half_left", 30, 40, 10, 20, {}},
    {"nine_of_ten_most_left", 30, 40, 9, 10, {}},
    {"teaching_level_may_be_easy", 10, 40, 10, 10, {}},
};

class CurveLevelRuleTest : public ::testing::TestWithParam<LevelRuleCase> {};

TEST_P(CurveLevelRuleTest, EachLevelKeepsItsWinRateAndShotRules) {
    const LevelRuleCase& c = GetParam();
    EXPECT_EQ(rulesOf(checkCurve({tenSeeds(c.level, c.shots, c.wins, c.used)}), c.level), c.rules);
}

INSTANTIATE_TEST_SUITE_P(Cases, CurveLevelRuleTest, ::testing::ValuesIn(kLevelCases),
                         [](const ::testing::TestParamInfo<LevelRuleCase>& info) { return std::string(info.param.name); });

// Levels 1..count won on eight seeds with `used(n)` of 100 shots.
std::vector<LevelReport> campaign(int count, int (*used)(int)) {
    std::vector<LevelReport> levels;
    for (int n = 1; n <= count; ++n) levels.push_back(tenSeeds(n, 100, 8, used(n)));
    return levels;
}

TEST(CurveShapeTest, RisingBandsWithDipsAfterMilestonesPass) {
    // 30 to 39 in each band, five more per band
    const auto levels = campaign(30, [](int n) { return 30 + (n - 1) % 10 + 5 * ((n - 1) / 10); });
    EXPECT_TRUE(checkCurve(levels).empty());
}

TEST(CurveShapeTest, AFallingBandAndAMissingDipAreReported) {
    // the second band is easier than the first by far, and level 21 no easier than 20
    const auto levels = campaign(30, [](int n) { return n <= 10 ? 60 : n <= 20 ? 30 + (n - 11) : 70 + (n - 21); });
    const std::vector<CurveFault> faults = checkCurve(levels);
    EXPECT_EQ(rulesOf(faults, 0), std::vector<std::string>({"band"}));
    EXPECT_EQ(rulesOf(faults, 21), std::vector<std::string>({"milestone-dip"}));
    EXPECT_TRUE(rulesOf(faults, 11).empty());
}

TEST(CurveShapeTest, BandsAndMilestonesPlayedInPartAreNotJudged) {
    // levels 15-25: no whole band and no milestone's breather compared with a missing level
    std::vector<LevelReport> levels;
    for (int n = 15; n <= 25; ++n) levels.push_back(tenSeeds(n, 100, 8, n == 21 ? 90 : 40));
    const std::vector<CurveFault> faults = checkCurve(levels);
    EXPECT_EQ(rulesOf(faults, 21), std::vector<std::string>({"milestone-dip"}));
    EXPECT_TRUE(rulesOf(faults, 0).empty());
}

}  // namespace
}  // namespace levelcheck
