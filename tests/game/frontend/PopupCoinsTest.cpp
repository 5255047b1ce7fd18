/*
 * Follows a coin reward from the platform callback to the player's count and through the life of
 * its popup. A test puts screens into the scene, reports a reward and plays time forward with
 * step() and seconds(). popup() and shownAmount() search the scene again at each call, so they
 * notice when the popup has come or gone.
 */
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "frontend/CoinsFreeLayer.h"
#include "frontend/TaskLayer.h"
#include "game/frontend/RewardTestSupport.h"

namespace {

// A screen under the popup that counts what reaches it.
class CountingLayer : public engine::Layer {
public:
    static CountingLayer* create() { return engine::createWithInit<CountingLayer>(); }
    bool ccTouchBegan(engine::Touch*, engine::Event*) override {
        ++touches;
        return true;
    }
    // Says that the layer wants the back key, so a count of 0 means that the popup held the key
    // back.
    bool handlesKeyBack() const override { return true; }
    void keyBackClicked() override { ++backs; }
    int touches = 0;
    int backs = 0;
};

class PopupCoinsTest : public RewardSandbox {
protected:
    CoinsFreeLayer* popup() const {
        for (engine::Node* child : scene->getChildren())
            if (auto* p = dynamic_cast<CoinsFreeLayer*>(child)) return p;
        return nullptr;
    }
    // Gives an empty string when there is no popup, no plate or no label on the plate, so it can
    // be asked at any moment.
    std::string shownAmount() const {
        engine::Sprite* plate = popup() ? popup()->getPlate() : nullptr;
        if (!plate) return "";
        for (engine::Node* child : plate->getChildren())
            if (auto* label = dynamic_cast<engine::LabelAtlas*>(child)) return label->getString();
        return "";
    }
    int coins() { return GlobalData::sharedGlobalData()->GetUserGold(); }
};

TEST_F(PopupCoinsTest, ShowsTheCreditedRewardAtHalfASecondAndClosesAfterFourAndAHalf) {
    scene->addChild(FakeMainScene::create());
    const int before = coins();
    PlatformCallbacks::coinsReward(25);
    step();
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getLocalZOrder(), PlatformCallbacks::kPopupZOrder);
    EXPECT_EQ(coins(), before + 25) << "credited with the frame that brings it, before the popup shows it";
    // Counted from the frame that brings the popup, the checks fall at 0.4, 0.6, 0.9, 4.3 and 4.6
    // s, on both sides of the showing at 0.5 s and the closing at 4.5 s.
    seconds(0.4f);
    EXPECT_EQ(shownAmount(), "") << "nothing shown before 0.5 s";
    seconds(0.2f);
    EXPECT_EQ(shownAmount(), ":25");
    seconds(0.3f);
    EXPECT_EQ(effectsPlayed("buy"), 1u);
    seconds(3.4f);
    ASSERT_NE(popup(), nullptr) << "4.3 s in";
    seconds(0.3f);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(coins(), before + 25) << "credited once";
}

TEST_F(PopupCoinsTest, RefreshesAnOpenFreeCoinsDialogOnTheMainScene) {
    FakeMainScene* main = FakeMainScene::create();
    scene->addChild(main);
    TaskLayer* dialog = TaskLayer::create();
    ASSERT_NE(dialog, nullptr);
    main->addChild(dialog, TaskLayer::kUiZ);
    EXPECT_FALSE(dialog->getFreeButton()->isEnabled());
    // The offer appears after the dialog was built, so its button stays disabled until something
    // refreshes the dialog.
    DesktopPlatformBridge::configureFakeRewards(40);
    PlatformCallbacks::coinsReward(40);
    seconds(0.7f);
    EXPECT_TRUE(dialog->getFreeButton()->isEnabled()) << "the popup refreshed the dialog";
}

// The transition screen is neither the game nor the main scene: the coins shown are
// credited all the same, and once.
TEST_F(PopupCoinsTest, CreditsOnTheGameSceneAndDuringTheTransition) {
    const int before = coins();
    PlatformCallbacks::coinsReward(30);
    seconds(0.7f);
    EXPECT_EQ(shownAmount(), ":30");
    EXPECT_EQ(coins(), before + 30);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), before + 30) << "in the store";

    // The tag makes this layer pass for the game scene's layer, so the second reward arrives with
    // that scene in place.
    scene->addChild(engine::Layer::create(), 0, PlatformCallbacks::kGameSceneLayerTag);
    PlatformCallbacks::coinsReward(30);
    seconds(0.7f);
    EXPECT_EQ(coins(), before + 60);
}

TEST_F(PopupCoinsTest, TapsAndTheBackKeyReachNothingUnderThePopup) {
    CountingLayer* screen = CountingLayer::create();
    screen->setTouchEnabled(true);
    screen->setKeypadEnabled(true);
    scene->addChild(screen);
    int menuTaps = 0;
    engine::MenuItem* item = engine::MenuItem::create([&](engine::Ref*) { ++menuTaps; });
    // The item is as large as the screen and the menu sits at its centre, so the tap at (360, 640)
    // would hit it if the popup let it through.
    item->setContentSize(engine::Size(720, 1280));
    engine::Menu* menu = engine::Menu::create({item});
    menu->setPosition(360, 640);
    scene->addChild(menu);

    PlatformCallbacks::coinsReward(10);
    step();
    // Taps fall at 0, 1, 2, 3 and 4 s, all before the popup closes at 4.5 s; the last wait runs
    // past that without another tap.
    for (float t = 0; t < 4.4f; t += 1.0f) {
        tap(engine::Vec2(360, 640));
        // The key is reported as handled although the screen below never gets it.
        EXPECT_TRUE(backKey());
        seconds(1.0f);
    }
    EXPECT_EQ(screen->touches, 0);
    EXPECT_EQ(screen->backs, 0);
    EXPECT_EQ(menuTaps, 0);

    seconds(0.6f);
    ASSERT_EQ(popup(), nullptr);
    tap(engine::Vec2(360, 640));
    backKey();
    EXPECT_EQ(menuTaps, 1) << "the screen works again once the popup is gone";
    EXPECT_EQ(screen->backs, 1);
}

}  // namespace
