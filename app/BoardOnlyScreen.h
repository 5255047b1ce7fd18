#pragma once

#include <box2d/box2d.h>

#include "board/BoardHost.h"
#include "engine/scene/Layer.h"

class MapLayer;
class PastimeScene;

// A stand-in for the game screen until it exists: it holds the board of a level (tag 39),
// steps it every frame and answers the board's calls with nothing (no score, no sound, no
// top panel, shots never run out) and passes touches to the board.
class BoardOnlyScreen : public engine::Layer, public BoardHost {
public:
    static constexpr int kTag = 39;

    static BoardOnlyScreen* create(int level, PastimeScene* scene, b2World* world);
    bool init(int level, PastimeScene* scene, b2World* world);
    MapLayer* getBoard() const { return m_Board; }

    void update(float dt) override;

    void sureRemoveBubble(Papaw*) override {}
    void showRemoveBubble(Papaw*) override {}
    void addScore(int, const engine::Vec2&, Papaw*) override {}
    void addBigScore(int, const engine::Vec2&) override {}
    void musicBubbleRemove() override {}
    void musicLightBubbleSpark() override {}
    void musicRockRemove() override {}
    void musicBlackHoleBlast() override {}
    void musicBombExplode() override {}
    void musicFlameBubble() override {}
    void musicGemBreak() override {}
    void musicBubbleHitWall() override {}
    void musicCollodeBucket() override {}
    void musicBubbleDownToBucket() override {}
    void musicSwitchBubble() override {}
    void musicCollideMao(Obstacle*) override {}
    void musicMaoRemove() override {}
    void musicShotNotRemove() override {}
    void musicShotLaveBubble() override {}
    void musicBubbleDropInBlackHole() override {}
    void musicComplete() override {}
    void musicFireEndBubbleSpark() override {}
    void gameComb(int) override {}
    void popStarNumber() override {}
    void gameOver() override {}
    engine::Size getUpPannelSize() override { return engine::Size(); }
    // Shots never run out: the count only says how many were fired.
    void reduceBubble(int count) override { m_ShotsFired += count; }
    int getLaveBubbleNum() override { return kShotsLeft; }
    bool isGameWin() override { return false; }
    bool isStillPlaying() override { return true; }
    int getShotsFired() const { return m_ShotsFired; }

    // Touches reach the board as the game screen passes them on.
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    bool init() override { return false; }
    static constexpr int kShotsLeft = 99;
    MapLayer* m_Board = nullptr;
    int m_ShotsFired = 0;
};
