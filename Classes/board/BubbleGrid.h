#pragma once

#include <cassert>
#include <cstddef>
#include <list>
#include <unordered_map>

#include "board/RowCol.h"

// The grid's size: 200 rows, 11 cells on even rows and 10 on odd ones.
inline constexpr int kGridRows = 200;
inline constexpr int kGridColumns = 11;

// True when the cell is on the grid.
constexpr bool IsValidPos(int row, int column) {
    return row >= 0 && row < kGridRows && column >= 0 && column < kGridColumns - (row & 1);
}
constexpr int cellsInGridRow(int row) { return kGridColumns - (row & 1); }

// One log line for a broken grid/list/cell agreement.
void reportBrokenGrid(const char* what);
// The same line, then the end of a debug build.
void brokenGridInDebug(const char* what);

// The board's hanging bubbles: the cells and the list in the order the bubbles were hung.
// It is the only writer of either, and of a hung bubble's row and column, so the three
// always agree: a cell names a bubble exactly when the bubble is listed with that cell.
// T needs setRowColIndex(int, int), getRowIndex() and getColumnIndex(); the grid never
// owns, retains or draws a bubble.
template <class T>
class BubbleGridOf {
public:
    using Cells = T* [kGridRows][kGridColumns];
    using List = std::list<T*>;

    BubbleGridOf() = default;
    BubbleGridOf(const BubbleGridOf&) = delete;
    BubbleGridOf& operator=(const BubbleGridOf&) = delete;

    // Null outside the grid and in an empty cell.
    T* at(RowCol cell) const { return IsValidPos(cell.row, cell.column) ? m_cells[cell.row][cell.column] : nullptr; }
    T* at(int row, int column) const { return at(RowCol(row, column)); }

    // Puts a bubble not yet on the grid into an empty cell, at the list's end, and gives it
    // the cell's row and column. False (nothing changes) for a cell off the grid or taken, or
    // a bubble already hung.
    bool hang(T* bubble, RowCol cell) {
        if (!bubble || !IsValidPos(cell.row, cell.column) || m_cells[cell.row][cell.column]) return false;
        if (m_entries.count(bubble)) return false;
        m_cells[cell.row][cell.column] = bubble;
        m_entries.emplace(bubble, Entry{m_list.insert(m_list.end(), bubble), cell});
        bubble->setRowColIndex(cell.row, cell.column);
        checkEntry(bubble);
        return true;
    }

    // Takes a hung bubble off: empties the cell it was hung in (only while that cell still
    // names it) and drops it from the list, in constant time. It keeps its row and column,
    // which removal animations still read. False for a bubble that is not hung.
    bool vacate(const T* bubble) {
        auto found = m_entries.find(bubble);
        if (found == m_entries.end()) return false;
        const RowCol cell = found->second.cell;
        if (m_cells[cell.row][cell.column] == bubble) m_cells[cell.row][cell.column] = nullptr;
        m_list.erase(found->second.where);
        m_entries.erase(found);
#ifndef NDEBUG
        if (m_entries.size() != m_list.size()) brokenGridInDebug("the list and its index differ");
#endif
        return true;
    }

    bool contains(const T* bubble) const { return m_entries.count(bubble) != 0; }
    // The cell a bubble was hung in; (-1, -1) for one that is not hung.
    RowCol cellOf(const T* bubble) const {
        auto found = m_entries.find(bubble);
        return found == m_entries.end() ? RowCol() : found->second.cell;
    }

    const Cells& cells() const { return m_cells; }
    const List& list() const { return m_list; }
    std::size_t size() const { return m_list.size(); }
    bool empty() const { return m_list.empty(); }

    // Forgets every bubble (their rows and columns are left as they are).
    void clear() {
        for (auto& row : m_cells)
            for (T*& cell : row) cell = nullptr;
        m_list.clear();
        m_entries.clear();
    }

    // Every cell, list entry and bubble row/column agrees; one report line per kind of fault.
    bool consistent() const {
        std::size_t filled = 0;
        for (int row = 0; row < kGridRows; ++row) {
            for (int column = 0; column < kGridColumns; ++column) {
                const T* bubble = m_cells[row][column];
                if (!bubble) continue;
                ++filled;
                if (!IsValidPos(row, column)) return fail("a bubble in a cell off the grid");
                if (cellOf(bubble) != RowCol(row, column)) return fail("a cell names a bubble hung elsewhere");
            }
        }
        if (filled != m_list.size() || m_entries.size() != m_list.size()) return fail("cells and list differ");
        for (const T* bubble : m_list) {
            const RowCol cell = cellOf(bubble);
            if (bubble->getRowIndex() != cell.row || bubble->getColumnIndex() != cell.column)
                return fail("a bubble's row and column differ from its cell");
        }
        return true;
    }

private:
    struct Entry {
        typename List::iterator where;
        RowCol cell;
    };

    static bool fail(const char* what) {
        reportBrokenGrid(what);
        return false;
    }

    // Debug builds check each change on the spot; the whole-grid walk is consistent().
    void checkEntry([[maybe_unused]] const T* bubble) const {
#ifndef NDEBUG
        const RowCol cell = cellOf(bubble);
        if (at(cell) != bubble || bubble->getRowIndex() != cell.row || bubble->getColumnIndex() != cell.column)
            brokenGridInDebug("a hung bubble disagrees with its cell");
        if (m_entries.size() != m_list.size()) brokenGridInDebug("the list and its index differ");
#endif
    }

    Cells m_cells = {};
    List m_list;
    std::unordered_map<const T*, Entry> m_entries;
};

class Papaw;
using BubbleGrid = BubbleGridOf<Papaw>;
