#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/NotificationCenter.h"
#include "game/state/StateSandbox.h"

namespace {

// Three level files, the fixture configuration (150 coins, boosters 1:3 2:2 3:1, three shop
// packs) and the seven-row map-point table.
class GlobalDataTest : public StateSandbox {
protected:
    void SetUp() override {
        StateSandbox::SetUp();
        for (const char* file : {"UI/ui_cfg.json", "config_CSV/Point.csv", "voice/voice.json"}) assets.copyFixture(file);
        for (int level = 1; level <= 3; ++level) assets.write("Level/Level_" + std::to_string(level) + ".json", "{}");
    }
    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        StateSandbox::TearDown();
    }
    void setDebug(bool debug) {
        std::ifstream in(dataFixtureRoot() + "/UI/ui_cfg.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (debug) text.replace(text.find("\"debug\": false"), 14, "\"debug\": true");
        assets.write("UI/ui_cfg.json", text);
    }
    UserData* user() { return UserData::sharedUserData(); }
    GlobalData* global() { return GlobalData::sharedGlobalData(); }

    AssetSandbox assets;
};

TEST_F(GlobalDataTest, FirstRunGrantsCoinsBoostersAndUnlocksLevelOne) {
    global();
    EXPECT_EQ(user()->GetUserGold(), 150);
    EXPECT_EQ(user()->GetXXSkillNum(1), 3);
    EXPECT_EQ(user()->GetXXSkillNum(2), 2);
    EXPECT_EQ(user()->GetXXSkillNum(3), 1);
    EXPECT_EQ(user()->GetUnlockLevel(), 1);
    EXPECT_EQ(user()->GetDesignLevelNum(), 7);
    EXPECT_TRUE(user()->GetLevelDataInited());
    EXPECT_EQ(global()->getLevelSelectPageNum(), 2);
    EXPECT_EQ(global()->getLevelPointFilePath(), "config_CSV/Point.csv");
    EXPECT_EQ(global()->getHeadFlagPicPath(), "other/level_role.png");
    auto* store = engine::UserDefault::getInstance();
    for (int level = 0; level <= 7; ++level) {
        EXPECT_TRUE(store->hasKey(("LEVEL_SCORE_" + std::to_string(level)).c_str())) << level;
        EXPECT_TRUE(store->hasKey(("LEVEL_HIGH_SCORE_" + std::to_string(level)).c_str())) << level;
        EXPECT_TRUE(store->hasKey(("LEVEL_STAR_" + std::to_string(level)).c_str())) << level;
    }
    EXPECT_FALSE(store->hasKey("LEVEL_SCORE_8"));
}

TEST_F(GlobalDataTest, FirstRunSwitchesTheMusicOnAndStartsBgmLooping) {
    global();
    EXPECT_EQ(countCalls("playBackgroundMusic voice/bgm.mp3 loop"), 1u);
    EXPECT_TRUE(SoundControl::sharedSoundControl()->musicPlaying);
    auto lines = analyticsLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "event max_unlock_level max_unlock_level 1"), lines.end());
}

TEST_F(GlobalDataTest, FreshFieldValues) {
    GlobalData* g = global();
    EXPECT_EQ(g->userGold, 150) << "the first run's grant went through the cache";
    EXPECT_FALSE(g->getfreeFuhuo());
    EXPECT_FALSE(g->getGiftShow());
    EXPECT_FALSE(g->getGiftOrGame());
    EXPECT_EQ(g->getGiftBubbleNum(), 0);
    EXPECT_EQ(g->getGameResut(), 0);
    EXPECT_FLOAT_EQ(g->contentWidth, 720.0f);
    EXPECT_FALSE(g->wideScreen);
}

TEST_F(GlobalDataTest, SecondRunLeavesCoinsBoostersAndScoresButStillGrowsTheDesignCount) {
    global();
    user()->SetUserGold(42);
    user()->SetXXSkillNum(1, 9);
    user()->SetLevelScore(2, 777);
    user()->SetUnlockLevel(3);
    restartProgram();
    assets.write("config_CSV/Point.csv", "h\n1,0,0,0,1\n2,0,0,0,1\n3,0,0,0,1\n4,0,0,0,1\n5,0,0,0,1\n"
                                         "6,0,0,0,1\n7,0,0,0,1\n8,0,0,0,1\n9,0,0,0,2\n");
    global();
    EXPECT_EQ(user()->GetUserGold(), 42);
    EXPECT_EQ(user()->GetXXSkillNum(1), 9);
    EXPECT_EQ(user()->GetLevelScore(2), 777);
    EXPECT_EQ(user()->GetUnlockLevel(), 3);
    EXPECT_EQ(user()->GetDesignLevelNum(), 9);
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("LEVEL_SCORE_9")) << "no first-run writes";
}

