#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CheckJob.h"

namespace editor {
namespace {

// Builds a verdict with one winning run per score, each with 3 shots left, and a high-scoring loss
// at the end.
CheckVerdict winsWith(const std::vector<int>& scores) {
    CheckVerdict v;
    for (int s : scores) v.runs.push_back({true, false, s, 3});
    v.runs.push_back({false, false, 999999, 0});  // a loss's score never counts
    return v;
}

// The figures of tools/levels/make_levels.py stars_from_play for the same scores.
TEST(CheckVerdictTest, SuggestedStarsFollowTheLevelScript) {
    // The second star follows the median win: 1570, 12000 and 26470 give 12000. Close scores are
    // still spread into rising steps, so 100, 120 and 130 give 100, 200 and 300. Without a win
    // there are no stars.
    const struct {
        std::vector<int> wins;
        std::vector<int> stars;
    } cases[] = {
        {{1570, 26470, 12000}, {2100, 12000, 23500}},
        {{5000}, {3000, 5000, 5500}},
        {{40000, 42000, 45000, 50000, 61000}, {24000, 45000, 56500}},
        {{100, 120, 130}, {100, 200, 300}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(winsWith(c.wins).suggestedStars(), c.stars);
}

// Runs the frame cap stopped are neither wins nor losses a designer should read as such.
TEST(CheckVerdictTest, TheLineSaysHowManyRunsTheFrameCapStopped) {
    CheckVerdict v;
    for (int i = 0; i < 10; ++i) v.runs.push_back({false, i < 7, 0, 0});
    EXPECT_EQ(v.line(), "valid; won 0/10, shots left - (mean of wins), score 0-0, 7 of 10 stopped at the frame cap undecided");
    EXPECT_EQ(winsWith({5000}).line().find("frame cap"), std::string::npos);
}

TEST(CheckVerdictTest, TheChildsTextReadsBackAndACutTextIsAnError) {
    CheckVerdict v = winsWith({1200, 3400});
    // The line feed inside the fault comes back as a space, so a fault cannot break the text into
    // extra lines.
    v.faults.push_back("stars: \"star2\" 100\nis below \"star1\"");
    const CheckVerdict back = CheckVerdict::fromText("log line of the game\n" + v.toText());
    EXPECT_TRUE(back.error.empty());
    ASSERT_EQ(back.faults.size(), 1u);
    EXPECT_EQ(back.faults[0], "stars: \"star2\" 100 is below \"star1\"");
    ASSERT_EQ(back.runs.size(), 3u);
    EXPECT_EQ(back.wins(), 2);
    EXPECT_EQ(back.runs[1].score, 3400);
    EXPECT_EQ(back.runs[1].shotsLeft, 3);
    // Two wins do not make up for a fault.
    EXPECT_FALSE(back.valid());

    std::string text = v.toText();
    text.resize(text.size() - 4);  // a child that died before "end"
    EXPECT_FALSE(CheckVerdict::fromText(text).error.empty());
}

}  // namespace
}  // namespace editor
