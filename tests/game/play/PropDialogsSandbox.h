/*
 * Gives dialog tests an empty running scene, a way to touch widgets and counters for posted
 * notifications. SetUp selects the assets and starts the scene; a test adds its dialog to scene(),
 * advances frames with tick() and taps through the touch dispatcher, as a finger would.
 * countPosts() has to come before the action it measures, and posts() reads the result. TearDown
 * withdraws the observers first, because they write into a map owned by the fixture.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "data/UiConfig.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TouchGroup.h"
#include "game/play/StandInNavigator.h"
#include "game/state/StateSandbox.h"

// The game's assets, a fresh store and a plain running scene for one dialog at a time; the
// dialog fixtures' UI configuration replaces the game's where a test asks for it.
class DialogSandbox : public StateSandbox {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        StateSandbox::SetUp();
        m_rootGuard = std::make_unique<AssetRootGuard>(BJ_TEST_ASSETS);
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(engine::Size(720, 1280));
        director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
        director->runWithScene(engine::Scene::create());
        director->mainLoop(0.0f);
        GlobalData::sharedGlobalData();
        navigator.install();
    }

    void TearDown() override {
        // The address of each counter served as the observer's identity, so the same address
        // removes it.
        for (const auto& entry : m_counts) engine::NotificationCenter::getInstance()->removeAllObservers(&entry.second);
        engine::Director::getInstance()->end();
        engine::ui::ActionManagerEx::getInstance()->releaseActions();
        engine::ui::GUIReader::getInstance()->purge();
        engine::ArmatureDataManager::getInstance()->removeAll();
        m_rootGuard.reset();
        Navigator::install(nullptr);
        StateSandbox::TearDown();
    }

    static engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }

    // Call it before the dialog is created, so that the dialog is built from the fixture's prices
    // and texts.
    void useFixtureConfig() {
        std::ifstream in(std::string(BJ_TEST_FIXTURES) + "/dialogs/ui_cfg.json");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(UiConfig::getInstance()->loadFromText(text));
    }

    // Thirty calls make half a second for the main loop and 510 ms on the clock.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clockMs += 17;
            engine::Director::getInstance()->mainLoop(kDt);
        }
    }

    // A finger down and up at a point of the design screen.
    static void tapAt(const engine::Vec2& at) {
        engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
        // Both phases carry the same touch id, 1, which makes them one gesture.
        touches->handleTouch(engine::TouchDispatcher::Phase::Began, 1, at);
        touches->handleTouch(engine::TouchDispatcher::Phase::Ended, 1, at);
    }
    static void tap(engine::ui::Widget* widget) {
        ASSERT_NE(widget, nullptr);
        tapAt(widget->getWorldPosition());
    }
    static engine::ui::Widget* find(engine::ui::TouchGroup* ui, const char* name) { return ui->getWidgetByName(name); }

    // Counts the posts of a notification from now on.
    void countPosts(const std::string& name) {
        // A std::map never moves its elements, so this reference stays valid in the observer when
        // more names are added.
        int& count = m_counts[name];
        count = 0;
        engine::NotificationCenter::getInstance()->addObserver(&count, name, [&count](engine::Ref*) { ++count; });
    }
    int posts(const std::string& name) const {
        auto it = m_counts.find(name);
        // Gives -1 for a name that was never registered, so a forgotten countPosts() cannot pass
        // for "posted 0 times".
        return it == m_counts.end() ? -1 : it->second;
    }

    size_t effectCalls(const std::string& file) const { return countCalls("playEffect voice/" + file + ".mp3"); }

    // The screens the dialogs open; none unless a test sets them.
    StandInNavigator navigator;

private:
    std::unique_ptr<AssetRootGuard> m_rootGuard;
    std::map<std::string, int> m_counts;
};