TEST_F(GlobalDataTest, DesignCountNeverShrinks) {
    global();
    restartProgram();
    assets.write("config_CSV/Point.csv", "h\n1,0,0,0,1\n");
    global();
    EXPECT_EQ(user()->GetDesignLevelNum(), 7);
}

TEST_F(GlobalDataTest, DebugFlagUnlocksTheSmallerOfLevelFilesAndMapLevelsOnEveryRun) {
    global();
    restartProgram();
    setDebug(true);
    global();
    EXPECT_EQ(user()->GetUnlockLevel(), 3) << "3 level files, 7 map rows";
    EXPECT_EQ(user()->GetUserGold(), 150);
}

TEST_F(GlobalDataTest, NoLevelFilesUnlocksNothing) {
    for (int level = 1; level <= 3; ++level)
        std::filesystem::remove(assets.path() + "/Level/Level_" + std::to_string(level) + ".json");
    global();
    EXPECT_EQ(user()->GetUnlockLevel(), 0);
}

TEST_F(GlobalDataTest, MissingConfigurationGrantsNothing) {
    std::filesystem::remove(assets.path() + "/UI/ui_cfg.json");
    global();
    EXPECT_EQ(user()->GetUserGold(), 0);
    EXPECT_EQ(user()->GetXXSkillNum(1), 0);
    EXPECT_EQ(global()->getLevelSelectPageNum(), 0);
}

TEST_F(GlobalDataTest, ZeroBalanceIsNeverCachedAndIsReReadEveryTime) {
    global()->SetUserGold(0);
    EXPECT_EQ(global()->GetUserGold(), 0);
    user()->SetUserGold(35);
    EXPECT_EQ(global()->GetUserGold(), 35);
    user()->SetUserGold(80);
    EXPECT_EQ(global()->GetUserGold(), 35) << "a positive balance stays cached";
}

TEST_F(GlobalDataTest, BoosterCacheFillsOnAMissAndFollowsWrites) {
    GlobalData* g = global();
    g->userSkills.clear();
    user()->SetXXSkillNum(5, 4);
    EXPECT_EQ(g->GetXXSkillNum(5), 4);
    user()->SetXXSkillNum(5, 8);
    EXPECT_EQ(g->GetXXSkillNum(5), 4) << "cached";
    g->SetXXSkillNum(5, 2);
    EXPECT_EQ(g->GetXXSkillNum(5), 2);
    EXPECT_EQ(user()->GetXXSkillNum(5), 2);
    g->SetXXSkillNum(6, 1);
    EXPECT_EQ(g->userSkills.size(), 2u);
}

TEST_F(GlobalDataTest, BuyingProductTwoTwiceCreditsTwiceAndPostsTwice) {
    global();
    int posts = 0;
    engine::NotificationCenter::getInstance()->addObserver(this, "shop_499_msg", [&](engine::Ref*) { ++posts; });
    audio->calls.clear();
    global()->ShopSuccess("quillfern.coins2");
    global()->ShopSuccess("quillfern.coins2");
    EXPECT_EQ(user()->GetUserGold(), 150 + 600 + 600);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(countCalls("playEffect voice/buy.mp3"), 1u) << "the second one falls in the 68 ms throttle";
    auto lines = analyticsLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "event shop_2 shop_2 1"), 2);
}

struct ProductCase {
    const char* productId;
    int credited;
    const char* notification;
};

class ShopProductTest : public GlobalDataTest, public ::testing::WithParamInterface<ProductCase> {};

TEST_P(ShopProductTest, CreditsThePackOfTheProductAndOnlyKnownPricedPacks) {
    global();
    int posts = 0;
    for (const char* name : GlobalData::kShopNotifications)
        engine::NotificationCenter::getInstance()->addObserver(this, name, [&, name](engine::Ref*) {
            EXPECT_STREQ(name, GetParam().notification);
            ++posts;
        });
    global()->ShopSuccess(GetParam().productId);
    EXPECT_EQ(user()->GetUserGold(), 150 + GetParam().credited);
    EXPECT_EQ(posts, GetParam().notification ? 1 : 0);
}

// The fixture prices packs 1 to 3 only: 4 and 5 credit nothing and post nothing.
INSTANTIATE_TEST_SUITE_P(
    Products, ShopProductTest,
    ::testing::Values(ProductCase{"quillfern.coins1", 100, "shop_099_msg"},
                      ProductCase{"quillfern.coins3", 1300, "shop_999_msg"}, ProductCase{"quillfern.coins4", 0, nullptr},
                      ProductCase{"quillfern.coins5", 0, nullptr}, ProductCase{"quillfern.coins", 0, nullptr},
                      ProductCase{"QUILLFERN.COINS1", 0, nullptr}, ProductCase{"", 0, nullptr}));

}  // namespace
