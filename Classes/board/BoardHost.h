#pragma once

#include "engine/base/Geometry.h"

class Papaw;

// What the board tells the game screen that holds it. The game screen implements it so
// that the board never includes the screen's header.
class BoardHost {
public:
    virtual ~BoardHost() = default;

    // Removals and scores
    virtual void sureRemoveBubble(Papaw* bubble) = 0;
    virtual void showRemoveBubble(Papaw* bubble) = 0;
    virtual void addScore(int points, const engine::Vec2& at, Papaw* bubble) = 0;
    virtual void addBigScore(int points, const engine::Vec2& at) = 0;

    // Sounds
    virtual void musicBubbleRemove() = 0;
    virtual void musicLightBubbleSpark() = 0;
    virtual void musicRockRemove() = 0;
    virtual void musicBlackHoleBlast() = 0;
    virtual void musicBombExplode() = 0;
    virtual void musicFlameBubble() = 0;
    virtual void musicGemBreak() = 0;
    virtual void musicBubbleHitWall() = 0;
    virtual void musicCollodeBucket() = 0;
    virtual void musicBubbleDownToBucket() = 0;
    virtual void musicSwitchBubble() = 0;

    // Level state the launcher and the scrolling read
    virtual engine::Size getUpPannelSize() = 0;
    virtual void reduceBubble(int count) = 0;
    virtual int getLaveBubbleNum() = 0;
    virtual bool isGameWin() = 0;
};
