#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentTables.h"
#include "Motifs.h"
#include "SequenceRules.h"

namespace levelcheck {
namespace {

// The kinds a motif is made of, by key.
ContentTables kindTables() {
    ContentTables tables;
    const std::pair<const char*, BubbleCategory> kinds[] = {
        {"red", BubbleCategory::Plain},     {"blue", BubbleCategory::Plain},  {"cat", BubbleCategory::Plain},
        {"air", BubbleCategory::Air},       {"lightning", BubbleCategory::Lightning},
        {"rock", BubbleCategory::Rock},     {"blackhole", BubbleCategory::BlackHole},
        {"gem", BubbleCategory::Gem}};
    for (const auto& [key, category] : kinds) {
        BUBBLE_DATA kind;
        kind.key = key;
        kind.category = category;
        tables.bubbleKinds.push_back(kind);
    }
    return tables;
}

// A board drawn as text, one row a line: '.' empty, 'r' red, 'b' blue, 'c' cat, 'o' air,
// 'z' lightning, '#' rock, '@' black hole, 'G' a gem and 'g' its covered cells, 'R' a red
// bubble under a cloud. Odd rows have ten cells.
GuankaData board(const std::vector<std::string>& rows) {
    GuankaData data;
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const char ch = rows[r][c];
            if (ch == '.') continue;
            LEVELDATA bubble;
            bubble.x = static_cast<int>(r);
            bubble.y = static_cast<int>(c);
            switch (ch) {
                case 'b': bubble.key = "blue"; break;
                case 'c': bubble.key = "cat"; break;
                case 'o': bubble.key = "air"; break;
                case 'z': bubble.key = "lightning"; break;
                case '#': bubble.key = "rock"; break;
                case '@': bubble.key = "blackhole"; break;
                case 'G': bubble.key = "gem"; bubble.C = 1; break;
                case 'g': bubble.key = "gem"; bubble.I = 1; bubble.C = 1; break;
                case 'R': bubble.key = "red"; bubble.F = "cloud"; break;
                default: bubble.key = "red";
            }
            data.bubbles.push_back(bubble);
        }
    }
    return data;
}

// `count` rows of the same two patterns, even rows first.
std::vector<std::string> repeated(int count, const std::string& even, const std::string& odd) {
    std::vector<std::string> rows;
    for (int r = 0; r < count; ++r) rows.push_back(r % 2 ? odd : even);
    return rows;
}

struct MotifCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> motifs;
};

const std::string kFull = "rrrrrrrrrrr";
const std::string kFullOdd = "rrrrrrrrrr";

std::vector<MotifCase> motifCases() {
    std::vector<MotifCase> cases = {
        {"plain_wall", repeated(6, kFull, kFullOdd), {}},
        {"caged_cat", {kFull, "rr##rrrrrr", "rr#c#rrrrrr"}, {"caged cats"}},
        {"cat_behind_two_rocks", {kFull, kFullOdd, "rr#c#rrrrrr"}, {}},
        {"gem_wall", {kFull, "rggrggrggr", "rgGgrGgrgGg", "rggrggrggr"}, {"gem wall"}},
        {"two_gems", {kFull, "rggrggrrrr", "rgGgrGgrrrr", "rggrggrrrr"}, {}},
        {"cloud_field", repeated(4, "RRRRRRrrrrr", "RRRRRRrrrr"), {"cloud field"}},
        {"cloud_rows_too_thin", repeated(4, "RRRRRrrrrrr", "RRRRRrrrrr"), {}},
    };
    // Lightning on every second row of ten: five rungs; on every third: none.
    std::vector<std::string> ladder = repeated(10, kFull, kFullOdd);
    std::vector<std::string> spread = repeated(15, kFull, kFullOdd);
    for (int r = 0; r < 10; r += 2) ladder[r][0] = 'z';
    for (int r = 0; r < 15; r += 3) spread[r][0] = 'z';
    cases.push_back({"lightning_ladder", ladder, {"lightning ladder"}});
    cases.push_back({"lightning_too_far_apart", spread, {}});
    // A channel up the middle with a black hole each side of its mouth.
    std::vector<std::string> gate = repeated(6, "rrrrr.rrrrr", "rrrr..rrrr");
    gate.insert(gate.begin(), {kFull, kFullOdd});
    gate.push_back("rrrr@.@rrrr");
    std::vector<std::string> shallow = gate;
    shallow[5] = kFullOdd;  // the channel closes three rows above the mouth
    cases.push_back({"black_hole_gate", gate, {"black-hole gate"}});
    cases.push_back({"black_holes_under_a_roof", shallow, {}});
    // Air down the middle.
    cases.push_back({"air_shaft", repeated(5, "rrrrrorrrrr", "rrrrorrrrr"), {"air shaft"}});
    cases.push_back({"air_wandering", {"rrrrrorrrrr", "orrrrrrrrr", "rrrrrorrrrr", "rrrrrrrrro"}, {}});
    // One or two cells a row for twelve rows; mirrored pairs of strands for twelve rows.
    cases.push_back({"narrow_tower", repeated(12, ".....r.....", "....rr...."), {"narrow tower"}});
    cases.push_back({"short_tower", repeated(11, ".....r.....", "....rr...."), {}});
    cases.push_back({"twin_columns", repeated(12, "..b.....b..", ".rr....rr."), {"twin columns"}});
    cases.push_back({"twins_not_mirrored", repeated(12, "..b.....r..", ".rr....rr."), {}});
    return cases;
}

