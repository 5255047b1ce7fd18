#pragma once

#include <box2d/box2d.h>

#include "board/BoardHost.h"
#include "engine/scene/Layer.h"

class MapLayer;
class PastimeScene;

// A stand-in for the game screen until it exists: it holds the board of a level (tag 39),
// steps it every frame and answers the board's calls with nothing (no score, no sound, no
// top panel, shots never run out).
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
    engine::Size getUpPannelSize() override { return engine::Size(); }
    void reduceBubble(int) override {}
    int getLaveBubbleNum() override { return 1; }
    bool isGameWin() override { return false; }

private:
    bool init() override { return false; }
    MapLayer* m_Board = nullptr;
};
