/*
 * Checks the formatter that puts integers into file name patterns, which fills a pattern
 * completely or hands it back untouched.
 */
#include <gtest/gtest.h>

#include "data/NumberPattern.h"

namespace {

struct PatternCase {
    const char* pattern;
    const char* expected;
};

class NumberPatternTwoNumbersTest : public ::testing::TestWithParam<PatternCase> {};

// Filled with (4, 9); anything but %d and %% comes back as it stands.
TEST_P(NumberPatternTwoNumbersTest, ExpandsOnlyTheConversionsTheGamePasses) {
    EXPECT_EQ(NumberPattern::format(GetParam().pattern, {4, 9}), GetParam().expected);
}

// Spare numbers are ignored, so "gem_%d_Static" uses just the 4. One conversion that is not
// supported stops the whole pattern: "%d%n" keeps its %d too. Three %d with two numbers also come
// back unchanged, since there is nothing to fill the third.
INSTANTIATE_TEST_SUITE_P(
    Patterns, NumberPatternTwoNumbersTest,
    ::testing::Values(PatternCase{"FX/gem_%d/gem_%d.ExportJson", "FX/gem_4/gem_9.ExportJson"},
                      PatternCase{"gem_%d_Static", "gem_4_Static"}, PatternCase{"plain", "plain"},
                      PatternCase{"100%% sure %d", "100% sure 4"}, PatternCase{"%s_Static", "%s_Static"},
                      PatternCase{"%d%n", "%d%n"}, PatternCase{"%x %d", "%x %d"}, PatternCase{"%02d", "%02d"},
                      PatternCase{"%d %d %d", "%d %d %d"}, PatternCase{"trailing %", "trailing %"},
                      PatternCase{"", ""}));

TEST(NumberPatternTest, NegativeAndLargeNumbers) {
    EXPECT_EQ(NumberPattern::format("Level/Level_%d.json", {-3}), "Level/Level_-3.json");
    EXPECT_EQ(NumberPattern::format("%d", {2147483647}), "2147483647");
}

}  // namespace
