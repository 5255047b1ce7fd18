/*
 * Checks what the player sees when a won level cannot be saved. A second SQLite connection locks
 * the store, the save fails and raises a flag, and the installed notice takes that flag on the
 * next frame and shows its text for a few seconds. The fixture supplies an empty running scene and
 * an old score to compare with.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/render/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "frontend/StoreNotice.h"
#include "game/state/StateSandbox.h"

namespace {

// Another copy of the game holds the store while this one saves a won level.
class StoreNoticeTest : public StateSandbox {
protected:
    void SetUp() override {
        StateSandbox::SetUp();
        engine::Director::getInstance()->end();
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        UserData::sharedUserData()->SetLevelScore(1, 100);
        // Clears any failure left from earlier, so the notice can only answer the one this test
        // causes. It has to happen before the notice is installed.
        engine::UserDefault::getInstance()->takeSaveFailure();
        StoreNotice::install();
    }
    void TearDown() override {
        StoreNotice::uninstall();
        engine::Director::getInstance()->end();
        StateSandbox::TearDown();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60);
    }
    // An empty result means no notice is up, while "?" means there is one but no text label under
    // that tag, so the two failures read differently.
    std::string noticeText(int tag = StoreNotice::kTextTag) {
        engine::Node* notice = StoreNotice::shown();
        if (!notice) return "";
        auto* label = dynamic_cast<engine::LabelTTF*>(notice->getChildByTag(tag));
        return label ? label->getString() : "?";
    }
};

TEST_F(StoreNoticeTest, LockedStoreShowsTheNoticeOnceAndKeepsTheOldRecord) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(engine::UserDefault::getStorePath().c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would wait for the first
    // write and leave the store free.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::setLogQuiet(true);
    const auto save = UserData::sharedUserData()->saveLevelResult(1, 5000, 3, 10);
    engine::setLogQuiet(false);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    EXPECT_FALSE(save.saved());
    EXPECT_EQ(save.reason, "the save file is locked by another program");
    EXPECT_EQ(UserData::sharedUserData()->lastLevelSave().level, 1);
    sqlite3_close(other);

    EXPECT_EQ(StoreNotice::shown(), nullptr) << "the notice comes with the next frame";
    frames(1);
    EXPECT_EQ(noticeText(), StoreNotice::kText);
    EXPECT_EQ(noticeText(StoreNotice::kReasonTag), "the save file is locked by another program");
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasSaveFailure()) << "the notice took the flag";
    // The failed save must change nothing: score, stars and unlocked level still read as they did
    // before the win.
    EXPECT_EQ(UserData::sharedUserData()->GetLevelScore(1), 100);
    EXPECT_EQ(UserData::sharedUserData()->GetLevelStarNum(1), 0);
    EXPECT_EQ(UserData::sharedUserData()->GetUnlockLevel(), 1);

    // Runs the whole display time in frames, with five spare for rounding at the end.
    frames(static_cast<int>(StoreNotice::kShowSeconds * 60) + 5);
    EXPECT_EQ(StoreNotice::shown(), nullptr) << "gone after a few seconds";
    EXPECT_TRUE(UserData::sharedUserData()->saveLevelResult(1, 5000, 3, 10).saved());
    frames(1);
    EXPECT_EQ(StoreNotice::shown(), nullptr) << "a save that lands shows nothing";
    EXPECT_EQ(UserData::sharedUserData()->GetLevelScore(1), 5000);
}

}  // namespace
