/*
 * Base fixture for tests that play fixture levels on the real game scene. SetUp builds an asset
 * folder from links to the game's assets and copies of the fixture levels, loads the tables and
 * animations, and installs the navigator and the reward receiver. startLevel runs a level and
 * fills the screen pointer that board() and the tests rely on, and tick then drives the frames.
 * TearDown ends the director before it takes the hooks and the asset root away.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "board/MapLayer.h"
#include "board/Papaw.h"
#include "board/PastimeScene.h"
#include "data/DownPapawData.h"
#include "data/GuankaData.h"
#include "data/PapawData.h"
#include "data/UpPapawData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "game/play/StandInNavigator.h"
#include "game/state/StateSandbox.h"
#include "frontend/MajorScene.h"
#include "frontend/PlatformRewards.h"
#include "platform/PlatformCallbacks.h"
#include "play/PastimeLayer.h"
#include "game/play/PastimeLayerProbe.h"

// The game's own assets with the play fixtures as "Level/", every animation file registered
// as the main scene does, and the real game scene with its game screen under the director.
class PlaySandbox : public StateSandbox {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        StateSandbox::SetUp();
        buildAssetRoot();
        // The root is switched once the folder is filled and before the tables load, so that
        // loading finds the fixture levels.
        m_rootGuard = std::make_unique<AssetRootGuard>(folder.file("assets"));
        MajorScene::loadTablesAndAnimations();
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(engine::Size(720, 1280));
        director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
        // Called for its side effect: the first access does the first-run setup of the stored user
        // data.
        GlobalData::sharedGlobalData();
        navigator.install();
        PlatformCallbacks::setReceiver(&rewards);
    }

    // The director ends first, while the navigator, the receiver and the assets that a scene may
    // use are still in place. The asset root is released last, after the base class has cleaned
    // up.
    void TearDown() override {
        engine::Director::getInstance()->end();
        Navigator::install(nullptr);
        PlatformCallbacks::setReceiver(nullptr);
        screen = nullptr;
        StateSandbox::TearDown();
        m_rootGuard.reset();
    }

    // Runs fixture level `level` and plays frames until the board's opening has ended.
    void startLevel(int level) {
        engine::Director* director = engine::Director::getInstance();
        // Ends the scene of an earlier call, so one test can start several levels in turn.
        director->end();
        UserData::sharedUserData()->currentLevel = level;
        director->runWithScene(PastimeLayer::levelScene());
        // A frame of zero length makes the new scene the running one, which the lookup below
        // needs, without advancing game time.
        director->mainLoop(0.0f);
        auto* game = dynamic_cast<PastimeScene*>(director->getRunningScene()->getChildByTag(PastimeScene::kTag));
        ASSERT_NE(game, nullptr);
        screen = dynamic_cast<PastimeLayer*>(game->getGameScreen());
        ASSERT_NE(screen, nullptr);
        // The limit is 3000 frames of 1/60 s, or 50 seconds of game time. The assertion after the
        // loop tells a finished opening from a run into the limit.
        for (int i = 0; i < 3000 && !probe(screen).all_inited; ++i) tick();
        ASSERT_TRUE(probe(screen).all_inited);
    }

    // Moves the clock together with the frame time, at 1/60 s rounded up to 17 ms: 60 ticks are
    // 1000 ms of frames and 1020 ms on the clock.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clockMs += 17;
            engine::Director::getInstance()->mainLoop(kDt);
        }
    }

    // Needs a successful startLevel first, because screen is null until then.
    MapLayer* board() const { return screen->getBoard(); }

    size_t effectCalls(const std::string& file) const { return countCalls("playEffect voice/" + file + ".mp3"); }

    // Borrowed from the running scene: startLevel replaces it, and it must not be used once the
    // director has ended.
    PastimeLayer* screen = nullptr;
    // The screens the end of a level opens; none unless a test sets them.
    StandInNavigator navigator;
    // The real crediting of rewards and purchases.
    PlatformRewards rewards;

private:
    void buildAssetRoot() {
        namespace fs = std::filesystem;
        const fs::path root = folder.file("assets");
        fs::create_directories(root / "Level");
        for (const auto& entry : fs::directory_iterator(BJ_TEST_ASSETS)) {
            // The assets' own Level folder is left out because a real folder of that name was just
            // created to hold the fixture levels.
            if (entry.path().filename() != "Level")
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        }
        for (const auto& entry : fs::directory_iterator(std::string(BJ_TEST_FIXTURES) + "/play")) {
            if (entry.path().extension() == ".json")
                fs::copy_file(entry.path(), root / "Level" / entry.path().filename());
        }
    }

    std::unique_ptr<AssetRootGuard> m_rootGuard;
};
