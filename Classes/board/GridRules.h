#pragma once

#include <list>
#include <vector>

#include "board/BubbleGrid.h"
#include "board/RowCol.h"

// The valid neighbours of a cell: left, right, above, below, then the two on the other side.
struct AroundCells {
    RowCol cells[6];
    int count = 0;
    const RowCol* begin() const { return cells; }
    const RowCol* end() const { return cells + count; }
};
AroundCells aroundCells(int row, int column);
// Appends the same neighbours.
void GetAround(int row, int column, std::vector<RowCol>& out);

// Cells already taken into a walk over the grid.
class CellSet {
public:
    bool contains(RowCol cell) const { return IsValidPos(cell.row, cell.column) && m_cells[cell.row][cell.column]; }
    void insert(RowCol cell) {
        if (IsValidPos(cell.row, cell.column)) m_cells[cell.row][cell.column] = true;
    }

private:
    bool m_cells[kGridRows][kGridColumns] = {};
};

// The pure match and fall rules: walks over a grid that read the bubbles only through the
// predicates they are given.
namespace GridRules {

// The flood fill from `start` (always the first cell, taken or not) through neighbours whose
// bubble `alike` accepts, breadth first in aroundCells order.
template <class T, class Alike>
std::list<RowCol> sameKindGroup(const BubbleGridOf<T>& grid, RowCol start, Alike alike) {
    std::list<RowCol> group;
    CellSet taken;
    group.push_back(start);
    taken.insert(start);
    for (const RowCol& cell : group) {
        for (const RowCol& next : aroundCells(cell.row, cell.column)) {
            const T* other = grid.at(next);
            if (!other || taken.contains(next) || !alike(*other)) continue;
            group.push_back(next);
            taken.insert(next);
        }
    }
    return group;
}

// The taken cells, row by row, that no chain of bubbles `holds` accepts links to row 0.
// Cells whose bubble does not hold are not links but still fall when cut off; with nothing
// holding in row 0, the holding bubbles alone fall. `holdsAt` is asked about taken cells,
// once each, instead of their bubbles (a caller that keeps the answer per cell need not read
// the bubbles); fallSet asks the bubbles.
template <class T, class HoldsAt>
std::list<RowCol> fallSetByCell(const BubbleGridOf<T>& grid, HoldsAt holdsAt) {
    // Each cell's answer is asked once: a landing on a full field meets every bubble up to
    // six times.
    enum : unsigned char { kUnknown, kHolds, kLets };
    unsigned char answers[kGridRows][kGridColumns] = {};
    auto holding = [&](RowCol cell) {
        unsigned char& answer = answers[cell.row][cell.column];
        if (answer == kUnknown) answer = grid.at(cell) && holdsAt(cell) ? kHolds : kLets;
        return answer == kHolds;
    };
    std::vector<RowCol> anchored;
    anchored.reserve(grid.size() + kGridColumns);
    CellSet inAnchored;
    for (int column = 0; column < cellsInGridRow(0); ++column) {
        if (!holding(RowCol(0, column))) continue;
        anchored.emplace_back(0, column);
        inAnchored.insert(RowCol(0, column));
    }
    std::list<RowCol> falling;
    if (anchored.empty()) {
        for (int row = 0; row < kGridRows; ++row)
            for (int column = 0; column < cellsInGridRow(row); ++column)
                if (holding(RowCol(row, column))) falling.emplace_back(row, column);
        return falling;
    }
    // A breadth-first walk by index: the list grows while it is walked.
    for (size_t i = 0; i < anchored.size(); ++i) {
        const RowCol cell = anchored[i];
        for (const RowCol& next : aroundCells(cell.row, cell.column)) {
            if (inAnchored.contains(next) || !holding(next)) continue;
            anchored.push_back(next);
            inAnchored.insert(next);
        }
    }
    for (int row = 0; row < kGridRows; ++row)
        for (int column = 0; column < cellsInGridRow(row); ++column)
            if (grid.at(row, column) && !inAnchored.contains(RowCol(row, column))) falling.emplace_back(row, column);
    return falling;
}

template <class T, class Holds>
std::list<RowCol> fallSet(const BubbleGridOf<T>& grid, Holds holds) {
    return fallSetByCell(grid, [&](RowCol cell) { return holds(*grid.at(cell)); });
}

}  // namespace GridRules
