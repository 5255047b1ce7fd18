#pragma once

#include <array>

#include "board/BubbleGrid.h"
#include "engine/scene/MoveMark.h"

// Per grid row, whether anything the scrolling reads changed since it last looked, so that
// it looks again at those rows only instead of walking the whole field every frame. Two
// marks a row: pictures (a bubble's picture was set, moved or replaced, or a bubble came or
// went) and states (a bubble's sleep, show or body changed, or a bubble came or went). Every
// mark starts raised; rows off the grid are ignored.
class BubbleRows {
public:
    BubbleRows();
    ~BubbleRows();
    BubbleRows(const BubbleRows&) = delete;
    BubbleRows& operator=(const BubbleRows&) = delete;

    // The mark a row's pictures carry (Node::setMoveMark): moving one raises it.
    engine::MoveMark* pictureMark(int row) const;
    void markPictures(int row);
    void markStates(int row);
    // A bubble came into the row or left it.
    void markRow(int row);
    // True when the row's pictures were marked since the last take; lowers the mark.
    bool takePictures(int row) { return onGrid(row) && m_pictures[row]->take(); }
    bool statesMarked(int row) const { return onGrid(row) && m_states[row]; }
    void lowerStates(int row);

private:
    static bool onGrid(int row) { return row >= 0 && row < kGridRows; }

    std::array<engine::MoveMark*, kGridRows> m_pictures{};
    std::array<bool, kGridRows> m_states{};
};
