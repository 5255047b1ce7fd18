/*
 * Sets up a complete board for tests, with assets, data tables, a running scene and a host that
 * writes down what the board reports. A test calls makeBoard with a fixture level, drives the
 * board with frame, and then reads the grid or the lists in `host`. The scene owns the board, so
 * `board` is valid only until the director ends, either in TearDown or in the next makeBoard. The
 * host is a member of the fixture and keeps its records when a second board is made.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/BoardHost.h"
#include "board/MapLayer.h"
#include "board/MoveLayer.h"
#include "board/MoveLayerUtility.h"
#include "board/Papaw.h"
#include "board/PastimeScene.h"
#include "data/DownPapawData.h"
#include "data/GuankaData.h"
#include "data/PapawData.h"
#include "data/UpPapawData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "game/state/StateSandbox.h"

// Records what the board tells its screen.
class RecordingHost : public BoardHost {
public:
    void sureRemoveBubble(Papaw*) override { ++sureRemoves; }
    void showRemoveBubble(Papaw*) override { ++showRemoves; }
    void addScore(int points, const engine::Vec2&, Papaw*) override { scores.push_back(points); }
    // Goes into the same list as addScore, so a test sees the points in the order they came but
    // not which of the two calls brought them.
    void addBigScore(int points, const engine::Vec2&) override { scores.push_back(points); }
    // The chain index is part of the entry, so a test can check the order of a chain: index 2 is
    // stored as "remove 2".
    void musicBubbleRemove(int chainIndex) override { sounds.push_back("remove " + std::to_string(chainIndex)); }
    void musicLightBubbleSpark() override { sounds.push_back("lightning"); }
    void musicRockRemove() override { sounds.push_back("rock"); }
    void musicBlackHoleBlast() override { sounds.push_back("blackhole"); }
    void musicBombExplode() override { sounds.push_back("bomb"); }
    void musicFlameBubble() override { sounds.push_back("fire"); }
    void musicGemBreak() override { sounds.push_back("gem"); }
    void musicBubbleHitWall() override { sounds.push_back("wall"); }
    void musicCollodeBucket() override { sounds.push_back("bucket"); }
    void musicBubbleDownToBucket() override { sounds.push_back("drop"); }
    void musicSwitchBubble() override { sounds.push_back("switch"); }
    void musicCollideMao(Obstacle*) override { sounds.push_back("maoqiu"); }
    void musicMaoRemove() override { sounds.push_back("maoqiu_remove"); }
    void musicShotNotRemove() override { sounds.push_back("miss"); }
    void musicShotLaveBubble() override { sounds.push_back("bonus"); }
    void musicBubbleDropInBlackHole() override { sounds.push_back("into_blackhole"); }
    void musicComplete() override { sounds.push_back("complete"); }
    void musicFireEndBubbleSpark() override { sounds.push_back("fire_end"); }
    void gameComb(int count) override { combos.push_back(count); }
    void popStarNumber() override { ++tilesCovered; }
    void gameOver() override { ++gameOvers; }
    // Read afresh at each call, so a test can change panelHeight on a running board.
    engine::Size getUpPannelSize() override { return engine::Size(720, panelHeight); }
    // The answers from here on are fixed: ten bubbles left, not won, still playing. No shot uses
    // up the supply or ends the game.
    void reduceBubble(int) override {}
    int getLaveBubbleNum() override { return 10; }
    bool isGameWin() override { return false; }
    bool isStillPlaying() override { return true; }

    int sureRemoves = 0;
    int showRemoves = 0;
    std::vector<int> scores;
    std::vector<std::string> sounds;
    std::vector<int> combos;
    int tilesCovered = 0;
    int gameOvers = 0;
    float panelHeight = 100.0f;
};

// The game's assets with the board's own level fixtures as "Level/", small stand-in
// animations for every armature the board plays, a fresh store and a running scene.
class BoardSandbox : public StateSandbox {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        StateSandbox::SetUp();
        // The asset folder must be filled before the guard points the engine at it, and the tables
        // and animations after that are read through it.
        buildAssetRoot();
        m_rootGuard = std::make_unique<AssetRootGuard>(folder.file("assets"));
        PapawData::SharedBubbleDate()->initData();
        UpPapawData::SharedUpDate()->initData();
        DownPapawData::SharedDownDate()->initData();
        ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("board_test.ExportJson"));
        useScreen(720, 1280);
    }

    void TearDown() override {
        // Ending the director drops the scene and with it the board, so the pointer is cleared
        // straight after. The asset root is given back last, when nothing of the board is left to
        // use it.
        engine::Director::getInstance()->end();
        board = nullptr;
        StateSandbox::TearDown();
        m_rootGuard.reset();
    }

    void useScreen(float width, float height) {
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(engine::Size(width, height));
        director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
    }

    // Builds the board of fixture level `level` in a running scene.
    MapLayer* makeBoard(int level) {
        // Drops the scene of an earlier call, so a test may build several boards in turn; pointers
        // into the old board are dead from here on.
        engine::Director::getInstance()->end();
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // A pass of zero length lets the director take up the scene without moving any time
        // forward.
        engine::Director::getInstance()->mainLoop(0.0f);
        board = MapLayer::create(level, nullptr, PastimeScene::createWorld());
        // Set before the board joins the running scene, so that a report made on entering already
        // finds a host.
        board->setHost(&host);
        scene->addChild(board);
        return board;
    }

    // One frame as the game screen runs it: the board's step, then the engine's.
    void frame() {
        // Called by hand and before the engine's loop, so the actions and animations of a frame
        // see the state that the board's step has just left.
        board->update(kDt);
        engine::Director::getInstance()->mainLoop(kDt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // Collects row by row from the top, left to right, and leaves out empty cells; the order is
    // that of the grid, not that of the bubble list.
    std::vector<Papaw*> gridBubbles() const {
        std::vector<Papaw*> out;
        for (int r = 0; r < MapLayer::kRows; ++r)
            for (int c = 0; c < MapLayer::cellsInRow(r); ++c)
                if (board->bubbles().cells()[r][c]) out.push_back(board->bubbles().cells()[r][c]);
        return out;
    }

    int childrenTagged(int tag) const {
        int n = 0;
        // The comparison counts as 1 or 0. Only direct children are looked at, so nodes inside the
        // bubble layer do not count.
        for (engine::Node* child : board->getChildren()) n += child->getTag() == tag;
        return n;
    }

    // Takes a bubble off the grid at once, as the rules do.
    void takeAway(int row, int column) {
        Papaw* bubble = board->bubbles().cells()[row][column];
        if (!bubble) return;
        // The cell is freed first, so the grid no longer refers to the bubble once it starts to
        // go. An empty cell is left as it is.
        board->takeOffGrid(bubble);
        bubble->removeBubble2();
    }

    MoveLayer* scrolling() const { return board->getMoveLayer(); }
    MoveLayerUtility* utility() const { return board->getMoveLayer()->m_Utility; }

    // Not owned: null before makeBoard and after TearDown.
    MapLayer* board = nullptr;
    RecordingHost host;

private:
    void buildAssetRoot();
    std::unique_ptr<AssetRootGuard> m_rootGuard;
};
