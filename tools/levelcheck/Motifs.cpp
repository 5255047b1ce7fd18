/*
 * Turns a level's bubbles into a sparse grid and runs a table of yes/no pattern tests over it.
 * motifsOf fills one Board and then asks each entry of kMotifs in table order; motifNames reads
 * the same table, so both give the same names in the same order. The tests only read the board, so
 * none depends on another having run. Patterns made of consecutive rows go through longestRun,
 * while the others start from cells of one kind and look around them.
 */
#include "Motifs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "board/GridRules.h"

namespace levelcheck {

namespace {

// What a motif looks at: each cell's key, category and overlay.
struct Board {
    struct Cell {
        std::string key;
        BubbleCategory category = BubbleCategory::Plain;
        bool clouded = false;
    };
    // Keyed by row, then column; a position without an entry is empty.
    std::map<std::pair<int, int>, Cell> cells;
    int rows = 0;

    // Null for an empty position and for one off the grid alike, so the tests may probe past an
    // edge without checking bounds first.
    const Cell* at(int row, int column) const {
        auto found = cells.find({row, column});
        return found == cells.end() ? nullptr : &found->second;
    }
    std::vector<std::pair<int, int>> of(BubbleCategory category) const {
        std::vector<std::pair<int, int>> out;
        for (const auto& [cell, c] : cells)
            if (c.category == category) out.push_back(cell);
        return out;
    }
    int inRow(int row) const {
        int n = 0;
        for (int c = 0; c < kGridColumns; ++c) n += at(row, c) != nullptr;
        return n;
    }
};

// Across position of a cell: odd rows sit half a cell to the right.
double across(int row, int column) { return column + (row % 2 ? 0.5 : 0.0); }
// The two column sums differ because odd rows have ten places and even rows eleven: column 2
// mirrors to 7 on row 3, but to 8 on row 4.
int mirrorColumn(int row, int column) { return (row % 2 ? 9 : 10) - column; }

// The longest run of rows in which `holds` is true.
int longestRun(const Board& board, const std::function<bool(int)>& holds) {
    int best = 0;
    int run = 0;
    for (int r = 0; r < board.rows; ++r) {
        // A row that fails sets the count back to zero, so only unbroken stretches are measured.
        run = holds(r) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

bool cagedCats(const Board& board) {
    for (const auto& [cell, c] : board.cells) {
        if (c.key != "cat") continue;
        int rocks = 0;
        for (const RowCol& n : aroundCells(cell.first, cell.second)) {
            const Board::Cell* q = board.at(n.row, n.column);
            rocks += q && q->category == BubbleCategory::Rock;
        }
        if (rocks >= 3) return true;
    }
    return false;
}

// Counts only the "gem#" cells that motifsOf marks, so a gem covering several cells counts once.
// The gems need not touch; sharing the row is enough.
bool gemWall(const Board& board) {
    std::map<int, int> perRow;
    for (const auto& [cell, c] : board.cells)
        if (c.category == BubbleCategory::Gem && c.key == "gem#") ++perRow[cell.first];
    for (const auto& [row, n] : perRow)
        if (n >= 3) return true;
    return false;
}

// The set folds several lightning bubbles on one row into one rung, and columns play no part. Rows
// 2, 4, 6, 8 and 10 give five rungs counted from row 2.
bool lightningLadder(const Board& board) {
    std::set<int> rows;
    for (const auto& cell : board.of(BubbleCategory::Lightning)) rows.insert(cell.first);
    for (int r : rows) {
        int rungs = 1;
        while (rows.count(r + 2 * rungs)) ++rungs;
        if (rungs >= 5) return true;
    }
    return false;
}

bool blackHoleGate(const Board& board) {
    for (const auto& hole : board.of(BubbleCategory::BlackHole)) {
        const int row = hole.first;
        const Board::Cell* other = board.at(row, hole.second + 2);
        if (!other || other->category != BubbleCategory::BlackHole || row < 4) continue;
        // The gap between them runs up as an empty channel for at least four rows.
        const double gap = across(row, hole.second + 1);
        // With holes on row 6 at columns 4 and 6 the gap is 5.0. The holes lie 1.0 away and do not
        // block it; on row 5, columns 4 and 5 lie 0.5 away and must both be empty. The scan covers
        // the holes' own row and the four above it.
        bool open = true;
        for (int r = row; r >= row - 4 && open; --r)
            for (int c = 0; c < kGridColumns && open; ++c)
                if (board.at(r, c) && std::fabs(across(r, c) - gap) < 0.6) open = false;
        if (open) return true;
    }
    return false;
}

bool cloudField(const Board& board) {
    return longestRun(board, [&](int r) {
               int clouded = 0;
               for (int c = 0; c < kGridColumns; ++c) {
                   const Board::Cell* q = board.at(r, c);
                   clouded += q && q->clouded;
               }
               return clouded >= 6;
           }) >= 3;
}

bool airShaft(const Board& board) {
    // Each air cell starts a shaft downwards as long as an air cell stands within a cell across
    // on the next row.
    for (const auto& start : board.of(BubbleCategory::Air)) {
        int row = start.first;
        double x = across(start.first, start.second);
        int length = 1;
        for (bool found = true; found && length < 4;) {
            found = false;
            for (int c = 0; c < kGridColumns && !found; ++c) {
                const Board::Cell* q = board.at(row + 1, c);
                if (q && q->category == BubbleCategory::Air && std::fabs(across(row + 1, c) - x) <= 1.0) {
                    // The row moves on before x is taken, since the new row's parity decides the
                    // half-cell shift. The next step is then measured from this cell, not from the
                    // start of the shaft.
                    ++row;
                    x = across(row, c);
                    ++length;
                    found = true;
                }
            }
        }
        if (length >= 4) return true;
    }
    return false;
}

bool narrowTower(const Board& board) {
    return longestRun(board, [&](int r) {
               const int n = board.inRow(r);
               // An empty row breaks the tower just as a crowded one does.
               return n >= 1 && n <= 2;
           }) >= 12;
}

bool twinColumns(const Board& board) {
    return longestRun(board, [&](int r) {
               const int columns = r % 2 ? 10 : 11;
               int runs = 0;
               bool inRun = false;
               for (int c = 0; c < columns; ++c) {
                   const Board::Cell* q = board.at(r, c);
                   const Board::Cell* m = board.at(r, mirrorColumn(r, c));
                   // Rejects the row if only one of the two places is filled; past that test q and
                   // m are both null or both set, so m's key can be read.
                   if (!q != !m || (q && q->key != m->key)) return false;
                   // A run begins at a filled cell after a gap or the edge: columns 1, 2, 8 and 9
                   // make two runs, columns 4 to 6 only one.
                   if (q && !inRun) ++runs;
                   inRun = q != nullptr;
               }
               return runs == 2;
           }) >= 12;
}

struct Motif {
    const char* name;
    bool (*shows)(const Board&);
};

// The order here is the order in which names are reported.
const Motif kMotifs[] = {
    {"caged cats", cagedCats},         {"gem wall", gemWall},       {"lightning ladder", lightningLadder},
    {"black-hole gate", blackHoleGate}, {"cloud field", cloudField}, {"air shaft", airShaft},
    {"narrow tower", narrowTower},     {"twin columns", twinColumns},
};

}  // namespace

const std::vector<std::string>& motifNames() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Motif& motif : kMotifs) out.push_back(motif.name);
        return out;
    }();
    return names;
}

std::vector<std::string> motifsOf(const GuankaData& data, const ContentTables& tables) {
    Board board;
    for (const LEVELDATA& bubble : data.bubbles) {
        if (!IsValidPos(bubble.x, bubble.y)) continue;
        // A key missing from the tables still fills its cell as Plain, so it counts for the tower
        // and column tests.
        const BUBBLE_DATA* kind = tables.findKind(bubble.key);
        Board::Cell cell;
        cell.key = bubble.key;
        cell.category = kind ? kind->category : BubbleCategory::Plain;
        // A gem's covered cells share its key; the gem itself is told apart.
        if (cell.category == BubbleCategory::Gem && bubble.I == 0) cell.key = "gem#";
        cell.clouded = bubble.F != "N";
        // If two bubbles share a position, the later one replaces the earlier.
        board.cells[{bubble.x, bubble.y}] = cell;
        board.rows = std::max(board.rows, bubble.x + 1);
    }
    std::vector<std::string> found;
    for (const Motif& motif : kMotifs)
        if (motif.shows(board)) found.push_back(motif.name);
    return found;
}

}  // namespace levelcheck
