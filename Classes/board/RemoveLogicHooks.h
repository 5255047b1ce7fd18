#pragma once

#include <list>

#include "board/RowCol.h"

class Papaw;

// The calls that the board, its bubbles, the launcher and the hairballs make into the rules
// engine (`RemoveLogic`). The board holds the rules through this interface so that tests
// can run a board without them; every caller checks for null.
class RemoveLogicHooks {
public:
    virtual ~RemoveLogicHooks() = default;

    // Per-frame pass over the contact lists, after the scrolling.
    virtual void update(float dt) = 0;
    // Clears rocks and clouds around a plain bubble that goes.
    virtual void checkRoundBall(Papaw* bubble) = 0;
    // Fires a lightning bubble's row; false when the bubble is no lightning bubble.
    virtual bool checkLightningBall(Papaw* bubble) = 0;
    // The cells of the bubbles that no longer hang from the top row.
    virtual std::list<RowCol> checkFallBubble() = 0;
    virtual void FallBubble(const std::list<RowCol>& cells) = 0;
    // Consecutive shots that cleared a group; the hairballs score by it.
    virtual int getComboCount() const { return 0; }
    // The last shot has gone: wait until the board is still, then let the screen decide.
    virtual void checkGameOver() {}
    // The goal is met: drop the field and throw the shots left into the jars.
    virtual void completiong() {}
    // The level-complete sequence has started (the launcher stops pinning its bubbles).
    virtual bool getEndStarted() const { return false; }
};
