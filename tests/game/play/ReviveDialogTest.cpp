/*
 * Plays a level until the shots run out and checks the offer that follows: three more shots for
 * coins, a video or a rating, or the fail dialog if the player declines. Most tests get the dialog
 * from offer(), press its buttons and step time in seconds, because presses and rewards take
 * effect after a delay. A reward from the platform ends as a revive or as coins, depending on a
 * pending flag kept in GlobalData.
 */
#include "board/MapLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextAtlas.h"
#include "frontend/CoinsFreeLayer.h"
#include "frontend/CommentLayer.h"
#include "game/play/EndTestSandbox.h"
#include "platform/PlatformCallbacks.h"

namespace {

// An empty layer with a type of its own, so that a dynamic_cast can prove that the layer on the
// screen is the one the navigator supplied.
class FreeCoinsStandIn : public engine::Layer {
public:
    static FreeCoinsStandIn* create() { return engine::createWithInit<FreeCoinsStandIn>(); }
};

class ReviveDialogTest : public EndTestSandbox {
protected:
    // Level 2: below level 4 the first offer is always the revive dialog.
    BubblesReborn* offer(int coins) {
        play(2);
        // Set before the shots run out, so that the dialog opens with this balance on its label
        // and with the buy button enabled or disabled to match.
        GlobalData::sharedGlobalData()->SetUserGold(coins);
        runOutOfShots();
        return revive();
    }
    void press(BubblesReborn* dialog, const char* name) {
        tap(widget(dialog->getUi(), name));
        seconds(0.2f);  // the button grows back, then acts
    }
    int coins() { return GlobalData::sharedGlobalData()->GetUserGold(); }
};

// Starts with exactly the price, so the balance ends at 0. The stored GAME_RESURRECTION is 1 as
// soon as the offer appears, and it is still 1 when the bought shots run out, which then leads
// straight to the fail dialog.
TEST_F(ReviveDialogTest, BuyingChargesTenCoinsForThreeShotsAndTheOfferComesOncePerAttempt) {
    BubblesReborn* dialog = offer(10);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(stored("GAME_RESURRECTION"), 1);
    EXPECT_FALSE(screen->used_gameover);
    EXPECT_EQ(result(), nullptr);
    press(dialog, "reborn_btn_buy");
    EXPECT_EQ(revive(), nullptr);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(screen->ball_number, 3);
    EXPECT_NE(screen->getBoard()->m_ReadyBubble, nullptr) << "the launcher is loaded again";
    EXPECT_EQ(effectCalls("buy"), 1u);

    runOutOfShots();
    EXPECT_EQ(revive(), nullptr);
    ASSERT_NE(result(), nullptr);
    EXPECT_FALSE(result()->isWon());
    EXPECT_EQ(stored("GAME_RESURRECTION"), 1);
}

TEST_F(ReviveDialogTest, TheBuyButtonWantsAtLeastTenCoins) {
    // Both sides of the limit: with 9 coins the press changes nothing, with 10 it leaves 0 coins
    // and 3 shots. offer() starts the level again, so the second round is a new attempt that may
    // be offered a revive.
    for (int gold : {9, 10}) {
        BubblesReborn* dialog = offer(gold);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getBuyButton()->isEnabled(), gold >= 10) << gold;
        EXPECT_EQ(dialog->getCoinsLabel()->getStringValue(), std::to_string(gold));
        press(dialog, "reborn_btn_buy");
        EXPECT_EQ(screen->ball_number, gold >= 10 ? 3 : 0) << gold;
        EXPECT_EQ(coins(), gold >= 10 ? 0 : gold) << gold;
    }
}

TEST_F(ReviveDialogTest, ClosingEndsTheAttemptWithTheFailDialogOnTheScene) {
    BubblesReborn* dialog = offer(100);
    ASSERT_NE(dialog, nullptr);
    press(dialog, "btn_close");
    EXPECT_EQ(revive(), nullptr);
    // Looked up on the running scene and not on the game screen, since the scene is the parent of
    // the result dialog.
    auto* fail = dynamic_cast<FinallyGame*>(running()->getChildByTag(PastimeLayer::kResultTag));
    ASSERT_NE(fail, nullptr);
    EXPECT_FALSE(fail->isWon());
    EXPECT_EQ(coins(), 100);
    // Goal items landing later ask for the offer again: one result dialog is enough.
    screen->setAddBubblePannelVisible(true);
    EXPECT_EQ(resultDialogs(), 1);
}

