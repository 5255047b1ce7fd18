/*
 * Base fixture that runs the shipped levels on the real game scene and gives tests the board, a
 * touch helper and a single-frame step. SetUp reloads the tables and animations, start() switches
 * to a level, and touch() and frame() then feed the director. start() reports failure by returning
 * null instead of asserting, so the caller has to check the result.
 */
#pragma once

#include <gtest/gtest.h>

#include "board/MapLayer.h"
#include "board/PastimeScene.h"
#include "data/DownPapawData.h"
#include "data/GuankaData.h"
#include "data/PapawData.h"
#include "data/UpPapawData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "frontend/MajorScene.h"
#include "game/play/StandInNavigator.h"
#include "game/state/StateSandbox.h"
#include "play/PastimeLayer.h"

// The shipped levels on the real game screen, with the touches a finger gives.
class ShippedLevelSandbox : public StateSandbox {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        StateSandbox::SetUp();
        // The tables are shared by the whole process and may hold another fixture's data, so they
        // are dropped before the load below.
        GuankaData::destroyInstance();
        PapawData::destroyInstance();
        UpPapawData::destroyInstance();
        DownPapawData::destroyInstance();
        engine::ArmatureDataManager::getInstance()->removeAll();
        MajorScene::loadTablesAndAnimations();
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(engine::Size(720, 1280));
        director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
        navigator.install();
    }
    void TearDown() override {
        engine::Director::getInstance()->end();
        Navigator::install(nullptr);
        engine::ArmatureDataManager::getInstance()->removeAll();
        GuankaData::destroyInstance();
        StateSandbox::TearDown();
    }

    using Phase = engine::TouchDispatcher::Phase;

    MapLayer* start(int level) {
        engine::Director* director = engine::Director::getInstance();
        // Lets a test start several levels in turn. A board or screen from an earlier start() must
        // not be used after this.
        director->end();
        UserData::sharedUserData()->currentLevel = level;
        director->runWithScene(PastimeLayer::levelScene());
        // Plays a single frame, so the level's opening may still be running when the board is
        // returned.
        director->mainLoop(kDt);
        auto* game = dynamic_cast<PastimeScene*>(director->getRunningScene()->getChildByTag(PastimeScene::kTag));
        screen = game ? dynamic_cast<PastimeLayer*>(game->getGameScreen()) : nullptr;
        return screen ? screen->getBoard() : nullptr;
    }
    // Successive phases share touch id 0 and so form the gesture of one finger.
    static void touch(Phase phase, engine::Vec2 at) {
        engine::Director::getInstance()->getTouchDispatcher()->handleTouch(phase, 0, at);
    }
    static void frame() { engine::Director::getInstance()->mainLoop(kDt); }

    PastimeLayer* screen = nullptr;
    StandInNavigator navigator;
    // Built with the fixture object, so the shipped assets are the root before SetUp loads the
    // tables.
    AssetRootGuard root{BJ_TEST_ASSETS};
};
