/*
 * Checks the pure scoring and display rules of PastimeLayer through its static functions, with no
 * scene or stored state. Each test runs a table of inputs chosen around the thresholds, then tries
 * an empty list where the rule takes one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "play/PastimeLayer.h"

namespace {

// The second field holds a percentage in one test and a star count in another.
struct PercentCase {
    int score;
    int percent;
};

TEST(ProgressPercent, FillsAThirdPerStarBand) {
    // The rows fit bands of 33 points with the fraction cut off: 150 is 33 + 16.5, giving 49, and
    // 299 stops at 98. Reaching the third threshold jumps to 100, and scores outside the range are
    // clamped.
    const PercentCase cases[] = {{-5, 0}, {0, 0}, {50, 16}, {100, 33}, {150, 49}, {200, 66},
                                 {250, 82}, {299, 98}, {300, 100}, {5000, 100}};
    for (const PercentCase& c : cases) {
        EXPECT_EQ(PastimeLayer::progressPercent(c.score, 100, 200, 300), c.percent) << "score " << c.score;
    }
}

TEST(StarsFor, CountsTheThresholdsReached) {
    const PercentCase cases[] = {{0, 0}, {99, 0}, {100, 1}, {199, 1}, {200, 2}, {300, 3}, {900, 3}};
    for (const PercentCase& c : cases) {
        EXPECT_EQ(PastimeLayer::starsFor(c.score, 100, 200, 300), c.percent) << "score " << c.score;
    }
}

TEST(LaveColorFor, TakesTheFirstEntryAboveTheShotsLeft) {
    // num is an exclusive upper limit: with 3 shots the first entry no longer fits and the second,
    // 5, is taken. From 100 shots on nothing fits.
    std::vector<LAVEBUBBLECOLOR> colors(3);
    colors[0].num = 3;
    colors[1].num = 5;
    colors[2].num = 100;
    const struct {
        int shots;
        int entry;  // -1: none
    } cases[] = {{0, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {99, 2}, {100, -1}, {250, -1}};
    for (const auto& c : cases) {
        const LAVEBUBBLECOLOR* found = PastimeLayer::laveColorFor(colors, c.shots);
        EXPECT_EQ(found ? found - colors.data() : -1, c.entry) << "shots " << c.shots;
    }
    EXPECT_EQ(PastimeLayer::laveColorFor({}, 1), nullptr);
}

TEST(ChooseComboFont, WalksTheDisplaysByCombo) {
    // The first number not below the combo wins, so 3 takes the entry for 4. Past the last number
    // the last display stays.
    const std::vector<int> nums = {2, 4, 8};
    const struct {
        int combo;
        int display;  // -1: no change
    } cases[] = {{0, -1}, {1, -1}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {8, 2}, {12, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(PastimeLayer::chooseComboFont(nums, c.combo), c.display) << "combo " << c.combo;
    }
    EXPECT_EQ(PastimeLayer::chooseComboFont({}, 3), -1);
}

TEST(ChooseEncourage, ShowsEachWordAtItsComboAndTheLastAgainEveryFourPastIt) {
    const std::vector<int> nums = {3, 5, 8, 12};
    // The -4 row lies 16 below the last number, a multiple of four, yet must give no word: repeats
    // count upwards only.
    const struct {
        int combo;
        int word;  // -1: none
    } cases[] = {{0, -1}, {1, -1}, {3, 0}, {4, -1}, {5, 1}, {8, 2}, {12, 3},
                 {13, -1}, {15, -1}, {16, 3}, {20, 3}, {-4, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(PastimeLayer::chooseEncourage(nums, c.combo), c.word) << "combo " << c.combo;
    }
    EXPECT_EQ(PastimeLayer::chooseEncourage({}, 3), -1);
    // A list ending in 0 (an absent "num") never repeats.
    EXPECT_EQ(PastimeLayer::chooseEncourage({0}, 4), -1);
}

}  // namespace