TEST_F(ReviveDialogTest, AVideoRevivesOneSecondAfterTheRewardArrives) {
    // The second argument holds the reward back for half a second, which leaves time to look at
    // the dialog before it arrives.
    DesktopPlatformBridge::configureFakeRewards(50, 0.5f);
    BubblesReborn* dialog = offer(0);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->getFreeButton()->isVisible());
    ASSERT_TRUE(dialog->getFreeButton()->isEnabled());
    tap(widget(dialog->getUi(), "btn_free"));
    seconds(0.15f);  // the button grows back and plays the video
    // The flag marks a revive as pending. While it is set, an arriving reward revives; once it is
    // cleared, a reward pays coins.
    EXPECT_TRUE(GlobalData::sharedGlobalData()->getfreeFuhuo());
    seconds(0.5f);  // the reward arrives, about 0.6 s after the tap
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getfreeFuhuo());
    // This is 0.15 + 0.5 + 0.85 = 1.5 s after the tap. The reward came at about 0.6 s and the
    // revive is due a second later, at about 1.6 s, which the next step of 0.2 s crosses.
    seconds(0.85f);
    EXPECT_EQ(revive(), dialog) << "still waiting for the revive";
    EXPECT_EQ(screen->ball_number, 0);
    seconds(0.2f);
    EXPECT_EQ(revive(), nullptr);
    EXPECT_EQ(screen->ball_number, 3);
    EXPECT_EQ(coins(), 0) << "the reward revives instead of paying coins";
}

// Close in the second between the reward and the revive: the revive must not land behind
// the fail dialog. The close waits for the video.
TEST_F(ReviveDialogTest, CloseWaitsWhileTheVideoReviveIsOnItsWay) {
    DesktopPlatformBridge::configureFakeRewards(50);
    BubblesReborn* dialog = offer(0);
    ASSERT_NE(dialog, nullptr);
    press(dialog, "btn_free");
    seconds(0.6f);  // the reward has arrived; the revive comes a second later
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getfreeFuhuo());
    // Lands between the reward and the revive. The pending flag is already down here, so that flag
    // alone cannot tell the dialog to hold the close back.
    press(dialog, "btn_close");
    EXPECT_EQ(revive(), dialog) << "the close waited";
    EXPECT_EQ(result(), nullptr);
    // Together with the earlier steps this is 2 seconds after the video button was tapped, enough
    // for the reward and the one-second wait behind it.
    seconds(1.0f);
    EXPECT_EQ(revive(), nullptr);
    EXPECT_EQ(resultDialogs(), 0) << "no fail dialog over the revived game";
    EXPECT_EQ(screen->ball_number, 3);
}

// A video that never pays: after the wait the close works, and a payment after that (or any
// later reward) is coins, not a revive behind the fail dialog.
TEST_F(ReviveDialogTest, AVideoThatNeverPaysFreesTheCloseAfterTheWaitAndLatePaymentIsCoins) {
    // A delay of 10000 seconds puts the reward far beyond the end of the test, so the video counts
    // as one that does not pay.
    DesktopPlatformBridge::configureFakeRewards(50, 10000.0f);
    BubblesReborn* dialog = offer(0);
    ASSERT_NE(dialog, nullptr);
    press(dialog, "btn_free");
    seconds(5.0f);
    press(dialog, "btn_close");
    EXPECT_EQ(revive(), dialog) << "still waiting for the video";
    // Steps the whole wait on top of the seconds already spent, so the limit has passed whatever
    // its value. The check above needs that limit to be longer than the first 5 seconds and the
    // press.
    seconds(BubblesReborn::kVideoWaitSeconds);
    press(dialog, "btn_close");
    EXPECT_EQ(revive(), nullptr);
    EXPECT_EQ(resultDialogs(), 1);
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getfreeFuhuo()) << "no revive pending any more";
    // Pays directly through the platform callback. The 1.5 s that follow are longer than the
    // second between a reward and its revive, so a revive still pending would show up in
    // ball_number.
    PlatformCallbacks::coinsReward(25);
    seconds(1.5f);
    EXPECT_EQ(coins(), 25);
    EXPECT_EQ(screen->ball_number, 0) << "no revive behind the fail dialog";
}

