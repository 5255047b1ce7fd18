/*
 * Creates, raises and lowers the per-row marks; picture marks are reference-counted objects, state
 * marks plain flags.
 */
#include "board/BubbleRows.h"

BubbleRows::BubbleRows() {
    // The board owns one reference to each mark and gives it back with release(), never delete,
    // since pictures may still hold it.
    for (engine::MoveMark*& mark : m_pictures) mark = new engine::MoveMark();
    m_states.fill(true);
}

BubbleRows::~BubbleRows() {
    // Pictures that outlive the board keep their own reference to the mark.
    for (engine::MoveMark* mark : m_pictures) mark->release();
}

engine::MoveMark* BubbleRows::pictureMark(int row) const { return onGrid(row) ? m_pictures[row] : nullptr; }

void BubbleRows::markPictures(int row) {
    if (onGrid(row)) m_pictures[row]->raise();
}

void BubbleRows::markStates(int row) {
    if (onGrid(row)) m_states[row] = true;
}

void BubbleRows::markRow(int row) {
    markPictures(row);
    markStates(row);
}

void BubbleRows::lowerStates(int row) {
    if (onGrid(row)) m_states[row] = false;
}
