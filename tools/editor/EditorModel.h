#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ContentTables.h"
#include "board/RowCol.h"
#include "LevelReport.h"
#include "data/GuankaData.h"

namespace editor {

// What a paint stroke puts down: a bubble kind, an overlay on a bubble, or a tile under it.
enum class Layer { Bubble, Overlay, Tile };

struct Brush {
    Layer layer = Layer::Bubble;
    std::string key = "red";
    int colour = 1;  // a gem's colour number ("C")
};

// The answer to an edit: done, or refused with the level checker's rule and its words.
struct EditResult {
    bool done = false;
    std::string rule;  // levelcheck::ruleName of the rule the edit would break
    std::string what;

    explicit operator bool() const { return done; }
};

// A level being edited, without any drawing: the level store's records plus an undo
// history. Every edit is checked by the level checker's rules; one that adds a fault of
// the kind it can cause (a cell off the grid, a gem whose covered cells leave it, a bubble
// that hangs from nothing, a goal above the items on the board) is refused and changes
// nothing.
class EditorModel {
public:
    static constexpr int kRows = 200;
    static int columns(int row) { return 11 - (row & 1); }
    static bool inGrid(int row, int column) {
        return row >= 0 && row < kRows && column >= 0 && column < columns(row);
    }

    explicit EditorModel(levelcheck::ContentTables tables);

    // Starts editing `level` afresh (the history is cleared); records are kept in their
    // order, so saving an unchanged level gives back its file.
    void load(const GuankaData& level);
    // A new level: nothing on the board, the first three plain kinds, 30 shots.
    void reset();
    const GuankaData& level() const { return m_Level; }
    const levelcheck::ContentTables& tables() const { return m_Tables; }

    const LEVELDATA* bubbleAt(int row, int column) const;
    const DOWNDATA* tileAt(int row, int column) const;

    EditResult place(int row, int column, const Brush& brush);
    // Clears the layer at the cell; erasing any part of a gem clears the whole gem, and a
    // bubble takes its tile with it.
    EditResult erase(int row, int column, Layer layer);
    EditResult fillRow(int row, const Brush& brush);
    EditResult mirror();

    EditResult setChances(const std::vector<ObjChance>& chances);
    EditResult setShots(int shots);
    EditResult setGoal(int type, const std::string& key, int target);
    EditResult setStars(int star1, int star2, int star3);

    // The edits between the two calls (a drag over the grid) undo as one step.
    void beginStroke() { m_InStroke = true; m_StrokeSaved = false; }
    void endStroke() { m_InStroke = false; }

    bool canUndo() const { return !m_Undo.empty(); }
    bool canRedo() const { return !m_Redo.empty(); }
    bool undo();
    bool redo();
    // Edits since the last load or markSaved().
    bool dirty() const { return m_Dirty; }
    void markSaved() { m_Dirty = false; }

    // The checker's whole verdict on the level as it stands.
    levelcheck::LevelReport check() const;
    // The kinds a palette offers, in table order.
    std::vector<Brush> palette() const;
    bool isGemKind(const std::string& key) const;

private:
    enum class Scope { Board, Fields };
    EditResult commit(GuankaData next, Scope scope);
    // Replaces the cell's bubble with one of `key`, keeping the overlay of the bubble shown there.
    void putBubble(GuankaData& level, int row, int column, const std::string& key) const;
    void putGem(GuankaData& level, int row, int column, const std::string& key, int colour) const;
    // The cell, or every cell of the gem that the cell is part of.
    std::vector<RowCol> bubbleCells(int row, int column) const;
    static void removeBubble(GuankaData& level, int row, int column);
    static void sortCells(GuankaData& level);

    levelcheck::ContentTables m_Tables;
    GuankaData m_Level;
    std::vector<GuankaData> m_Undo;
    std::vector<GuankaData> m_Redo;
    bool m_Dirty = false;
    // A stroke keeps only the state before its first edit in the history.
    bool m_InStroke = false;
    bool m_StrokeSaved = false;
};

}  // namespace editor
