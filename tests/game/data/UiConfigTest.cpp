/*
 * Checks how the UI configuration singleton reads its JSON and answers lookups. The fixture tests
 * load one shared file before each test and then read the public fields and the lookup methods.
 * The remaining tests feed their own text or scratch files, and call destroyInstance() first and
 * last, because the singleton and its cached level count would otherwise carry values from one
 * test into the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/UiConfig.h"
#include "game/data/AssetSandbox.h"

namespace {

class UiConfigTest : public ::testing::Test {
protected:
    // The fixture never destroys the instance, so within one process this loads the same file into
    // the same object again and again. The exact list sizes checked below therefore also require
    // that a repeated load does not append.
    void SetUp() override {
        config()->InitUiConfig("UI/ui_cfg.json");
    }
    static UiConfig* config() { return UiConfig::getInstance(); }

    // As a member it is constructed before SetUp() runs, which the relative path given to
    // InitUiConfig() depends on.
    AssetRootGuard root{dataFixtureRoot()};
};

TEST_F(UiConfigTest, TopLevelValuesAndGrants) {
    EXPECT_FALSE(config()->debug);
    EXPECT_EQ(config()->initGold, 150);
    EXPECT_EQ(config()->levelCount, 60);
    ASSERT_EQ(config()->initSkills.size(), 3u);
    EXPECT_EQ(config()->initSkills[1].skillth, 2);
    EXPECT_EQ(config()->initSkills[1].num, 2);
    EXPECT_EQ(config()->add5Gold, 50);
    EXPECT_EQ(config()->add5Bubbles, 5);
    EXPECT_EQ(config()->add3Bubbles, 3);
    EXPECT_EQ(config()->mainSkill.second, 2);
    EXPECT_FLOAT_EQ(config()->mainSkill.tscal, 0.7f);
}

TEST_F(UiConfigTest, ShopPricesAreFloatsAndCountsTruncate) {
    ASSERT_EQ(config()->shopConfigs.size(), 3u);
    // An exact comparison, so the f suffix matters: 0.99f and the double 0.99 are different
    // values.
    EXPECT_EQ(config()->shopConfigs[0].price, 0.99f);
    EXPECT_EQ(config()->shopConfigs[1].goldnumber, 600);
    EXPECT_EQ(config()->shopConfigs[1].discountstr, "20%");
    ASSERT_EQ(config()->skillItems.size(), 2u);
    EXPECT_EQ(config()->skillItems[0].param[1].beishunumber, 2) << "2.9 becomes 2";
    EXPECT_FLOAT_EQ(config()->skillItems[0].param[1].scal, 0.9f);
}

TEST_F(UiConfigTest, ParamFillsAtMostThreeSlots) {
    const SKILLITEMS& four = config()->skillItems[0];
    EXPECT_EQ(four.param[2].goldnumber, 120) << "the fourth element is ignored";
    EXPECT_EQ(four.skillth, 1);
    const SKILLITEMS& one = config()->skillItems[1];
    EXPECT_EQ(one.param[0].goldnumber, 40);
    // Slots the file does not fill must read as 0 and empty text, not as leftovers of another item
    // or an earlier load.
    EXPECT_EQ(one.param[1].goldnumber, 0);
    EXPECT_EQ(one.param[2].picpath, "");
}

TEST_F(UiConfigTest, RecordsOfEveryList) {
    // at() throws when a record is absent, so a list that came out short fails this test instead
    // of being read past its end.
    const GOALMAP& goal = config()->goalMaps.at(0);
    EXPECT_EQ(goal.staticName, "leaf_Static");
    EXPECT_EQ(goal.armpath, "FX_Bubble/leaf.ExportJson");
    EXPECT_FLOAT_EQ(goal.delay, 0.25f);
    EXPECT_TRUE(config()->scoreParams.at(0).setcolor);
    EXPECT_FALSE(config()->bigScoreParams.at(0).setcolor) << "\"setcolor\": 1 is not true";
    EXPECT_EQ(config()->scoreParams.at(1).atlaspng, "font/score_m.png");
    EXPECT_EQ(config()->encourages.at(0).size, 48);
    EXPECT_EQ(config()->encourages.at(0).str, "Great!");
    EXPECT_EQ(config()->laveAtlas, "font/lave.png");
    EXPECT_FLOAT_EQ(config()->laveScale, 0.75f);
    EXPECT_EQ(config()->laveColors.at(0).num, 5);
    EXPECT_EQ(config()->buyNotices.at(0).fontsize, 26);
    EXPECT_EQ(config()->levelLabelColor.g, 240);
    EXPECT_EQ(config()->levelLabelFont, "fonts/DejaVuSans-Bold.ttf");
    EXPECT_EQ(config()->comboFonts.at(0).heigh, 40);
    EXPECT_EQ(config()->comboFontParams.at(0).exchangebone, "num");
    EXPECT_FLOAT_EQ(config()->comboFontParams.at(0).persety, 0.6f);
    EXPECT_EQ(config()->comboArms.at(0).armpath, "FX_Skill/combo.ExportJson");
    EXPECT_TRUE(config()->comboArmParams.at(0).current);
}

TEST_F(UiConfigTest, TutorialPagesByLevel) {
    EXPECT_TRUE(config()->getHaveGuid(4));
    // Ask getHaveGuid() before using the pages: getGuidPicArray() answers for a level without an
    // entry too, with the first entry, as level 9 shows below.
    EXPECT_FALSE(config()->getHaveGuid(2));
    GUIDPARAM one = config()->getGuidPicArray(1);
    ASSERT_EQ(one.picarray.size(), 2u);
    EXPECT_EQ(one.picarray[1].noticestr, "Match three");
    EXPECT_EQ(one.picarray[1].fontsize, 22);
    EXPECT_EQ(config()->getGuidPicArray(9).level, 1) << "no entry: the first one";
}

// Shared by two suites: key is a page number for the backgrounds and a star count for the menu
// pictures.
struct LookupCase {
    int key;
    const char* expected;
};

// UiConfigTest already derives from testing::Test, so the parameter comes from the bare interface;
// TestWithParam would bring in a second Test base and make its members ambiguous.
class UiConfigBackgroundTest : public UiConfigTest, public ::testing::WithParamInterface<LookupCase> {};
TEST_P(UiConfigBackgroundTest, FirstMatchingPageElseTheLastEntry) {
    EXPECT_EQ(config()->getScrollViewBg(GetParam().key), GetParam().expected);
}
// Page 0 gets bg2 although page 1 is nearer: the fallback is the end of the list, not the closest
// page.
INSTANTIATE_TEST_SUITE_P(Pages, UiConfigBackgroundTest,
                         ::testing::Values(LookupCase{1, "map/bg1.jpg"}, LookupCase{2, "map/bg2.jpg"},
                                           LookupCase{3, "map/bg2.jpg"}, LookupCase{0, "map/bg2.jpg"}));

class UiConfigMenuPicTest : public UiConfigTest, public ::testing::WithParamInterface<LookupCase> {};
TEST_P(UiConfigMenuPicTest, FirstMatchingStarCountElseTheFirstEntry) {
    EXPECT_EQ(config()->getScrollMenuPic(GetParam().key), GetParam().expected);
}
// Two stars have no entry and fall back to star0, the front of the list, where the backgrounds
// fall back to the end.
INSTANTIATE_TEST_SUITE_P(Stars, UiConfigMenuPicTest,
                         ::testing::Values(LookupCase{0, "map/star0.png"}, LookupCase{3, "map/star3.png"},
                                           LookupCase{2, "map/star0.png"}));

TEST_F(UiConfigTest, ScoreBandIsTheFirstStyleReachingThePointsElseTheLast) {
    const auto& bands = config()->scoreParams;
    // Each style's socre is an inclusive upper bound: 100 points still take the 100 style, 101
    // move on to the 1000 style, and 99999 exceed both and keep the last. Since the first match
    // wins, the list has to be in ascending order. An empty list gives a default record with 0.
    EXPECT_EQ(UiConfig::findScoreBand(bands, 50).socre, 100);
    EXPECT_EQ(UiConfig::findScoreBand(bands, 100).socre, 100);
    EXPECT_EQ(UiConfig::findScoreBand(bands, 101).socre, 1000);
    EXPECT_EQ(UiConfig::findScoreBand(bands, 99999).socre, 1000);
    EXPECT_EQ(UiConfig::findScoreBand({}, 5).socre, 0);
}

struct DebugCase {
    const char* text;
    bool debug;
};

class UiConfigDebugFlagTest : public ::testing::TestWithParam<DebugCase> {};
TEST_P(UiConfigDebugFlagTest, OnlyTheLiteralTrueCounts) {
    // Starting from a fresh instance makes debug begin at its default, so a false result cannot be
    // hidden by an earlier true, nor a true one inherited.
    UiConfig::destroyInstance();
    // The load succeeds in all four cases: a debug value of the wrong type, or none, is ignored
    // and is not an error.
    EXPECT_TRUE(UiConfig::getInstance()->loadFromText(GetParam().text));
    EXPECT_EQ(UiConfig::getInstance()->debug, GetParam().debug);
    UiConfig::destroyInstance();
}
INSTANTIATE_TEST_SUITE_P(Values, UiConfigDebugFlagTest,
                         ::testing::Values(DebugCase{R"({"debug": true})", true}, DebugCase{R"({"debug": 1})", false},
                                           DebugCase{R"({"debug": "true"})", false}, DebugCase{R"({})", false}));

TEST(UiConfigFileTest, BadFilesLeaveEveryValueAtItsDefault) {
    AssetSandbox assets;
    assets.write("UI/array.json", R"([{"initgold": 5}])");
    // The text breaks off after a well-formed initgold, so a reader that applied values while
    // parsing would leave 5 behind. The array file is valid JSON but has the wrong kind of root.
    assets.write("UI/broken.json", R"({"initgold": 5, "shop": [)");
    assets.write("UI/empty.json", "");
    UiConfig::destroyInstance();
    UiConfig* config = UiConfig::getInstance();
    // One instance goes through all four paths without a reset, so a value that slipped in from
    // one file would also show up at the next.
    for (const char* path : {"UI/array.json", "UI/broken.json", "UI/empty.json", "UI/missing.json"}) {
        config->InitUiConfig(path);
        EXPECT_EQ(config->initGold, 0) << path;
        EXPECT_TRUE(config->shopConfigs.empty()) << path;
    }
    EXPECT_EQ(config->getScrollViewBg(1), "") << "an empty list gives the empty text";
    EXPECT_EQ(config->getScrollMenuPic(1), "");
    EXPECT_EQ(config->getGuidPicArray(1).picarray.size(), 0u);
    UiConfig::destroyInstance();
}

TEST(UiConfigLevelCountTest, CountsUpToTheFirstMissingFileAndCachesIt) {
    AssetSandbox assets;
    for (int level = 1; level <= 40; ++level) assets.write("Level/Level_" + std::to_string(level) + ".json", "{}");
    // Levels 41 and 42 are absent, so the count has to stop at 40 and never reach this file.
    assets.write("Level/Level_43.json", "{}");
    UiConfig::destroyInstance();
    UiConfig* config = UiConfig::getInstance();
    EXPECT_EQ(config->getMaxConfigLevel(), -1) << "nothing counted yet and no pattern";
    EXPECT_EQ(config->getMaxConfigLevel("Level/Level_%d.json"), 40);
    // This closes part of the gap, and a new count would now give 41; getting 40 again shows that
    // the stored number is used.
    assets.write("Level/Level_41.json", "{}");
    EXPECT_EQ(config->getMaxConfigLevel("Level/Level_%d.json"), 40) << "cached";
    EXPECT_EQ(config->getMaxConfigLevel(), 40);
    UiConfig::destroyInstance();
}

TEST(UiConfigLevelCountTest, PatternWithoutANumberCountsItsFileOnce) {
    AssetSandbox assets;
    assets.write("Level/only.json", "{}");
    UiConfig::destroyInstance();
    // Without a number in the pattern every level names the same existing file, so a plain "count
    // until one is missing" loop would never end. The expected answer is 1.
    EXPECT_EQ(UiConfig::getInstance()->getMaxConfigLevel("Level/only.json"), 1);
    // The cache lives in the instance; without this the stored 1 would answer the next call too.
    UiConfig::destroyInstance();
    // An integer level cannot be formatted through %s, which is undefined behaviour in
    // printf-style calls, so such a pattern must count nothing.
    EXPECT_EQ(UiConfig::getInstance()->getMaxConfigLevel("Level/%s.json"), 0);
    UiConfig::destroyInstance();
}

}  // namespace