class MotifTest : public ::testing::TestWithParam<MotifCase> {};

TEST_P(MotifTest, EachMotifIsFoundWhereItStandsAndNowhereElse) {
    const MotifCase& c = GetParam();
    EXPECT_EQ(motifsOf(board(c.rows), kindTables()), c.motifs);
}

INSTANTIATE_TEST_SUITE_P(Cases, MotifTest, ::testing::ValuesIn(motifCases()),
                         [](const ::testing::TestParamInfo<MotifCase>& info) { return std::string(info.param.name); });

LevelReport level(int number, int kinds, const std::string& specials, int rows, std::vector<std::string> motifs = {}) {
    LevelReport report;
    report.level = number;
    report.parsed = true;
    report.kinds = kinds;
    report.specials = specials;
    report.rows = rows;
    report.motifs = std::move(motifs);
    return report;
}

std::vector<std::string> rulesOf(const std::vector<Fault>& faults) {
    std::vector<std::string> rules;
    for (const Fault& fault : faults) rules.push_back(ruleName(fault.rule));
    return rules;
}

TEST(SequenceRulesTest, FiveLevelsInARowAlikeAreOneFault) {
    std::vector<LevelReport> levels;
    for (int n = 1; n <= 6; ++n) levels.push_back(level(n, 5, "air+rock", 100 + n));
    const std::vector<Fault> faults = checkSequence(levels);
    ASSERT_EQ(rulesOf(faults), std::vector<std::string>({"repetition"}));
    EXPECT_NE(faults[0].what.find("levels 1-6"), std::string::npos) << faults[0].what;
    // Any of the three apart in the middle breaks the run.
    for (LevelReport changed : {level(3, 6, "air+rock", 103), level(3, 5, "air", 103), level(3, 5, "air+rock", 130)}) {
        std::vector<LevelReport> broken = levels;
        broken[2] = changed;
        EXPECT_TRUE(checkSequence(broken).empty()) << changed.kinds << " " << changed.specials << " " << changed.rows;
    }
    levels.pop_back();
    levels.pop_back();
    EXPECT_TRUE(checkSequence(levels).empty());  // four in a row are fine
}

TEST(SequenceRulesTest, EachBandFromTwentyOneOpensWithAMotifOfItsOwn) {
    std::vector<LevelReport> levels;
    for (int n = 1; n <= 31; ++n) levels.push_back(level(n, 3 + n % 3, n % 2 ? "air" : "rock", 10 + n));
    levels[20].motifs = {"caged cats"};
    levels[24].motifs = {"caged cats"};
    levels[30].motifs = {"gem wall"};
    EXPECT_TRUE(checkSequence(levels).empty());
    std::vector<LevelReport> reused = levels;
    reused[30].motifs = {"caged cats"};
    EXPECT_EQ(rulesOf(checkSequence(reused)), std::vector<std::string>({"motif"}));
    std::vector<LevelReport> crowded = levels;
    crowded[30].motifs = {"gem wall", "air shaft"};
    EXPECT_EQ(rulesOf(checkSequence(crowded)), std::vector<std::string>({"motif"}));
    // Without the levels before, what is new cannot be told.
    std::vector<LevelReport> part(reused.begin() + 25, reused.end());
    EXPECT_TRUE(checkSequence(part).empty());
    const std::vector<MotifUse> table = motifTable(levels);
    ASSERT_EQ(table.size(), motifNames().size());
    EXPECT_EQ(table[0].motif, "caged cats");
    EXPECT_EQ(table[0].firstLevel, 21);
    EXPECT_EQ(table[0].levels, 2);
    EXPECT_EQ(table[1].firstLevel, 31);
    EXPECT_EQ(table[2].firstLevel, 0);
}

}  // namespace
}  // namespace levelcheck
