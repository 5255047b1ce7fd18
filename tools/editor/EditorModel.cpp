/*
 * Applies edits to a level by copying it, changing the copy and passing it to commit(), which
 * either refuses it or makes it the current level. commit() compares the checker's faults before
 * and after, so only faults the edit adds can refuse it. The lookups read the current level while
 * the put and remove helpers write to the copy, so a half-made edit can still ask what stood in a
 * cell. Undo and redo move whole levels between two stacks, and load() empties both.
 */
#include "EditorModel.h"

#include <algorithm>
#include <regex>
#include <set>
#include <tuple>

#include "LevelRules.h"
#include "LevelWriter.h"
#include "board/MapLayer.h"
#include "data/HCSVFile.h"

namespace editor {

namespace {

// Each undo step is a whole level, so this bounds the memory; commit() drops the oldest step
// beyond it.
constexpr size_t kHistory = 500;

// Faults an edit of that scope can bring about. An empty board is where every new level
// starts, so it never refuses an edit.
bool inScope(const levelcheck::Fault& fault, bool board) {
    using levelcheck::Rule;
    if (fault.what == "the board has no bubbles") return false;
    switch (fault.rule) {
        case Rule::Cell:
        case Rule::DuplicateCell:
        case Rule::Board:
        case Rule::Gem:
            return board;
        case Rule::Goal:
        case Rule::Chance:
        case Rule::Shots:
        case Rule::Stars:
            return !board;
        // Counts for both scopes, since a brush as well as a goal or chance can name a key.
        case Rule::UnknownKey:
            return true;
        // Faults under other rules are reported by check() but never refuse an edit.
        default:
            return false;
    }
}

// A fault's words without record numbers, which shift whenever a record is added before.
std::string withoutIndices(const std::string& what) {
    // Turns "tile[7]" into "tile[]", so the same fault compares equal after its record has moved.
    // The pattern is static because building a regex on every call is costly.
    static const std::regex index(R"((bubble|tile|ObjChance)\[[0-9]+\])");
    return std::regex_replace(what, index, "$1[]");
}

}  // namespace

EditorModel::EditorModel(levelcheck::ContentTables tables) : m_Tables(std::move(tables)) { reset(); }

void EditorModel::load(const GuankaData& level) {
    m_Level = level;
    m_Undo.clear();
    m_Redo.clear();
    m_Dirty = false;
}

void EditorModel::reset() {
    GuankaData fresh;
    for (const BUBBLE_DATA& kind : m_Tables.bubbleKinds) {
        // Takes the first three plain kinds in table order; a table with fewer gives fewer
        // chances.
        if (kind.category != BubbleCategory::Plain || fresh.objChances.size() == 3) continue;
        ObjChance chance;
        chance.Key = kind.key;
        chance.P = 33;
        fresh.objChances.push_back(chance);
    }
    fresh.levelType = 1;
    fresh.goalKey = "cat";
    fresh.goalNumber = 0;
    fresh.ballNumber = 30;
    fresh.star1 = 1000;
    fresh.star2 = 2000;
    fresh.star3 = 3000;
    // Going through load() also clears the history and the dirty flag.
    load(fresh);
}

// In these records x is the row and y the column. The pointer leads into the current level's
// vector, so it must not be kept across an edit, undo or load.
const LEVELDATA* EditorModel::bubbleAt(int row, int column) const {
    for (const LEVELDATA& b : m_Level.bubbles)
        if (b.x == row && b.y == column) return &b;
    return nullptr;
}

const DOWNDATA* EditorModel::tileAt(int row, int column) const {
    for (const DOWNDATA& t : m_Level.tiles)
        if (t.x == row && t.y == column) return &t;
    return nullptr;
}

// A key missing from the tables counts as no gem.
bool EditorModel::isGemKind(const std::string& key) const {
    const BUBBLE_DATA* kind = m_Tables.findKind(key);
    return kind && kind->bodyKind == "1";
}

std::vector<Brush> EditorModel::palette() const {
    std::vector<Brush> out;
    // The colour given to bubble brushes is that of the first plain kind with a positive colour
    // number, or 1 if there is none. Only gems make use of it when placed.
    int firstColour = 1;
    for (const BUBBLE_DATA& kind : m_Tables.bubbleKinds) {
        if (kind.category == BubbleCategory::Plain && HCSVFile::toInt(kind.color) > 0) {
            firstColour = HCSVFile::toInt(kind.color);
            break;
        }
    }
    for (const BUBBLE_DATA& kind : m_Tables.bubbleKinds) out.push_back({Layer::Bubble, kind.key, firstColour});
    for (const Up_Ddata& row : m_Tables.overlays) out.push_back({Layer::Overlay, row.key, 0});
    for (const Down_Ddata& row : m_Tables.tiles) out.push_back({Layer::Tile, row.key, 0});
    return out;
}

// Removes every record on the cell, so duplicates in a loaded level go as well.
void EditorModel::removeBubble(GuankaData& level, int row, int column) {
    auto& b = level.bubbles;
    b.erase(std::remove_if(b.begin(), b.end(), [&](const LEVELDATA& d) { return d.x == row && d.y == column; }),
            b.end());
}

// Orders by row, then column. The sort is stable, so records sharing a cell keep their relative
// order.
void EditorModel::sortCells(GuankaData& level) {
    auto byCell = [](const auto& a, const auto& b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); };
    std::stable_sort(level.bubbles.begin(), level.bubbles.end(), byCell);
    std::stable_sort(level.tiles.begin(), level.tiles.end(), byCell);
}

