#include "engine/platform/UserDefault.h"
#include "engine/ui/TouchGroup.h"
#include "frontend/CommentLayer.h"
#include "game/frontend/RewardTestSupport.h"

namespace {

class RateDialogTest : public RewardSandbox {
protected:
    CommentLayer* openDialog(bool won) {
        // Set before create(), as the result of the game decides which panel the dialog shows.
        GlobalData::sharedGlobalData()->setGameWin(won);
        gameLayer = engine::Layer::create();
        scene->addChild(gameLayer, 0, PlatformCallbacks::kGameSceneLayerTag);
        CommentLayer* dialog = CommentLayer::create();
        gameLayer->addChild(dialog, CommentLayer::kZOrder, CommentLayer::kTag);
        step();
        return dialog;
    }
    engine::ui::Widget* widget(CommentLayer* dialog, const char* name) { return dialog->getUi()->getWidgetByName(name); }
    engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    bool dialogOpen() const { return gameLayer->getChildByTag(CommentLayer::kTag) != nullptr; }

    engine::Layer* gameLayer = nullptr;

    // Answers the dialog with one button and returns the stored rating level afterwards.
    int answer(const char* button) {
        CommentLayer* dialog = openDialog(true);
        tapWidget(widget(dialog, button));
        // Read before the wait, so the level must be stored by the tap and not by the closing.
        const int stored = store()->getIntegerForKey(CommentLayer::kRateLevelKey, 0);
        seconds(1.0f);
        EXPECT_FALSE(dialogOpen()) << button;
        // Clears the way for the next round, which adds another layer with the same tag.
        gameLayer->removeFromParentAndCleanup(true);
        return stored;
    }
};

// The stars swell in a wave along the row while the buttons keep still for the taps.
TEST_F(RateDialogTest, TheStarsSwellOneAfterAnotherAndTheButtonsStayPut) {
    CommentLayer* dialog = openDialog(true);
    const float rest = widget(dialog, "star_0")->getScaleX();
    const engine::Vec2 rate = widget(dialog, "btn_rate")->getWorldPosition();
    seconds(0.8f);
    // Larger than any real scale, so the first star passes the comparison.
    float before = 1e9f;
    for (const char* star : {"star_0", "star_1", "star_2", "star_3", "star_4"}) {
        const float scale = widget(dialog, star)->getScaleX();
        EXPECT_GT(scale, rest) << star;
        // At 0.8 s each star is still swelling and started later than its left neighbour, so the
        // scales must fall strictly along the row.
        EXPECT_LT(scale, before) << star << " is behind the one before it";
        before = scale;
    }
    EXPECT_EQ(widget(dialog, "btn_rate")->getWorldPosition(), rate);
    EXPECT_FLOAT_EQ(widget(dialog, "btn_rate")->getScaleX(), 1.0f);
}

TEST_F(RateDialogTest, RatingWithNoStoredLevelStoresTwelveThenDoubles) {
    // The rounds share one store, so their order matters: 12, then 12 * 2 = 24, then closing adds
    // five for 29.
    EXPECT_EQ(answer("btn_rate"), 12);
    EXPECT_TRUE(store()->getBoolForKey(CommentLayer::kHaveRateKey, false));
    EXPECT_EQ(answer("btn_rate"), 24);
    EXPECT_EQ(answer("btn_close"), 29);
}

TEST_F(RateDialogTest, ClosingWithNoStoredLevelStoresElevenThenAddsFive) {
    EXPECT_EQ(answer("btn_close"), 11);
    // Closing moves the level on but must not mark the game as rated.
    EXPECT_FALSE(store()->getBoolForKey(CommentLayer::kHaveRateKey, false));
    EXPECT_EQ(answer("btn_close"), 16);
}

TEST_F(RateDialogTest, RatingClosesOneSecondAfterTheStorePage) {
    CommentLayer* dialog = openDialog(false);
    tapWidget(widget(dialog, "btn_rate"));
    // 0.8 s is still inside the one-second wait; the next 0.2 s completes it.
    seconds(0.8f);
    EXPECT_TRUE(dialogOpen());
    seconds(0.2f);
    EXPECT_FALSE(dialogOpen());
}

TEST_F(RateDialogTest, ASecondTapWhileClosingChangesNothing) {
    CommentLayer* dialog = openDialog(false);
    tapWidget(widget(dialog, "btn_rate"));
    seconds(0.5f);  // the touch lock has cleared, the dialog is still up
    tapWidget(widget(dialog, "btn_rate"));
    tapWidget(widget(dialog, "btn_close"));
    // Still 12, so neither late tap counted: a second rating would have made it 24, and a close
    // 17.
    EXPECT_EQ(store()->getIntegerForKey(CommentLayer::kRateLevelKey, 0), 12);
    seconds(0.5f);
    EXPECT_FALSE(dialogOpen());
}

TEST_F(RateDialogTest, ShowsTheReviveOfferOnlyAfterALoss) {
    // Exactly one of the two panels may show, so both are checked for each result.
    for (bool won : {true, false}) {
        CommentLayer* dialog = openDialog(won);
        EXPECT_EQ(widget(dialog, "rate")->isVisible(), won);
        EXPECT_EQ(widget(dialog, "reborn")->isVisible(), !won);
        gameLayer->removeFromParentAndCleanup(true);
    }
}

}  // namespace
