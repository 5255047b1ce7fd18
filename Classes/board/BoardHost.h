#pragma once

#include "engine/base/Geometry.h"

class Obstacle;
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
    // chainIndex: the bubble's place in the group it goes with (1, 2, ...; 0 alone).
    virtual void musicBubbleRemove(int chainIndex) = 0;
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
    virtual void musicCollideMao(Obstacle* hairball) = 0;
    virtual void musicMaoRemove() = 0;
    virtual void musicShotNotRemove() = 0;
    virtual void musicShotLaveBubble() = 0;
    virtual void musicBubbleDropInBlackHole() = 0;
    virtual void musicComplete() = 0;
    virtual void musicFireEndBubbleSpark() = 0;

    // Combos, covered tiles and the end of the level
    virtual void gameComb(int comboCount) = 0;
    virtual void popStarNumber() = 0;
    virtual void gameOver() = 0;

    // Level state the launcher and the scrolling read
    virtual engine::Size getUpPannelSize() = 0;
    virtual void reduceBubble(int count) = 0;
    virtual int getLaveBubbleNum() = 0;
    virtual bool isGameWin() = 0;
    // Shots left, the goal not yet met and play going on: the launcher may swap.
    virtual bool isStillPlaying() = 0;
};