void EditorModel::putBubble(GuankaData& level, int row, int column, const std::string& key) const {
    // Looks in the current level, not in `level`: place() may already have removed the old bubble
    // from the copy, and its overlay would be lost.
    const LEVELDATA* old = bubbleAt(row, column);
    LEVELDATA b;
    b.key = key;
    b.x = row;
    b.y = column;
    // "N" stands for no overlay, as in erase().
    b.F = old ? old->F : "N";
    removeBubble(level, row, column);
    level.bubbles.push_back(b);
}

void EditorModel::putGem(GuankaData& level, int row, int column, const std::string& key, int colour) const {
    std::vector<RowCol> ring;
    GetAround(row, column, ring);
    removeBubble(level, row, column);
    LEVELDATA gem;
    gem.key = key;
    gem.x = row;
    gem.y = column;
    gem.C = colour;
    level.bubbles.push_back(gem);
    for (const RowCol& cell : ring) {
        removeBubble(level, cell.row, cell.column);
        LEVELDATA covered = gem;
        covered.x = cell.row;
        covered.y = cell.column;
        covered.I = 1;
        level.bubbles.push_back(covered);
    }
}

EditResult EditorModel::place(int row, int column, const Brush& brush) {
    if (!inGrid(row, column))
        return {false, levelcheck::ruleName(levelcheck::Rule::Cell), "the cell is outside the grid"};
    GuankaData next = m_Level;
    if (brush.layer == Layer::Tile) {
        // Old tiles on the cell are removed first, so that painting replaces and never stacks.
        auto& t = next.tiles;
        t.erase(std::remove_if(t.begin(), t.end(), [&](const DOWNDATA& d) { return d.x == row && d.y == column; }),
                t.end());
        DOWNDATA tile;
        tile.key = brush.key;
        tile.x = row;
        tile.y = column;
        t.push_back(tile);
    } else if (brush.layer == Layer::Overlay) {
        auto it = std::find_if(next.bubbles.begin(), next.bubbles.end(),
                               [&](const LEVELDATA& d) { return d.x == row && d.y == column; });
        if (it == next.bubbles.end())
            return {false, levelcheck::ruleName(levelcheck::Rule::Board), "an overlay needs a bubble under it"};
        it->F = brush.key;
    } else {
        // Painting over any part of a gem clears all of it first; otherwise its other cells would
        // stay behind as pieces of a gem that is gone.
        if (const LEVELDATA* old = bubbleAt(row, column); old && isGemKind(old->key))
            for (const RowCol& c : bubbleCells(row, column)) removeBubble(next, c.row, c.column);
        if (isGemKind(brush.key)) {
            putGem(next, row, column, brush.key, brush.colour);
        } else {
            putBubble(next, row, column, brush.key);
        }
    }
    sortCells(next);
    return commit(std::move(next), Scope::Board);
}

