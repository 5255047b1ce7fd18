#pragma once

#include <gtest/gtest.h>

#include "data/DownPapawData.h"
#include "data/PapawData.h"
#include "data/UpPapawData.h"
#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "board/PastimeScene.h"
#include "frontend/MajorScene.h"
#include "frontend/PlatformRewards.h"
#include "frontend/UiDelegate.h"
#include "game/play/StandInNavigator.h"
#include "game/state/StateSandbox.h"
#include "platform/DesktopPlatformBridge.h"
#include "platform/PlatformCallbacks.h"

// A page standing in for the welcome page or the gift box: remembers its delegate and
// whether it was closed through the gift box's close call.
class StandInPage : public engine::Layer {
public:
    static StandInPage* create(UiDelegate* delegate) {
        auto* page = engine::createWithInit<StandInPage>();
        page->delegate = delegate;
        return page;
    }
    UiDelegate* delegate = nullptr;
    bool closedAsGiftBox = false;
};

// The game's real assets and a fresh player record, the director at the design size, and
// stand-in makers for the pages other screens provide.
class FrontendSandbox : public StateSandbox {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        StateSandbox::SetUp();
        director()->end();
        setFrame(720, 1280);
        // The first use writes the first-run player record; tests then change it.
        GlobalData::sharedGlobalData();
        navigator.welcome = [this](UiDelegate* d) -> engine::Layer* {
            ++welcomePagesMade;
            return StandInPage::create(d);
        };
        navigator.freeCoins = [](UiDelegate* d) -> engine::Layer* { return StandInPage::create(d); };
        navigator.gift = []() -> engine::Layer* { return StandInPage::create(nullptr); };
        // The game scene without a screen: these tests end where the level begins.
        navigator.level = [] { return PastimeScene::scene(); };
        navigator.closeGift = [](engine::Node* box) {
            static_cast<StandInPage*>(box)->closedAsGiftBox = true;
            box->removeFromParentAndCleanup(true);
        };
        navigator.install();
        PlatformCallbacks::setReceiver(&rewards);
    }
    void TearDown() override {
        director()->end();
        director()->mainLoop(0.0f);
        Navigator::install(nullptr);
        PlatformCallbacks::setReceiver(nullptr);
        DesktopPlatformBridge::configureFakeRewards(-1);
        setFrame(720, 1280);
        StateSandbox::TearDown();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static void setFrame(float width, float height) {
        director()->setFrameSize(engine::Size(width, height));
        director()->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
    }
    static void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) director()->mainLoop(dt);
    }
    static engine::Node* runningChild(int tag) {
        engine::Scene* scene = director()->getRunningScene();
        return scene ? scene->getChildByTag(tag) : nullptr;
    }

    // Runs the main scene on `page` and plays frames until it has loaded and opened it.
    MajorScene* runMainScene(int page) {
        director()->runWithScene(MajorScene::scene(page));
        auto* main = dynamic_cast<MajorScene*>(runningChild(MajorScene::kTag));
        EXPECT_NE(main, nullptr);
        for (int i = 0; main && i < 60 && main->getChildByTag(MajorScene::kLoadingBackgroundTag); ++i) frames(1);
        return main;
    }

    static void touch(engine::TouchDispatcher::Phase phase, const engine::Vec2& at) {
        director()->getTouchDispatcher()->handleTouch(phase, 0, at);
    }
    // A finger that lands on `from`, moves to `to` and lifts there.
    static void drag(const engine::Vec2& from, const engine::Vec2& to) {
        touch(engine::TouchDispatcher::Phase::Began, from);
        touch(engine::TouchDispatcher::Phase::Moved, to);
        touch(engine::TouchDispatcher::Phase::Ended, to);
    }
    static void tap(const engine::Vec2& at) { drag(at, at); }
    static engine::Vec2 worldCentre(const engine::Node* node) {
        return node->convertToWorldSpace(node->getAnchorPointInPoints());
    }

    AssetRootGuard assets{BJ_TEST_ASSETS};
    int welcomePagesMade = 0;
    StandInNavigator navigator;
    PlatformRewards rewards;
};
