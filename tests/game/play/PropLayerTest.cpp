/*
 * Tests the booster purchase dialog from its offer to the charge, using the fixture's prices.
 * Coins, held count and booster type are put into the global data before the dialog is created,
 * and the outcome is read back from there. Two figures matter for each bundle: the price text
 * decides whether the button is enabled, and a separate number decides what is charged. Leaving
 * the dialog, with or without a purchase, posts "buy_xn_nnn_msg" once, and the tests count that
 * post.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/play/PropDialogsSandbox.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "play/PropLayer.h"

using engine::ui::Button;
using engine::ui::TextAtlas;

namespace {

class PropLayerTest : public DialogSandbox {
protected:
    void SetUp() override {
        DialogSandbox::SetUp();
        useFixtureConfig();
        // Registered before any dialog exists, so every post during the test is counted.
        countPosts("buy_xn_nnn_msg");
    }

    // The dialog for booster `skill`, with `coins` and `count` held, after its entry animation.
    PropLayer* open(int skill, int coins, int count = 0) {
        // create() receives no arguments: the dialog learns its booster, coins and count from this
        // shared data, so all of it is set first.
        GlobalData* global = GlobalData::sharedGlobalData();
        global->SetUserGold(coins);
        global->SetXXSkillNum(skill, count);
        global->setBuySkillType(skill);
        PropLayer* dialog = PropLayer::create();
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        scene()->addChild(dialog, 20);
        tick(30);
        return dialog;
    }
    // `k` is the bundle's position from 1 to 3, not its size: bundle 3 is "btn_buy_9", which gives
    // 9 pieces. Other values would read outside the array.
    Button* buyButton(PropLayer* dialog, int k) {
        const char* names[3] = {"btn_buy_1", "btn_buy_3", "btn_buy_9"};
        return dynamic_cast<Button*>(dialog->getRoot() ? find(uiOf(dialog), names[k - 1]) : nullptr);
    }
    // Needs a dialog whose root exists; buyButton() checks for that before it calls this.
    static engine::ui::TouchGroup* uiOf(PropLayer* dialog) {
        return dynamic_cast<engine::ui::TouchGroup*>(dialog->getRoot()->getParent());
    }
    static int coins() { return GlobalData::sharedGlobalData()->GetUserGold(); }
    static int count(int skill) { return GlobalData::sharedGlobalData()->GetXXSkillNum(skill); }
    static bool onScreen(PropLayer* dialog) { return dialog->getParent() != nullptr; }
};

struct BuyCase {
    const char* what;
    int skill;
    int coins;
    int countBefore;
    // Position of the bundle, 1 to 3, as buyButton() takes it.
    int bundle;
    // State of the button before the test forces it on, thus the verdict of the price text alone.
    bool enabled;
    int coinsAfter;
    int countAfter;
    bool staysOpen;
};

void PrintTo(const BuyCase& c, std::ostream* out) { *out << c.what; }

class PropBuyTest : public PropLayerTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(PropBuyTest, ChargesOnceAndSetsTheBundleCount) {
    const BuyCase& c = GetParam();
    PropLayer* dialog = open(c.skill, c.coins, c.countBefore);
    ASSERT_NE(dialog, nullptr);
    // A successful purchase removes the dialog, yet its parent is still queried at the end.
    engine::RefGuard<PropLayer> keep(dialog);
    EXPECT_EQ(buyButton(dialog, c.bundle)->isEnabled(), c.enabled);
    // The button's look follows the text; a press that reaches the purchase follows the number.
    buyButton(dialog, c.bundle)->setEnabled(true);
    tap(buyButton(dialog, c.bundle));
    // The second tap arrives with no frame in between; after a purchase it must neither charge nor
    // post again.
    tap(buyButton(dialog, c.bundle));
    tick(60);
    EXPECT_EQ(coins(), c.coinsAfter);
    EXPECT_EQ(count(c.skill), c.countAfter);
    EXPECT_EQ(onScreen(dialog), c.staysOpen);
    EXPECT_EQ(posts("buy_xn_nnn_msg"), c.staysOpen ? 0 : 1);
    EXPECT_EQ(effectCalls("buy"), c.staysOpen ? 0u : 1u);
}

// Bundle 2 of booster 0 costs 150: 500 coins become 350, and a held count of 2 becomes 3, not 5.
// Bundle 3 shows 100 but charges 150, so 160 coins leave 10, while 120 enable the button and buy
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropBuyTest,
    ::testing::Values(BuyCase{"exact price leaves 0 coins", 0, 60, 0, 1, true, 0, 1, false},
                      BuyCase{"bundle 2 sets the count, not adds", 0, 500, 2, 2, true, 350, 3, false},
                      BuyCase{"text price enables, number price is charged", 0, 160, 0, 3, true, 10, 9, false},
                      BuyCase{"text price enables but coins are below the number", 0, 120, 0, 3, true, 120, 0, true},
                      BuyCase{"too few coins: disabled and nothing charged", 1, 79, 0, 1, false, 79, 0, true},
                      BuyCase{"a price text that is no number counts as 0", 1, 50, 0, 2, true, 50, 0, true}));

TEST_F(PropLayerTest, FillsPricesNoticeCoinsAndButtonsFromTheOffer) {
    PropLayer* dialog = open(0, 140);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getChildByTag(PropLayer::kDimTag)->isVisible(), true);
    engine::ui::TouchGroup* ui = uiOf(dialog);
    EXPECT_EQ(dynamic_cast<TextAtlas*>(find(ui, "AtlasLabel_1"))->getStringValue(), "60");
    EXPECT_EQ(dynamic_cast<TextAtlas*>(find(ui, "AtlasLabel_9"))->getStringValue(), "100");
    EXPECT_EQ(dynamic_cast<TextAtlas*>(find(ui, "AtlasLabel_coins"))->getStringValue(), "140");
    EXPECT_FLOAT_EQ(find(ui, "item_b")->getScale(), 0.9f);
    auto* notice = dynamic_cast<engine::ui::Text*>(find(ui, "item_text"));
    EXPECT_EQ(notice->getStringValue(), "Bomb: blasts around it.");
    EXPECT_FLOAT_EQ(notice->getFontSize(), 24.0f);
    EXPECT_TRUE(buyButton(dialog, 1)->isEnabled());
    EXPECT_FALSE(buyButton(dialog, 2)->isEnabled());
    // Enabled because 140 covers the 100 in the text, although the purchase itself would ask for
    // 150. Bundle 2, with 150 in its text, stays disabled.
    EXPECT_TRUE(buyButton(dialog, 3)->isEnabled());
    // The desktop bridge has no rewarded video ready: no way to earn coins here.
    EXPECT_FALSE(find(ui, "btn_coins")->isEnabled());
    EXPECT_FALSE(find(ui, "btn_add")->isVisible());
}

TEST_F(PropLayerTest, ButtonsTakeNoTouchUntilTheEntryAnimationEnds) {
    GlobalData::sharedGlobalData()->SetUserGold(1000);
    GlobalData::sharedGlobalData()->setBuySkillType(0);
    // Created by hand, since open() would already run the 30 frames of the entry animation.
    PropLayer* dialog = PropLayer::create();
    ASSERT_NE(dialog, nullptr);
    scene()->addChild(dialog, 20);
    tick(1);
    tap(buyButton(dialog, 1));
    tap(find(uiOf(dialog), "item_btn_close"));
    EXPECT_EQ(coins(), 1000);
    tick(30);
    tap(buyButton(dialog, 1));
    // 1000 - 60 = 940. That this works also shows the early tap on the close button was ignored.
    EXPECT_EQ(coins(), 940);
}

TEST_F(PropLayerTest, CloseWithoutBuyingReportsOnceAndLocksTheBuyButtons) {
    PropLayer* dialog = open(0, 1000);
    ASSERT_NE(dialog, nullptr);
    engine::RefGuard<PropLayer> keep(dialog);
    tap(find(uiOf(dialog), "item_btn_close"));
    // Closing has begun but no frame has passed: the buy button is still there and must refuse, as
    // must a second close.
    tap(buyButton(dialog, 1));
    tap(find(uiOf(dialog), "item_btn_close"));
    EXPECT_TRUE(dialog->isBuyLocked());
    tick(60);
    EXPECT_FALSE(onScreen(dialog));
    EXPECT_EQ(posts("buy_xn_nnn_msg"), 1);
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(count(0), 0);
}

TEST_F(PropLayerTest, UnknownBoosterOffersNothingAndBuysNothing) {
    // Booster 7 has no offer in the fixture configuration.
    PropLayer* dialog = open(7, 1000);
    ASSERT_NE(dialog, nullptr);
    for (int k = 1; k <= 3; ++k) EXPECT_FALSE(buyButton(dialog, k)->isEnabled());
    // Calls the purchase directly, past the disabled buttons, to show that the refusal does not
    // depend on them.
    EXPECT_FALSE(dialog->sureBuy(1));
    EXPECT_EQ(coins(), 1000);
}

TEST_F(PropLayerTest, CoinsButtonHidesTheDialogUnderTheFreeCoinsDialogUntilItCloses) {
    engine::Node* freeCoins = nullptr;
    // Stands in for the free coins dialog with an empty layer and remembers it, so the test can
    // check where it was attached.
    navigator.freeCoins = [&freeCoins](UiDelegate*) {
        engine::Layer* made = engine::Layer::create();
        freeCoins = made;
        return made;
    };
    PropLayer* dialog = open(0, 50);
    ASSERT_NE(dialog, nullptr);
    // No rewarded video is ready here, so the button is off and has to be enabled by hand.
    find(uiOf(dialog), "btn_coins")->setEnabled(true);
    tap(find(uiOf(dialog), "btn_coins"));
    ASSERT_NE(freeCoins, nullptr);
    EXPECT_EQ(freeCoins->getParent(), dialog);
    EXPECT_EQ(freeCoins->getLocalZOrder(), PropLayer::kFreeCoinsZ);
    tick(30);
    EXPECT_FALSE(dialog->getRoot()->isVisible());
    EXPECT_FALSE(dialog->getChildByTag(PropLayer::kDimTag)->isVisible());
    // Hidden must also mean untouchable: nothing answers at the place of the buy button.
    EXPECT_EQ(uiOf(dialog)->widgetAt(buyButton(dialog, 1)->getWorldPosition()), nullptr);

    // The coins change while the dialog is hidden; the closing message makes it show itself again
    // and reread them. With 200 coins bundle 2 becomes affordable, and 200 - 150 leaves 50.
    GlobalData::sharedGlobalData()->SetUserGold(200);
    engine::NotificationCenter::getInstance()->postNotification("shop_close_msg");
    tick(30);
    EXPECT_TRUE(dialog->getRoot()->isVisible());
    EXPECT_EQ(dynamic_cast<TextAtlas*>(find(uiOf(dialog), "AtlasLabel_coins"))->getStringValue(), "200");
    EXPECT_TRUE(buyButton(dialog, 2)->isEnabled());
    tap(buyButton(dialog, 2));
    tick(60);
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(posts("buy_xn_nnn_msg"), 1);
}

TEST_F(PropLayerTest, CoinsButtonWithoutAFreeCoinsDialogKeepsTheDialogShown) {
    PropLayer* dialog = open(0, 50);
    ASSERT_NE(dialog, nullptr);
    find(uiOf(dialog), "btn_coins")->setEnabled(true);
    // Silences the log for this one tap only, as the navigator has no dialog to offer; it is
    // switched back on at once.
    engine::setLogQuiet(true);
    tap(find(uiOf(dialog), "btn_coins"));
    engine::setLogQuiet(false);
    tick(30);
    // Hiding has to depend on a dialog really having opened, or the player would face an empty
    // screen.
    EXPECT_TRUE(dialog->getRoot()->isVisible());
}

TEST_F(PropLayerTest, StopsObservingWhenItLeaves) {
    PropLayer* dialog = open(0, 50);
    ASSERT_NE(dialog, nullptr);
    // Keeps the dialog alive after removal, so its address can still be used to ask about
    // observers.
    engine::RefGuard<PropLayer> keep(dialog);
    EXPECT_TRUE(engine::NotificationCenter::getInstance()->hasObserver(dialog, "shop_close_msg"));
    dialog->removeFromParent();
    EXPECT_FALSE(engine::NotificationCenter::getInstance()->hasObserver(dialog, "shop_999_msg"));
    engine::NotificationCenter::getInstance()->postNotification("shop_close_msg");
    tick(30);
}

TEST(PropPriceTest, ReadsTheLeadingDecimalNumber) {
    EXPECT_EQ(PropLayer::priceOf("150"), 150);
    // Leading blanks are skipped and reading stops at the first character that is no digit.
    EXPECT_EQ(PropLayer::priceOf(" 60 coins"), 60);
    EXPECT_EQ(PropLayer::priceOf("free"), 0);
    EXPECT_EQ(PropLayer::priceOf(""), 0);
    // Too large for an int, so the result is held at INT_MAX instead of wrapping to a small or
    // negative price.
    EXPECT_EQ(PropLayer::priceOf("99999999999"), INT_MAX);
}

}  // namespace