// Works on the current level. For a covered cell it first finds the owner among the neighbours,
// then collects the covered cells around that owner; for a plain bubble or an empty cell it
// returns just the cell itself.
std::vector<RowCol> EditorModel::bubbleCells(int row, int column) const {
    const LEVELDATA* here = bubbleAt(row, column);
    if (!here || !isGemKind(here->key)) return {{row, column}};
    // A covered cell belongs to the gem beside it with the same key and colour.
    RowCol owner{row, column};
    if (here->I != 0) {
        std::vector<RowCol> around;
        GetAround(row, column, around);
        for (const RowCol& c : around) {
            const LEVELDATA* b = bubbleAt(c.row, c.column);
            // If several neighbours match, the last one found is taken as the owner.
            if (b && b->key == here->key && b->I == 0 && b->C == here->C) owner = c;
        }
    }
    std::vector<RowCol> cells;
    GetAround(owner.row, owner.column, cells);
    std::vector<RowCol> out{owner};
    for (const RowCol& c : cells) {
        const LEVELDATA* b = bubbleAt(c.row, c.column);
        if (b && b->key == here->key && b->I != 0) out.push_back(c);
    }
    // A covered cell without an owner stands alone, so erasing it leaves similar cells around it
    // in place.
    if (here->I != 0 && owner == RowCol{row, column}) return {{row, column}};
    return out;
}

EditResult EditorModel::erase(int row, int column, Layer layer) {
    if (!inGrid(row, column))
        return {false, levelcheck::ruleName(levelcheck::Rule::Cell), "the cell is outside the grid"};
    GuankaData next = m_Level;
    auto tileHere = [&](const DOWNDATA& d) { return d.x == row && d.y == column; };
    if (layer == Layer::Tile) {
        next.tiles.erase(std::remove_if(next.tiles.begin(), next.tiles.end(), tileHere), next.tiles.end());
    } else if (layer == Layer::Overlay) {
        for (LEVELDATA& b : next.bubbles)
            if (b.x == row && b.y == column) b.F = "N";
    } else {
        // Clearing an empty cell counts as done and adds no undo step.
        if (!bubbleAt(row, column)) return {true, "", ""};
        const std::vector<RowCol> cells = bubbleCells(row, column);
        for (const RowCol& c : cells) {
            removeBubble(next, c.row, c.column);
            next.tiles.erase(std::remove_if(next.tiles.begin(), next.tiles.end(),
                                            [&](const DOWNDATA& d) { return d.x == c.row && d.y == c.column; }),
                             next.tiles.end());
        }
    }
    return commit(std::move(next), Scope::Board);
}

EditResult EditorModel::fillRow(int row, const Brush& brush) {
    if (row < 0 || row >= kRows)
        return {false, levelcheck::ruleName(levelcheck::Rule::Cell), "the row is outside the grid"};
    // Each gem would overwrite the neighbours placed just before it, so a row of them is refused
    // at the start.
    if (brush.layer == Layer::Bubble && isGemKind(brush.key))
        return {false, levelcheck::ruleName(levelcheck::Rule::Gem), "gems keep the cells around them: place them one by one"};
    // One undo step for the whole row.
    const GuankaData before = m_Level;
    const auto undo = m_Undo;
    // Cells the brush does not suit are passed over, not refused: overlays need a bubble, gems
    // stay whole, and tiles go only under bubbles that have none yet.
    for (int c = 0; c < columns(row); ++c) {
        if (brush.layer == Layer::Overlay && !bubbleAt(row, c)) continue;
        if (brush.layer == Layer::Bubble && bubbleAt(row, c) && isGemKind(bubbleAt(row, c)->key)) continue;
        GuankaData next = m_Level;
        if (brush.layer == Layer::Tile) {
            if (!bubbleAt(row, c) || tileAt(row, c)) continue;
            DOWNDATA t;
            t.key = brush.key;
            t.x = row;
            t.y = c;
            next.tiles.push_back(t);
        } else if (brush.layer == Layer::Overlay) {
            for (LEVELDATA& b : next.bubbles)
                if (b.x == row && b.y == c) b.F = brush.key;
        } else {
            putBubble(next, row, c, brush.key);
        }
        sortCells(next);
        // The current level takes each cell's change at once, so the lookups and putBubble() work
        // on the row as filled so far. Nothing is checked until the commit below.
        m_Level = std::move(next);
    }
    GuankaData filled = m_Level;
    // The old level must be back before commit(), which compares against it and saves it for undo.
    // Left filled, the two would be equal and the edit would pass for no change. A refusal now
    // also leaves the whole row untouched.
    m_Level = before;
    m_Undo = undo;
    return commit(std::move(filled), Scope::Board);
}

