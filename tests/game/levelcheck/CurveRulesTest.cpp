#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CurveRules.h"

namespace levelcheck {
namespace {

// Stars by seed, a share that keeps the star rules of both players: mostly one star, now
// and then two, one three-star win in ten.
const int kStarScores[10] = {150, 250, 150, 350, 150, 150, 250, 150, 150, 250};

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
        run.score = u >= 0 ? kStarScores[(seed - 2) % 10] : 50;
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
    {"tutorial_level_may_be_easy", 15, 40, 10, 10, {}},
    {"first_level_after_the_tutorial", 16, 40, 10, 10, {"too-easy"}},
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

struct PlayerCase {
    const char* name;
    Player player;
    int level, wins;
    std::vector<std::string> rules;
};

const PlayerCase kPlayerCases[] = {
    {"skilled_six_of_ten", Player::Skilled, 30, 6, {}},
    {"skilled_five_of_ten", Player::Skilled, 30, 5, {"win-rate"}},
    {"casual_three_of_ten", Player::Casual, 30, 3, {}},
    {"casual_two_of_ten", Player::Casual, 30, 2, {"win-rate"}},
    {"casual_teaching_six", Player::Casual, 7, 6, {}},
    {"casual_teaching_five", Player::Casual, 7, 5, {"win-rate"}},
    // the casual player may find a level easy
    {"casual_every_seed_most_left", Player::Casual, 30, 10, {}},
};

class CurvePlayerTest : public ::testing::TestWithParam<PlayerCase> {};

TEST_P(CurvePlayerTest, EachPlayerHasItsOwnWinRateFloor) {
    const PlayerCase& c = GetParam();
    EXPECT_EQ(rulesOf(checkCurve({tenSeeds(c.level, 40, c.wins, c.wins == 10 ? 10 : 30)}, c.player), c.level), c.rules);
}

INSTANTIATE_TEST_SUITE_P(Cases, CurvePlayerTest, ::testing::ValuesIn(kPlayerCases),
                         [](const ::testing::TestParamInfo<PlayerCase>& info) { return std::string(info.param.name); });

TEST(CurveCatLossTest, LossesOnACatLevelMustFreeHalfTheCatsNeeded) {
    auto catLevel = [](std::vector<int> freed) {
        LevelReport level = tenSeeds(30, 40, 10 - static_cast<int>(freed.size()), 30);
        level.goal.type = 1;
        for (size_t i = 0; i < freed.size(); ++i) {
            PlayRun& run = level.play.runs[level.play.runs.size() - 1 - i];
            run.goalGained = freed[i];
            run.goalTarget = 8;
        }
        return level;
    };
    EXPECT_TRUE(rulesOf(checkCurve({catLevel({4, 6, 3})}), 30).empty());
    EXPECT_EQ(rulesOf(checkCurve({catLevel({1, 2, 7})}), 30), std::vector<std::string>({"cat-losses"}));
    // two losses tell nothing yet
    EXPECT_TRUE(rulesOf(checkCurve({catLevel({0, 1})}), 30).empty());
    // the casual player's losses are not judged so
    EXPECT_TRUE(rulesOf(checkCurve({catLevel({0, 0})}, Player::Casual), 30).empty());
}

// Twenty seeds of one level won with the given stars (0 a loss), against 100/200/300.
LevelReport withStars(int level, const std::vector<int>& stars) {
    std::vector<int> used;
    for (int s : stars) used.push_back(s == 0 ? -1 : 30);
    LevelReport report = played(level, 40, used);
    report.stars[2] = 300;
    for (size_t i = 0; i < stars.size(); ++i) report.play.runs[i].score = stars[i] * 100 + 50;
    return report;
}

std::vector<int> starRuns(int ones, int twos, int threes) {
    std::vector<int> runs(static_cast<size_t>(ones), 1);
    runs.insert(runs.end(), static_cast<size_t>(twos), 2);
    runs.insert(runs.end(), static_cast<size_t>(threes), 3);
    return runs;
}

TEST(CurveStarsTest, ThreeStarsAreRareForTheSkilledAndRarerForTheCasual) {
    // skilled: 3 of 20 three-star wins is within 5-25 %; 12 of 20 is beyond chance
    EXPECT_TRUE(rulesOf(checkCurve({withStars(30, starRuns(7, 10, 3))}), 30).empty());
    EXPECT_EQ(rulesOf(checkCurve({withStars(30, starRuns(2, 6, 12))}), 30), std::vector<std::string>({"stars"}));
    // casual: most wins one star, three stars about never
    EXPECT_TRUE(rulesOf(checkCurve({withStars(30, starRuns(14, 6, 0))}, Player::Casual), 30).empty());
    EXPECT_EQ(rulesOf(checkCurve({withStars(30, starRuns(12, 4, 4))}, Player::Casual), 30),
              std::vector<std::string>({"stars"}));
    EXPECT_EQ(rulesOf(checkCurve({withStars(30, starRuns(4, 16, 0))}, Player::Casual), 30),
              std::vector<std::string>({"stars"}));
    // over all the levels together the shares themselves hold: two three-star wins of twenty
    // on one level pass by chance, on every level they are plainly over 5 %
    std::vector<LevelReport> levels;
    for (int n = 21; n <= 30; ++n) levels.push_back(withStars(n, starRuns(14, 4, 2)));
    const std::vector<CurveFault> faults = checkCurve(levels, Player::Casual);
    EXPECT_TRUE(rulesOf(faults, 21).empty());
    EXPECT_EQ(rulesOf(faults, 0), std::vector<std::string>({"stars"}));
}

TEST(CurveStarsTest, BinomialTail) {
    EXPECT_NEAR(binomialAtMost(0, 10, 0.5), 1.0 / 1024.0, 1e-12);
    EXPECT_NEAR(binomialAtMost(5, 10, 0.5), 638.0 / 1024.0, 1e-12);
    EXPECT_DOUBLE_EQ(binomialAtMost(10, 10, 0.3), 1.0);
    EXPECT_DOUBLE_EQ(binomialAtMost(-1, 10, 0.3), 0.0);
}

}  // namespace
}  // namespace levelcheck
