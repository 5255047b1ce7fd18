/*
 * Checks the free coins dialog: which buttons can be used and when, how a watched video pays out,
 * and how the dialog closes with and without a delegate. The tests configure the fake rewards
 * before they create the dialog, put it on a fake main scene, let time pass, and tap its buttons.
 * Closing travels as a message that other pages may hear too, and the delegate gets a code.
 */
#include "engine/ui/Button.h"
#include "engine/ui/TouchGroup.h"
#include "frontend/CoinsFreeLayer.h"
#include "frontend/TaskLayer.h"
#include "frontend/alohaLayer.h"
#include "game/frontend/RewardTestSupport.h"

namespace {

class FreeCoinsTaskLayerTest : public RewardSandbox {
protected:
    // The delegate is set before the dialog joins the scene and may be null. Returns null if the
    // dialog could not be made.
    TaskLayer* openDialog(UiDelegate* delegate) {
        TaskLayer* dialog = TaskLayer::create();
        if (!dialog) return nullptr;
        dialog->setDelegate(delegate);
        main->addChild(dialog, TaskLayer::kUiZ);
        return dialog;
    }
    void SetUp() override {
        // The base must run first, because it provides the scene that the fake main scene is added
        // to.
        RewardSandbox::SetUp();
        main = FakeMainScene::create();
        scene->addChild(main);
    }
    FakeMainScene* main = nullptr;
};

TEST_F(FreeCoinsTaskLayerTest, VideoButtonIsEnabledIffAVideoIsReady) {
    // A reward of 0 stands for no video being ready.
    for (int reward : {0, 30}) {
        DesktopPlatformBridge::configureFakeRewards(reward);
        TaskLayer* dialog = TaskLayer::create();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getFreeButton()->isEnabled(), reward > 0);
        EXPECT_FALSE(dialog->getOfferButton()->isEnabled()) << "the desktop has no offers";
        EXPECT_EQ(dialog->getTag(), TaskLayer::kTag);
    }
}

TEST_F(FreeCoinsTaskLayerTest, VideoAndCloseWaitForTheEntryAnimation) {
    DesktopPlatformBridge::configureFakeRewards(30);
    TaskLayer* dialog = openDialog(main);
    EXPECT_FALSE(dialog->getFreeButton()->isTouchEnabled());
    EXPECT_FALSE(dialog->getCloseButton()->isTouchEnabled());
    seconds(0.5f);
    EXPECT_TRUE(dialog->getFreeButton()->isTouchEnabled());
    EXPECT_TRUE(dialog->getCloseButton()->isTouchEnabled());
}

TEST_F(FreeCoinsTaskLayerTest, AWatchedVideoPaysThroughThePopupAndTheDialogStaysOpen) {
    DesktopPlatformBridge::configureFakeRewards(30, 0.2f);
    TaskLayer* dialog = openDialog(main);
    // Lets the entry animation finish, since a tap before that would find the button closed to
    // touches.
    seconds(0.5f);
    // Taken just before the tap, so the check compares the gain of 30 and not a fixed balance.
    const int before = GlobalData::sharedGlobalData()->GetUserGold();
    tapWidget(dialog->getFreeButton());
    seconds(1.0f);
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), before + 30);
    EXPECT_EQ(main->getChildByTag(TaskLayer::kTag), dialog);
    EXPECT_FALSE(dialog->isTouchLocked());
}

// The dialog removes itself from inside its own "free_coins_close_msg" observer, while the
// welcome page observes the same message.
TEST_F(FreeCoinsTaskLayerTest, CloseRemovesTheDialogOnceWhileTheWelcomePageAlsoListens) {
    alohaLayer* page = alohaLayer::create();
    main->addChild(page);
    std::vector<engine::Ref*> shopClosed;
    engine::NotificationCenter::getInstance()->addObserver(this, "shop_close_msg",
                                                           [&](engine::Ref* o) { shopClosed.push_back(o); });
    // Tapping share locks the welcome page. The lock is the sign to watch: it must be gone once
    // the close message has reached the page.
    tap(page->getUi()->getWidgetByName("btn_share")->getWorldPosition());
    ASSERT_TRUE(page->isTouchLocked());
    TaskLayer* dialog = openDialog(main);
    seconds(0.5f);

    tapWidget(dialog->getCloseButton());
    ASSERT_TRUE(dialog->isTouchLocked());
    seconds(0.4f);
    EXPECT_EQ(main->getChildByTag(TaskLayer::kTag), nullptr);
    // Comparing with a list of one also proves that the close was reported once and not twice.
    EXPECT_EQ(main->codes, std::vector<int>{TaskLayer::kCloseTag});
    // The marker is a number cast to a pointer, not an object, so it may be compared but never
    // followed.
    EXPECT_EQ(shopClosed, std::vector<engine::Ref*>{reinterpret_cast<engine::Ref*>(TaskLayer::kShopCloseMarker)});
    EXPECT_FALSE(page->isTouchLocked()) << "the welcome page heard the message too";
    // Runs some more frames after the removal, so that trouble from anything still holding the
    // dialog comes up inside this test.
    step(5);
}

// With nobody to report to, the dialog still has to leave the scene, and the main scene must
// receive no code.
TEST_F(FreeCoinsTaskLayerTest, WithoutADelegateTheDialogRemovesItself) {
    TaskLayer* dialog = openDialog(nullptr);
    seconds(0.5f);
    tapWidget(dialog->getCloseButton());
    seconds(0.4f);
    EXPECT_EQ(main->getChildByTag(TaskLayer::kTag), nullptr);
    EXPECT_TRUE(main->codes.empty());
}

TEST_F(FreeCoinsTaskLayerTest, AMissingLayoutMakesNoDialog) {
    // A new sandbox has no files in it, so the layout cannot be found and create() must give null
    // instead of a half-built dialog.
    AssetSandbox empty;
    EXPECT_EQ(TaskLayer::create(), nullptr);
}

}  // namespace
