#pragma once

#include "board/MoveLayer.h"

// What the scrolling does in a frame once the opening is over, on a field: the board's own
// (MoveLayer) or the copy a shot's preview flies through (ShotPreview), so both follow one
// rule. A field gives removalPending(), lowestY() (read once until forgetLowestY()),
// showVisibleBubble(), updateBoardOffset(), boardOffset(), panelHeight(), stepAnchor(dy),
// stopMove(), moveUp(), moveDown(), upLimit(), downLimit(), speed(), and the flags
// goingUp(), goingDown(), movingUp(), movingDown() as references.
class ScrollRules {
public:
    // Rows this far above the lowest bubble's row lose their bodies (and sleep).
    static bool rowAsleep(int row, int lowestRow) { return row < lowestRow - MoveLayer::kHiddenRowsAbove; }

    // The rows' bodies, then whether the field starts or stops scrolling.
    template <typename Field>
    static void decide(Field& f) {
        const float up = static_cast<float>(f.upLimit());
        const float down = static_cast<float>(f.downLimit());
        if (f.showVisibleBubble()) f.forgetLowestY();
        if (f.lowestY() < up) {
            f.goingUp() = true;
            f.moveUp();
        }
        if (f.goingUp() && f.lowestY() >= up) {
            f.goingUp() = false;
            f.updateBoardOffset();
            f.stopMove();
            return;
        }
        if (f.lowestY() > down && !f.goingDown()) {
            f.goingDown() = true;
            f.moveDown();
        }
        if (f.goingDown() && f.lowestY() <= down) {
            f.goingDown() = false;
            f.updateBoardOffset();
            f.stopMove();
            return;
        }
        f.updateBoardOffset();
        // Never further down than where the top row shows just below the top panel.
        if (f.goingDown() && f.boardOffset() + f.panelHeight() + 30.0f <= 0.0f) {
            f.goingDown() = false;
            f.updateBoardOffset();
            f.stopMove();
        }
    }

    // The anchor moves a step up, until the lowest bubble reaches the band.
    template <typename Field>
    static void stepUp(Field& f) {
        if (!f.movingUp()) return;
        if (f.lowestY() >= static_cast<float>(f.upLimit())) {
            f.stopMove();
            return;
        }
        f.stepAnchor(f.speed());
    }

    template <typename Field>
    static void stepDown(Field& f) {
        if (!f.movingDown()) return;
        if (f.lowestY() <= static_cast<float>(f.downLimit())) {
            f.stopMove();
            return;
        }
        f.stepAnchor(-f.speed());
    }
};
