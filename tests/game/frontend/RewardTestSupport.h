/*
 * Sets up a running scene for reward-screen tests and stands in for the main scene they report to.
 * SetUp installs the reward screens, seeds the random numbers and runs an empty scene, to which a
 * test adds its page. Time passes only when a test calls step or seconds, so input and its delayed
 * results can be checked apart. FakeMainScene records the codes that pages report, then removes
 * the page that reported.
 */
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/base/Random48.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Widget.h"
#include "frontend/RewardScreens.h"
#include "frontend/UiDelegate.h"
#include "game/state/StateSandbox.h"
#include "play/PropLayer.h"
#include "platform/OpJni.h"
#include "platform/PlatformCallbacks.h"

// The shipped assets, a fresh store and a running scene for one reward-screen test, with
// the frame loop, taps and keys at hand.
class RewardSandbox : public StateSandbox {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        StateSandbox::SetUp();
        engine::Director::getInstance()->setFrameSize(engine::Size(720, 1280));
        engine::Director::getInstance()->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
        GlobalData::sharedGlobalData();
        RewardScreens::install();
        DesktopPlatformBridge::configureFakeRewards(0);
        OpJni::_coinsReward = 0;
        // A fixed seed gives each test the same run of random numbers.
        engine::Random48::shared().seed(7);
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        step();
    }
    void TearDown() override {
        // The scene ends before the action and GUI caches are emptied, and the base class cleans
        // up last, mirroring SetUp.
        director()->end();
        engine::ui::ActionManagerEx::getInstance()->releaseActions();
        engine::ui::GUIReader::getInstance()->purge();
        RewardScreens::uninstall();
        DesktopPlatformBridge::configureFakeRewards(-1);
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        StateSandbox::TearDown();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves in whole milliseconds, so it runs slightly ahead of the loop: 60
            // frames add 1020 ms here while the loop is told of 1 s.
            clockMs += 17;
            director()->mainLoop(kFrame);
        }
    }
    // The half rounds to the nearest frame: 0.2 s gives 12 frames, and 0 s gives none.
    void seconds(float s) { step(static_cast<int>(s * 60.0f + 0.5f)); }

    // Both phases arrive with no frame between them, so whatever the press starts over time needs
    // step or seconds afterwards.
    void tap(const engine::Vec2& at) {
        auto* touches = director()->getTouchDispatcher();
        touches->handleTouch(engine::TouchDispatcher::Phase::Began, 0, at);
        touches->handleTouch(engine::TouchDispatcher::Phase::Ended, 0, at);
    }
    // Taps a widget's centre and lets its press animation and action run.
    void tapWidget(engine::ui::Widget* widget) {
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(widget, nullptr);
        tap(widget->getWorldPosition());
        seconds(0.15f);
    }
    bool backKey() { return director()->getKeypadDispatcher()->dispatchKey(engine::KeypadDispatcher::Key::Back); }

    size_t effectsPlayed(const std::string& name) const { return countCalls("playEffect voice/" + name + ".mp3"); }

    // As a member it is in place before SetUp runs and lasts until after TearDown.
    AssetRootGuard assetRoot{BJ_TEST_ASSETS};
    engine::Scene* scene = nullptr;
};

// Stands for the main scene: the tag-42 layer that the pages report to.
class FakeMainScene : public engine::Layer, public UiDelegate {
public:
    static FakeMainScene* create() { return engine::createWithInit<FakeMainScene>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setTag(42);
        return true;
    }
    // Removal may free the node, so a test that looks at it afterwards must hold its own
    // reference.
    void removeThisNode(int code, engine::Node* node) override {
        codes.push_back(code);
        if (node) node->removeFromParentAndCleanup(true);
    }
    std::vector<int> codes;
};
