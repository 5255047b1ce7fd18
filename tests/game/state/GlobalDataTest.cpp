/*
 * Checks the shared game state on a sandboxed store and asset folder: first-run grants, what later
 * runs keep, the cache for coins and boosters, shop credits and the repair of a damaged store. The
 * first global() call does the start-up work, so tests prepare files and stored values before it
 * and call restartProgram() to have it run again on what is stored. Values read through user()
 * come from the store and those read through global() may come from the cache, so comparing the
 * two shows what is cached.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>

#include "engine/base/Log.h"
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
        // An empty object is enough, because these tests depend on how many level files there are
        // and not on what is in them.
        for (int level = 1; level <= 3; ++level) assets.write("Level/Level_" + std::to_string(level) + ".json", "{}");
    }
    void TearDown() override {
        // Tests register observers under this fixture with lambdas that capture their local
        // variables, so the observers must be gone before another test posts.
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        StateSandbox::TearDown();
    }
    // Rewrites the sandbox's configuration from the fixture, so the fixture itself stays
    // unchanged. 14 is the length of the text being replaced, quotes included. If the fixture
    // lacks that exact text, find returns npos and replace throws std::out_of_range.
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
    // Keys exist for the seven map levels and for index 0 as well, so 8 is the first index without
    // one.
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
    // Each value differs from what the first run stores, for example 42 coins against 150, so a
    // repeated grant would show.
    user()->SetUserGold(42);
    user()->SetXXSkillNum(1, 9);
    user()->SetLevelScore(2, 777);
    user()->SetUnlockLevel(3);
    restartProgram();
    // Nine rows after the header line raise the design count from 7 to 9 at the next start.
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
    // One row against the stored count of 7: the larger number has to win.
    assets.write("config_CSV/Point.csv", "h\n1,0,0,0,1\n");
    global();
    EXPECT_EQ(user()->GetDesignLevelNum(), 7);
}

TEST_F(GlobalDataTest, DebugFlagUnlocksTheSmallerOfLevelFilesAndMapLevelsOnEveryRun) {
    global();
    // The first run went without the flag and unlocked level 1, so the 3 expected below comes from
    // the run after this restart.
    restartProgram();
    setDebug(true);
    global();
    EXPECT_EQ(user()->GetUnlockLevel(), 3) << "3 level files, 7 map rows";
    EXPECT_EQ(user()->GetUserGold(), 150);
}

// With the three files gone, the first run leaves the unlock level at 0, where it otherwise sets
// 1.
TEST_F(GlobalDataTest, NoLevelFilesUnlocksNothing) {
    for (int level = 1; level <= 3; ++level)
        std::filesystem::remove(assets.path() + "/Level/Level_" + std::to_string(level) + ".json");
    global();
    EXPECT_EQ(user()->GetUnlockLevel(), 0);
}

// Start-up still completes without the configuration, and the grants and the page count come out
// as 0.
TEST_F(GlobalDataTest, MissingConfigurationGrantsNothing) {
    std::filesystem::remove(assets.path() + "/UI/ui_cfg.json");
    global();
    EXPECT_EQ(user()->GetUserGold(), 0);
    EXPECT_EQ(user()->GetXXSkillNum(1), 0);
    EXPECT_EQ(global()->getLevelSelectPageNum(), 0);
}

TEST_F(GlobalDataTest, ZeroBalanceIsNeverCachedAndIsReReadEveryTime) {
    // A balance of 0 counts as not cached, so the next read goes to the store. Writing through
    // user() bypasses the cache: 35 is read and kept, and the later 80 goes unnoticed because the
    // cache now holds a positive number.
    global()->SetUserGold(0);
    EXPECT_EQ(global()->GetUserGold(), 0);
    user()->SetUserGold(35);
    EXPECT_EQ(global()->GetUserGold(), 35);
    user()->SetUserGold(80);
    EXPECT_EQ(global()->GetUserGold(), 35) << "a positive balance stays cached";
}

TEST_F(GlobalDataTest, BoosterCacheFillsOnAMissAndFollowsWrites) {
    GlobalData* g = global();
    // Emptied so that the size at the end counts just boosters 5 and 6. The first read of 5 misses
    // and keeps the stored 4, a write through user() goes unseen, and a write through global()
    // updates both the cache and the store.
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

// The same product bought twice counts as two payments: each credits 600 coins, posts its
// notification and is reported to the analytics.
TEST_F(GlobalDataTest, BuyingProductTwoTwiceCreditsTwiceAndPostsTwice) {
    global();
    int posts = 0;
    engine::NotificationCenter::getInstance()->addObserver(this, "shop_499_msg", [&](engine::Ref*) { ++posts; });
    // Forgets the sounds of the start-up, so the count below covers the two purchases.
    audio->calls.clear();
    global()->ShopSuccess("quillfern.coins2");
    global()->ShopSuccess("quillfern.coins2");
    EXPECT_EQ(user()->GetUserGold(), 150 + 600 + 600);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(countCalls("playEffect voice/buy.mp3"), 1u) << "the second one falls in the 68 ms throttle";
    auto lines = analyticsLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "event shop_2 shop_2 1"), 2);
}

// A null notification stands for a product that must post nothing, and credited is then 0.
struct ProductCase {
    const char* productId;
    int credited;
    const char* notification;
};

class ShopProductTest : public GlobalDataTest, public ::testing::WithParamInterface<ProductCase> {};

// Ids have to match exactly: the upper-case one and the one without a number leave the balance at
// the 150 coins of the first run.
TEST_P(ShopProductTest, CreditsThePackOfTheProductAndOnlyKnownPricedPacks) {
    global();
    int posts = 0;
    // Listens to every shop notification, so a wrong one is caught too. With a null expectation
    // EXPECT_STREQ fails on any name, so a rejected product must stay silent. The name is captured
    // by value because the loop variable is gone when the post comes.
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

// Every way coins grow or shrink saturates at the ends of int range.
TEST_F(GlobalDataTest, CoinsSaturateInsteadOfWrapping) {
    struct Case {
        int start;
        std::function<void(GlobalData*)> change;
        int expected;
    };
    // Adding LLONG_MAX to 5 would overflow even 64 bits, so adding in a wider type and clamping
    // afterwards is not enough. The third case goes below INT_MIN, as 3 - 60 is negative, and the
    // last one shows that an ordinary change, 100 - 40 = 60, is left alone.
    const Case cases[] = {
        {INT_MAX - 5, [](GlobalData* g) { g->AddUserGold(100); }, INT_MAX},
        {INT_MAX - 10, [](GlobalData* g) { g->ShopSuccess("quillfern.coins3"); }, INT_MAX},
        {INT_MIN + 3, [](GlobalData* g) { g->AddUserGold(-static_cast<long long>(60)); }, INT_MIN},
        {5, [](GlobalData* g) { g->AddUserGold(LLONG_MAX); }, INT_MAX},
        {100, [](GlobalData* g) { g->AddUserGold(-40); }, 60},
    };
    for (const Case& c : cases) {
        // Writes the cache and the store alike, and both are checked after the change, so neither
        // can wrap unnoticed.
        global()->SetUserGold(c.start);
        c.change(global());
        EXPECT_EQ(global()->GetUserGold(), c.expected) << c.start;
        EXPECT_EQ(user()->GetUserGold(), c.expected) << c.start;
    }
}

// A damaged first-run mark must not cost the player the progress that is stored.
TEST_F(GlobalDataTest, UnreadableFirstRunMarkKeepsProgressAndFillsOnlyWhatIsMissing) {
    struct Case {
        const char* name;
        const char* sql;
    };
    const Case cases[] = {
        {"garbled", "UPDATE kv SET value = 'x7#' WHERE key = 'TheGameIsInited'"},
        {"empty", "UPDATE kv SET value = '' WHERE key = 'TheGameIsInited'"},
        {"null", "UPDATE kv SET value = NULL WHERE key = 'TheGameIsInited'"},
        {"null progress too", "UPDATE kv SET value = NULL WHERE key IN ('TheGameIsInited', 'SKILL_NUM_2')"},
        {"gone", "DELETE FROM kv WHERE key = 'TheGameIsInited'"},
    };
    for (const Case& c : cases) {
        // Each case works on a store file of its own, and the restart keeps the state of the
        // previous case out of it.
        restartProgram();
        engine::UserDefault::setStorePath(folder.file(std::string("store-") + c.name + ".db"));
        engine::setLogQuiet(true);
        // The baseline for a new store: a missing mark with no progress beside it is an ordinary
        // first run and must log nothing.
        const unsigned long freshLogged = engine::logLineCount();
        global();
        EXPECT_EQ(engine::logLineCount(), freshLogged) << "a fresh store is no repair";
        engine::setLogQuiet(false);
        global()->SetUserGold(777);
        global()->SetXXSkillNum(1, 9);
        user()->SetLevelScore(2, 900);
        user()->SetLevelStarNum(2, 3);
        user()->SetUnlockLevel(3);
        // Leaves a gap in the progress. The repair has to fill booster 3 with its configured 1
        // while booster 1 keeps its 9.
        engine::UserDefault::getInstance()->removeKey("SKILL_NUM_3");
        restartProgram();
        // The damage is done through a separate SQLite connection after the restart, so the next
        // global() call has to read the changed row from the file.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(engine::UserDefault::getStorePath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.name;
        sqlite3_close(db);

        engine::setLogQuiet(true);
        const unsigned long logged = engine::logLineCount();
        global();
        EXPECT_EQ(engine::logLineCount(), logged + 1) << c.name << ": the repair is logged once";
        engine::setLogQuiet(false);
        EXPECT_EQ(user()->GetUserGold(), 777) << c.name;
        EXPECT_EQ(user()->GetXXSkillNum(1), 9) << c.name;
        EXPECT_EQ(user()->GetLevelScore(2), 900) << c.name;
        // Not set directly above: the high score rose to 900 with SetLevelScore.
        EXPECT_EQ(user()->GetLevelHighScore(2), 900) << c.name;
        EXPECT_EQ(user()->GetLevelStarNum(2), 3) << c.name;
        EXPECT_EQ(user()->GetUnlockLevel(), 3) << c.name;
        EXPECT_EQ(user()->GetXXSkillNum(3), 1) << c.name << ": a missing grant is filled";
        // In the case that also nulls SKILL_NUM_2 this 2 is granted again from the configuration;
        // in the others it is the first run's grant left as it was.
        EXPECT_EQ(user()->GetXXSkillNum(2), 2) << c.name;
        EXPECT_TRUE(user()->GetLevelDataInited()) << c.name;
    }
}

// A purchase recorded but not credited (the process died before the frame) is credited at
// the next start, once.
TEST_F(GlobalDataTest, PendingCreditIsAppliedOnceAtTheNextStart) {
    global();
    // Recording returns true for products the shop knows and false for others, and a refused one
    // adds nothing to the later credit.
    EXPECT_TRUE(GlobalData::RecordPendingCredit("quillfern.coins2"));
    EXPECT_TRUE(GlobalData::RecordPendingCredit("quillfern.coins1"));
    EXPECT_FALSE(GlobalData::RecordPendingCredit("quillfern.coins9"));
    EXPECT_EQ(user()->GetUserGold(), 150) << "recording credits nothing yet";
    restartProgram();
    EXPECT_EQ(global()->GetUserGold(), 150 + 600 + 100);
    // A further restart and then a direct call find nothing left to apply, so the total stays at
    // 150 + 600 + 100 = 850.
    restartProgram();
    EXPECT_EQ(global()->GetUserGold(), 150 + 600 + 100);
    global()->ApplyPendingCredits();
    EXPECT_EQ(global()->GetUserGold(), 150 + 600 + 100);

    // The list an older build left: each id once, unknown ones skipped, the list removed.
    engine::UserDefault::getInstance()->setStringForKey("PENDING_CREDITS", "quillfern.coins1;nonsense;quillfern.coins2;");
    // The stored list is separate from the credits recorded above, so the same two products are
    // paid once more: 850 + 700 = 1550. Removing the list is what stops the next start from paying
    // it again.
    restartProgram();
    EXPECT_EQ(global()->GetUserGold(), 150 + 2 * (600 + 100));
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("PENDING_CREDITS"));
    restartProgram();
    EXPECT_EQ(global()->GetUserGold(), 150 + 2 * (600 + 100));
}

}  // namespace
