#pragma once

#include <list>

#include "board/RowCol.h"

class Papaw;

// The calls that the board and its bubbles make into the rules engine. The rules engine
// implements them; until it exists the board holds none and skips the calls.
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
};