EditResult EditorModel::mirror() {
    GuankaData next = m_Level;
    // The width depends on the row: column 2 goes to 8 in an even row of 11 cells, but to 7 in an
    // odd row of 10.
    for (LEVELDATA& b : next.bubbles) b.y = columns(b.x) - 1 - b.y;
    for (DOWNDATA& t : next.tiles) t.y = columns(t.x) - 1 - t.y;
    for (UPATA& s : next.subs) s.y = columns(s.x) - 1 - s.y;
    sortCells(next);
    return commit(std::move(next), Scope::Board);
}

// Like the setters below, this commits with the Fields scope, so faults of the board cannot refuse
// it.
EditResult EditorModel::setChances(const std::vector<ObjChance>& chances) {
    GuankaData next = m_Level;
    next.objChances = chances;
    return commit(std::move(next), Scope::Fields);
}

EditResult EditorModel::setShots(int shots) {
    GuankaData next = m_Level;
    next.ballNumber = shots;
    return commit(std::move(next), Scope::Fields);
}

// The three parts change together, so the checker never sees a new goal key paired with the old
// target.
EditResult EditorModel::setGoal(int type, const std::string& key, int target) {
    GuankaData next = m_Level;
    next.levelType = type;
    next.goalKey = key;
    next.goalNumber = target;
    return commit(std::move(next), Scope::Fields);
}

// Set as a group, because moving 1000 / 2000 / 3000 to 4000 / 5000 / 6000 one at a time would pass
// through 4000 / 2000 / 3000.
EditResult EditorModel::setStars(int star1, int star2, int star3) {
    GuankaData next = m_Level;
    next.star1 = star1;
    next.star2 = star2;
    next.star3 = star3;
    return commit(std::move(next), Scope::Fields);
}

EditResult EditorModel::commit(GuankaData next, Scope scope) {
    // An edit that changes nothing (a cell painted with its own kind) is no undo step.
    if (writeLevel(next) == writeLevel(m_Level)) return {true, "", ""};
    const bool board = scope == Scope::Board;
    // Remembers the faults already present, by rule and words, so a level loaded with faults can
    // still be edited and repaired step by step.
    std::set<std::pair<int, std::string>> before;
    for (const levelcheck::Fault& f : check().faults)
        before.insert({static_cast<int>(f.rule), withoutIndices(f.what)});
    const levelcheck::LevelReport after = levelcheck::checkLevelData(0, next, m_Tables);
    for (const levelcheck::Fault& f : after.faults) {
        if (!inScope(f, board) || before.count({static_cast<int>(f.rule), withoutIndices(f.what)})) continue;
        return {false, levelcheck::ruleName(f.rule), f.what};
    }
    // Within a stroke only the first accepted edit saves a state, so a drag over ten cells undoes
    // at once. Outside a stroke m_StrokeSaved stays false and every edit saves.
    if (!m_InStroke || !m_StrokeSaved) {
        // Moves the current level away, so nothing may read it from here until `next` is assigned
        // below; all checks have to come earlier.
        m_Undo.push_back(std::move(m_Level));
        if (m_Undo.size() > kHistory) m_Undo.erase(m_Undo.begin());
        m_StrokeSaved = m_InStroke;
    }
    // The undone states followed from the level before this edit and no longer apply.
    m_Redo.clear();
    m_Level = std::move(next);
    m_Dirty = true;
    return {true, "", ""};
}

// Restores the state without asking the checker, as it was the current level before. The dirty
// flag is set even when this returns to the saved state.
bool EditorModel::undo() {
    if (m_Undo.empty()) return false;
    m_Redo.push_back(std::move(m_Level));
    m_Level = std::move(m_Undo.back());
    m_Undo.pop_back();
    m_Dirty = true;
    return true;
}

// The reverse of undo(). It needs no limit on the history, since it only gives back states that
// undo() took from there, and commit() clears them on a new edit.
bool EditorModel::redo() {
    if (m_Redo.empty()) return false;
    m_Undo.push_back(std::move(m_Level));
    m_Level = std::move(m_Redo.back());
    m_Redo.pop_back();
    m_Dirty = true;
    return true;
}

levelcheck::LevelReport EditorModel::check() const { return levelcheck::checkLevelData(0, m_Level, m_Tables); }

}  // namespace editor
