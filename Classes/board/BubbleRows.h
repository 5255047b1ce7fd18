#pragma once

#include <array>

#include "board/BubbleGrid.h"
#include "engine/scene/MoveMark.h"

// What the board keeps up to date about its rows and cells as they change, so that the
// frame's walks need not read every bubble of the field. Per row, whether anything the
// scrolling reads changed since it last looked, so that it looks again at those rows only:
// pictures (a bubble's picture was set, moved or replaced, or a bubble came or went) and
// states (a bubble's sleep, show or body changed, or a bubble came or went); every mark starts
// raised. Per cell, whether the bubble hung there is on its way out (the fall rule's "holds").
// Rows and cells off the grid are ignored.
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

    // The hung bubble of the cell waits for its removal or is being removed.
    bool leaving(RowCol cell) const { return IsValidPos(cell.row, cell.column) && m_leaving[cell.row][cell.column]; }
    void setLeaving(RowCol cell, bool leaving) {
        if (IsValidPos(cell.row, cell.column)) m_leaving[cell.row][cell.column] = leaving;
    }

private:
    static bool onGrid(int row) { return row >= 0 && row < kGridRows; }

    std::array<engine::MoveMark*, kGridRows> m_pictures{};
    std::array<bool, kGridRows> m_states{};
    bool m_leaving[kGridRows][kGridColumns] = {};
};