// 5 coins are below the price of 10 and 5 + 50 = 55 are above it, so both the label and the buy
// button have to change while the dialog stays open.
TEST_F(ReviveDialogTest, CoinsFromTheFreeCoinsPopupRefreshTheOpenDialog) {
    navigator.popup = []() -> engine::Node* { return CoinsFreeLayer::create(); };
    BubblesReborn* dialog = offer(5);
    ASSERT_NE(dialog, nullptr);
    ASSERT_FALSE(dialog->getBuyButton()->isEnabled());
    PlatformCallbacks::coinsReward(50);
    seconds(0.6f);
    EXPECT_EQ(coins(), 55);
    EXPECT_EQ(dialog->getCoinsLabel()->getStringValue(), "55");
    EXPECT_TRUE(dialog->getBuyButton()->isEnabled());
}

TEST_F(ReviveDialogTest, TheCoinsButtonHidesTheDialogUntilTheShopCloses) {
    DesktopPlatformBridge::configureFakeRewards(50);
    navigator.freeCoins = [](UiDelegate*) -> engine::Layer* { return FreeCoinsStandIn::create(); };
    BubblesReborn* dialog = offer(0);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->getCoinsButton()->isEnabled());
    press(dialog, "btn_coins");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_NE(dynamic_cast<FreeCoinsStandIn*>(screen->getChildByTag(BubblesReborn::kFreeCoinsTag)), nullptr);
    engine::NotificationCenter::getInstance()->postNotification("shop_close_msg");
    EXPECT_TRUE(dialog->isVisible());
    // One of the shop notifications was posted, but the dialog has to stop listening to each of
    // them, or a later one would reach it again.
    for (const char* name : BubblesReborn::kShopNotifications)
        EXPECT_FALSE(engine::NotificationCenter::getInstance()->hasObserver(dialog, name)) << name;
}

// navigator.freeCoins is not set here, so there is no layer to show. If the dialog hid itself
// anyway, no shop would close later to bring it back.
TEST_F(ReviveDialogTest, WithoutAFreeCoinsDialogTheCoinsButtonKeepsTheOfferUp) {
    DesktopPlatformBridge::configureFakeRewards(50);
    BubblesReborn* dialog = offer(0);
    ASSERT_NE(dialog, nullptr);
    press(dialog, "btn_coins");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(screen->getChildByTag(BubblesReborn::kFreeCoinsTag), nullptr);
}

// From level 4 on, without a video, the first offer is the rating dialog in its revive form.
TEST_F(ReviveDialogTest, RatingAfterALossRevivesForFreeAndClosingItEndsTheAttempt) {
    navigator.rating = []() -> engine::Layer* { return CommentLayer::create(); };
    for (const char* button : {"btn_rate", "btn_close"}) {
        play(2);
        // Both rounds start with no rating given, whatever the first round has stored.
        engine::UserDefault::getInstance()->setBoolForKey("HAVE_RATE", false);
        GlobalData::sharedGlobalData()->SetUserGold(30);
        // Raised after the start: the fixture level 2 stays on the board, while the choice of the
        // offer sees level 4.
        UserData::sharedUserData()->currentLevel = 4;
        runOutOfShots();
        auto* rating = dynamic_cast<CommentLayer*>(screen->getChildByTag(PastimeLayer::kReviveTag));
        ASSERT_NE(rating, nullptr) << button;
        seconds(0.1f);
        tap(rating->getUi()->getWidgetByName(button));
        seconds(1.3f);
        EXPECT_EQ(screen->getChildByTag(PastimeLayer::kReviveTag), nullptr) << button;
        // Splits the expectations: rating gives 3 shots and no result dialog, closing gives 0
        // shots and the result dialog. The 30 coins stay untouched both ways, so the revive was
        // free.
        const bool rated = std::string(button) == "btn_rate";
        EXPECT_EQ(screen->ball_number, rated ? 3 : 0) << button;
        EXPECT_EQ(coins(), 30) << button;
        EXPECT_EQ(result() != nullptr, !rated) << button;
    }
}

}  // namespace
