/*
 * Checks one level against the content tables and gathers its faults, counts and goal figures in a
 * LevelReport. checkLevelFile reads the file and hands the text to checkLevelText, which parses it
 * and hands the data to checkLevelData; a caller that already holds parsed data enters at that
 * last step. There a LevelScan first places bubbles and tiles on two grids, and the later checks
 * read those grids and the lists of placed records. A fault does not end the scan, so one level
 * can collect many.
 */
#include "LevelRules.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <set>
#include <vector>

#include "Motifs.h"
#include "board/MapLayer.h"
#include "data/HCSVFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JsonText.h"

namespace levelcheck {

namespace {

// Taken from the game's own board, so checker and game agree on the grid's size.
constexpr int kRows = MapLayer::kRows;
constexpr int kColumns = MapLayer::kColumns;
constexpr BubbleCategory kPlainCategory = BubbleCategory::Plain;
constexpr BubbleCategory kGemCategory = BubbleCategory::Gem;
// The value of a record's "F" that stands for no overlay; it is exempt from the table lookup.
constexpr const char* kNoOverlay = "N";

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The row and column as the editor and the game say them, and the file's own field names.
std::string cellText(int x, int y) {
    return "row " + std::to_string(x) + ", column " + std::to_string(y) + " (x " + std::to_string(x) + ", y " +
           std::to_string(y) + ")";
}

// The index is the record's position in the level's bubble list, which lets an editor find it even
// when two records share a cell.
std::string bubbleText(size_t index, const LEVELDATA& bubble) {
    return "bubble[" + std::to_string(index) + "] " + quoted(bubble.key) + " at " +
           cellText(bubble.x, bubble.y);
}

std::string tileText(size_t index, const DOWNDATA& tile) {
    return "tile[" + std::to_string(index) + "] " + quoted(tile.key) + " at " +
           cellText(tile.x, tile.y);
}

// A template because the bubble, overlay and tile tables have different row types that share a
// `key` field.
template <typename Row>
std::string keyList(const std::vector<Row>& rows) {
    std::string list;
    for (const Row& row : rows) list += (list.empty() ? "" : ", ") + row.key;
    return list.empty() ? "(the table is empty)" : list;
}

// A category without a name in its traits is reported by number, so it still gets an entry of its
// own in the counts.
std::string categoryName(BubbleCategory category) {
    const char* name = traitsOf(category).name;
    return name ? name : "category " + std::to_string(categoryNumber(category));
}

// Meant for a cell that has already failed IsValidPos. The row is judged first, because the column
// range depends on it.
std::string outsideGridReason(int x) {
    if (x < 0 || x >= kRows) return "x (the row) must be 0 to " + std::to_string(kRows - 1);
    // Odd rows are one cell shorter: with 11 columns, row 2 ends at column 10 and row 3 at column
    // 9.
    int last = kColumns - 1 - (x & 1);
    return "row " + std::to_string(x) + " has columns 0 to " + std::to_string(last);
}

// A gem-shaped kind's record with a non-zero "I" has no picture or body: a covered cell.
bool isCoveredCell(const BUBBLE_DATA& kind, const LEVELDATA& bubble) {
    // Both parts are needed: a non-zero "I" on a kind with another body has no such meaning here.
    return kind.bodyKind == "1" && bubble.I != 0;
}

// Kinds that keep their six neighbour cells to themselves.
bool coversNeighbours(const BUBBLE_DATA& kind) {
    // Either the category's traits or an animation count above zero makes a kind a covering one.
    return traitsOf(kind.category).coversNeighbours || kind.animCount > 0;
}

// Everything the rules need about one level, worked out once.
class LevelScan {
  public:
    // Keeps references to its three arguments, so they must outlive the scan. The grids start at
    // -1 because 0 is a valid record index.
    LevelScan(const GuankaData& data, const ContentTables& tables, LevelReport& report)
        : m_data(data),
          m_tables(tables),
          m_report(report),
          m_grid(kRows * kColumns, -1),
          m_tileGrid(kRows * kColumns, -1) {}

    // The two placing steps must come first: the checks after them read the grids, the placed
    // lists and the tile count. The rest sets the order of the faults, and LevelLink::decode shows
    // the player the first one.
    void run() {
        placeBubbles();
        placeTiles();
        countBubbles();
        checkHanging();
        checkLastRow();
        checkTilesCovered();
        checkCoveringKinds();
        checkChances();
        checkGoal();
        checkShotsAndStars();
    }

  private:
    void fault(Rule rule, std::string what, std::string fix) {
        m_report.faults.push_back({rule, std::move(what), std::move(fix)});
    }

    // Row-major index with x as the row: with 11 columns, cell (2, 3) is slot 25. The slot after
    // an odd row's last cell stays unused. Call it for valid positions, since it does no bounds
    // check.
    static int slot(int x, int y) { return x * kColumns + y; }
    // Index of the bubble record standing in the cell, or -1.
    int bubbleAt(int x, int y) const { return IsValidPos(x, y) ? m_grid[slot(x, y)] : -1; }

    // Takes a record index, not a grid slot. The result is null for a key that the table lacks, so
    // callers test it before use.
    const BUBBLE_DATA* kindOf(size_t index) const {
        return m_tables.findKind(m_data.bubbles[index].key);
    }

    // The first record to name a cell keeps it. Records off the grid or on a taken cell are
    // reported and left out of m_placed, so the later checks do not see them.
    void placeBubbles() {
        for (size_t i = 0; i < m_data.bubbles.size(); ++i) {
            const LEVELDATA& bubble = m_data.bubbles[i];
            // Comes before the position test, so a record with both a bad key and a bad cell gets
            // both faults in one pass.
            checkBubbleKeys(i, bubble);
            if (!IsValidPos(bubble.x, bubble.y)) {
                fault(
                    Rule::Cell,
                    bubbleText(i, bubble) + " is outside the grid: " + outsideGridReason(bubble.x),
                    "move it to a cell with x 0-199 and y 0-10 on even rows, 0-9 on odd rows");
                continue;
            }
            // A reference into the grid: the assignment below fills the cell.
            int& held = m_grid[slot(bubble.x, bubble.y)];
            if (held >= 0) {
                fault(Rule::DuplicateCell,
                      bubbleText(i, bubble) + " names the cell that bubble[" +
                          std::to_string(held) + "] holds",
                      "remove one of the two records or move it to a free cell");
                continue;
            }
            held = static_cast<int>(i);
            m_placed.push_back(i);
            // The highest occupied row number plus one, so a lowest bubble on row 7 gives 8 rows,
            // empty rows above it included.
            m_report.rows = std::max(m_report.rows, bubble.x + 1);
        }
    }

    // An unknown key is reported but does not keep the bubble off the board: it still holds up its
    // neighbours and is counted as "unknown".
    void checkBubbleKeys(size_t index, const LEVELDATA& bubble) {
        if (!m_tables.findKind(bubble.key)) {
            fault(Rule::UnknownKey,
                  bubbleText(index, bubble) + " has a key that config_CSV/Papaw.csv does not have",
                  "use one of: " + keyList(m_tables.bubbleKinds));
        }
        if (bubble.F != kNoOverlay && !m_tables.findOverlay(bubble.F)) {
            fault(Rule::UnknownKey,
                  bubbleText(index, bubble) + " has the overlay " + quoted(bubble.F) +
                      " that config_CSV/PapawUp.csv does not have",
                  "set \"F\" to \"N\" (no overlay) or one of: " + keyList(m_tables.overlays));
        }
    }

    // Works like placeBubbles but on a grid of its own, because a tile normally shares its cell
    // with the bubble over it.
    void placeTiles() {
        for (size_t i = 0; i < m_data.tiles.size(); ++i) {
            const DOWNDATA& tile = m_data.tiles[i];
            if (!m_tables.findTile(tile.key)) {
                fault(Rule::UnknownKey,
                      tileText(i, tile) + " has a key that config_CSV/PapawDown.csv does not have",
                      "use one of: " + keyList(m_tables.tiles));
            }
            if (!IsValidPos(tile.x, tile.y)) {
                fault(Rule::Cell,
                      tileText(i, tile) + " is outside the grid: " + outsideGridReason(tile.x),
                      "move it to a cell with x 0-199 and y 0-10 on even rows, 0-9 on odd rows");
                continue;
            }
            int& held = m_tileGrid[slot(tile.x, tile.y)];
            if (held >= 0) {
                fault(Rule::DuplicateCell,
                      tileText(i, tile) + " names the cell that tile[" + std::to_string(held) +
                          "] holds",
                      "remove one of the two tiles or move it to a cell of its own");
                continue;
            }
            held = static_cast<int>(i);
            m_placedTiles.push_back(i);
        }
        // Tiles that were refused a place are not counted. The goal check later uses this number
        // as the items on offer for a tile goal.
        m_report.tiles = static_cast<int>(m_placedTiles.size());
    }

    void countBubbles() {
        m_report.bubbles = static_cast<int>(m_placed.size());
        for (size_t i : m_placed) {
            const LEVELDATA& bubble = m_data.bubbles[i];
            const BUBBLE_DATA* kind = kindOf(i);
            // The null test comes first because the other branches read the kind. A gem with its
            // ring adds one to its category's name and six to "covered".
            std::string name = !kind                          ? "unknown"
                               : isCoveredCell(*kind, bubble) ? "covered"
                                                              : categoryName(kind->category);
            ++m_report.byCategory[name];
            if (bubble.F != kNoOverlay) ++m_report.overlays;
        }
        if (m_placed.empty()) {
            fault(Rule::Board, "the board has no bubbles",
                  "add bubble records, starting on row 0 (x 0)");
        }
    }

    // Only row 0 holds bubbles up: anything not joined to it falls at the first shot.
    void checkHanging() {
        // A flood fill: the bubbles of row 0 are the seeds, and whatever they reach through
        // neighbours hangs. What stays unmarked at the end is loose.
        std::vector<bool> hanging(m_grid.size(), false);
        std::vector<RowCol> todo;
        for (size_t i : m_placed) {
            const LEVELDATA& bubble = m_data.bubbles[i];
            if (bubble.x == 0) {
                hanging[slot(bubble.x, bubble.y)] = true;
                todo.push_back({bubble.x, bubble.y});
            }
        }
        while (!todo.empty()) {
            // Takes the newest cell first; the order has no effect on which cells end up marked.
            RowCol cell = todo.back();
            todo.pop_back();
            std::vector<RowCol> around;
            GetAround(cell.row, cell.column, around);
            for (const RowCol& next : around) {
                // bubbleAt gives -1 for an empty cell and for one outside the grid, and it is
                // asked first so that slot is not used on a bad position.
                if (bubbleAt(next.row, next.column) < 0 || hanging[slot(next.row, next.column)])
                    continue;
                // Marked when queued, not when taken out, so a cell enters the list once and the
                // loop ends.
                hanging[slot(next.row, next.column)] = true;
                todo.push_back(next);
            }
        }
        reportLoose(hanging);
    }

    // A shot that reaches the grid's last row has no row below to stick to and is lost, so
    // the field must end above it.
    void checkLastRow() {
        for (size_t i : m_placed) {
            if (m_data.bubbles[i].x != kRows - 1) continue;
            fault(Rule::Board,
                  bubbleText(i, m_data.bubbles[i]) + " lies on the grid's last row (" + std::to_string(kRows - 1) +
                      "): a shot that reaches it has no row to stick to and is lost",
                  "end the field on row " + std::to_string(kRows - 2) + " or above");
            // One report is enough, however many bubbles lie on that row.
            return;
        }
    }

    void reportLoose(const std::vector<bool>& hanging) {
        int loose = 0;
        size_t first = 0;
        for (size_t i : m_placed) {
            if (hanging[slot(m_data.bubbles[i].x, m_data.bubbles[i].y)]) continue;
            // Remembers the first loose record as the example in the message, while the count goes
            // on.
            if (loose++ == 0) first = i;
        }
        if (loose == 0) return;
        fault(Rule::Board,
              std::to_string(loose) + (loose == 1 ? " bubble does" : " bubbles do") +
                  " not hang from row 0 (the first is " + bubbleText(first, m_data.bubbles[first]) +
                  "); they would fall at the first shot",
              "join them to the field above through neighbouring bubbles, or remove them");
    }

    // A tile with nothing over it counts as uncovered before the first shot.
    void checkTilesCovered() {
        // Looks up the tile's cell in the bubble grid, which is why the bubbles must be placed
        // beforehand.
        for (size_t i : m_placedTiles) {
            const DOWNDATA& tile = m_data.tiles[i];
            if (bubbleAt(tile.x, tile.y) >= 0) continue;
            fault(Rule::Board, tileText(i, tile) + " has no bubble over it, so it counts at once",
                  "put a bubble on that cell or move the tile under one");
        }
    }

    // Tests the bond from both sides: a covering bubble checks the cells around it, and a covered
    // cell checks that it has one owner. A stray covered cell would not show up from the gem's
    // side alone.
    void checkCoveringKinds() {
        for (size_t i : m_placed) {
            const BUBBLE_DATA* kind = kindOf(i);
            // The unknown key was reported during placing, and without a kind there is nothing to
            // judge.
            if (!kind) continue;
            // Asked first because a covered cell carries the gem's own key and would otherwise be
            // taken for a gem that needs a ring.
            if (isCoveredCell(*kind, m_data.bubbles[i])) {
                checkCoveredCellOwner(i);
            } else if (coversNeighbours(*kind)) {
                checkCoveredRing(i, *kind);
            }
        }
    }

    // True for the gem itself, not for its covered cells. Without that last test, neighbouring
    // covered cells would count as each other's owners.
    bool isOwnerAt(int x, int y) const {
        int index = bubbleAt(x, y);
        if (index < 0) return false;
        const BUBBLE_DATA* kind = kindOf(index);
        return kind && coversNeighbours(*kind) && !isCoveredCell(*kind, m_data.bubbles[index]);
    }

    void checkCoveredRing(size_t index, const BUBBLE_DATA& kind) {
        const LEVELDATA& gem = m_data.bubbles[index];
        std::vector<RowCol> ring;
        GetAround(gem.x, gem.y, ring);
        // At a wall or on row 0 the ring is incomplete. The check still goes on, so wrong cells
        // among the remaining ones are reported in the same pass.
        if (ring.size() < 6) {
            fault(Rule::Gem,
                  bubbleText(index, gem) + " covers the six cells around it, but only " +
                      std::to_string(ring.size()) + " lie inside the grid",
                  "move it off row 0 and away from the side walls");
        }
        std::string wrong;
        for (const RowCol& cell : ring) {
            int other = bubbleAt(cell.row, cell.column);
            // The order of the tests matters: `other` must be a valid index before it is used, and
            // the kind must exist before it is read. A gem with C 3 thus accepts a neighbour with
            // the same key, a non-zero "I" and C 3, and rejects one with C 4.
            bool ok = other >= 0 && m_data.bubbles[other].key == gem.key && kindOf(other) &&
                      isCoveredCell(*kindOf(other), m_data.bubbles[other]) &&
                      m_data.bubbles[other].C == gem.C;
            if (!ok) wrong += (wrong.empty() ? "" : "; ") + cellText(cell.row, cell.column);
        }
        if (!wrong.empty()) {
            fault(Rule::Gem,
                  bubbleText(index, gem) +
                      ": these cells around it are not its covered cells: " + wrong,
                  "put {\"key\": " + quoted(gem.key) + ", \"I\": 1, \"C\": " +
                      std::to_string(gem.C) + "} in each cell around it, and nothing else");
        }
        checkGemColour(index, kind);
    }

    // A gem's armature is its pattern filled with "C", so C must be a colour of the table.
    void checkGemColour(size_t index, const BUBBLE_DATA& kind) {
        // Covering kinds with another body take no colour from "C", so they are left alone.
        if (kind.bodyKind != "1") return;
        const LEVELDATA& gem = m_data.bubbles[index];
        // A set drops repeated colours and keeps the list in the message ascending.
        std::set<int> colours;
        for (const BUBBLE_DATA& row : m_tables.bubbleKinds) {
            if (row.category == kPlainCategory && HCSVFile::toInt(row.color) > 0)
                colours.insert(HCSVFile::toInt(row.color));
        }
        if (colours.count(gem.C)) return;
        std::string list;
        for (int c : colours) list += (list.empty() ? "" : ", ") + std::to_string(c);
        fault(Rule::Gem,
              bubbleText(index, gem) + " has the colour C " + std::to_string(gem.C) +
                  ", which no plain kind has",
              "set \"C\" to one of the colour numbers " + list);
    }

    // Counts the gems among the neighbours and accepts exactly one. A cell that touches two gems
    // gets a count of 2, though each gem may find its own ring in order.
    void checkCoveredCellOwner(size_t index) {
        const LEVELDATA& cell = m_data.bubbles[index];
        std::vector<RowCol> around;
        GetAround(cell.x, cell.y, around);
        int owners =
            static_cast<int>(std::count_if(around.begin(), around.end(), [&](const RowCol& next) {
                return isOwnerAt(next.row, next.column);
            }));
        if (owners == 1) return;
        if (owners == 0) {
            fault(Rule::Gem,
                  bubbleText(index, cell) + " is a covered cell (\"I\" " + std::to_string(cell.I) +
                      ") with no gem beside it",
                  "remove it, or set \"I\" to 0 to make it the gem");
        } else {
            fault(Rule::Gem,
                  bubbleText(index, cell) + " is covered by " + std::to_string(owners) + " gems",
                  "move the gems apart so that their covered cells do not overlap");
        }
    }

    // Searches the placed bubbles, so a kind whose records were all refused a cell counts as
    // absent.
    bool onBoard(const std::string& key) const {
        return std::any_of(m_placed.begin(), m_placed.end(),
                           [&](size_t i) { return m_data.bubbles[i].key == key; });
    }

    void checkChances() {
        const std::vector<ObjChance>& chances = m_data.objChances;
        if (chances.empty()) {
            fault(Rule::Chance, "\"ObjChance\" is empty, so the launcher has nothing to load",
                  "list the plain kinds that stand on the board");
        }
        // Filled by checkChance as it goes through the entries, then used below to see whether the
        // goal kind is dealt at all.
        std::set<std::string> seen;
        for (size_t i = 0; i < chances.size(); ++i) checkChance(i, chances[i], seen);
        // Applies to goals of type 1 alone. A goal key missing from the table is left to
        // goalKeyKnown, which reports it once.
        if (m_data.levelType == 1 && m_tables.findKind(m_data.goalKey) &&
            !seen.count(m_data.goalKey)) {
            fault(Rule::Chance,
                  "the launcher never loads the goal kind " + quoted(m_data.goalKey) +
                      ", and those bubbles pop only when a shot of their kind joins them",
                  "add {\"Key\": " + quoted(m_data.goalKey) + ", \"P\": 33} to \"ObjChance\"");
        }
    }

    void checkChance(size_t index, const ObjChance& chance, std::set<std::string>& seen) {
        std::string where = "ObjChance[" + std::to_string(index) + "] " + quoted(chance.Key);
        // insert reports false for a key already in the set. The other tests still run, so a
        // repeated entry can get the same further faults as the first one.
        if (!seen.insert(chance.Key).second) {
            fault(
                Rule::Chance,
                where + " is listed twice; every entry is equally likely, so it doubles that kind",
                "remove the repeated entry");
        }
        const BUBBLE_DATA* kind = m_tables.findKind(chance.Key);
        if (!kind) {
            fault(Rule::UnknownKey, where + " is a key that config_CSV/Papaw.csv does not have",
                  "use one of the plain kinds on the board");
            // The remaining tests read the kind, so an unknown key ends here.
            return;
        }
        if (kind->category != kPlainCategory) {
            fault(Rule::Chance,
                  where + " is not a plain kind (" + categoryName(kind->category) +
                      "); the launcher loads only plain kinds",
                  "remove it from \"ObjChance\"");
            // A kind that may not be loaded needs no advice about standing on the board.
            return;
        }
        // The goal kind is exempt from the board test, because checkChances demands it in this
        // list; otherwise the two rules could give opposite advice.
        bool goalKind = m_data.levelType == 1 && chance.Key == m_data.goalKey;
        if (!goalKind && !onBoard(chance.Key)) {
            fault(Rule::Chance,
                  where +
                      " is not on the board, so the player is dealt a colour that matches nothing",
                  "remove it from \"ObjChance\" or add " + quoted(chance.Key) +
                      " bubbles to the board");
        }
    }

    void checkGoal() {
        // Filled before the tests, so the report shows what the level asks for even when the goal
        // is refused. The count on offer stays 0 until it is worked out below.
        m_report.goal = {m_data.levelType, m_data.goalKey, m_data.goalNumber, 0};
        if (m_data.levelType < 0 || m_data.levelType > 2) {
            fault(Rule::Goal,
                  "\"LevelType\" \"Type\" " + std::to_string(m_data.levelType) +
                      " is no goal type, so the level has no goal",
                  "use 0 (uncover tiles), 1 (free bubbles of a kind) or 2 (break gems)");
            // The steps below treat a type that is neither 0 nor 1 as a gem goal, so other numbers
            // must not reach them.
            return;
        }
        // goalItemsOnBoard reads the goal kind without a null test, so an unknown key has to stop
        // here.
        if (!goalKeyKnown()) return;
        // A missing picture does not hinder counting, so the target is still checked after this
        // fault.
        if (!m_tables.findGoalMap(m_data.goalKey)) {
            fault(Rule::Goal,
                  "UI/ui_cfg.json has no \"goalmaps\" record for the goal key " +
                      quoted(m_data.goalKey) + ", so the goal picture stays empty",
                  "add a \"goalmaps\" record with \"key\": " + quoted(m_data.goalKey));
        }
        m_report.goal.available = goalItemsOnBoard();
        checkGoalTarget();
    }

    // The result says whether the key exists in its table, not whether the goal is sound: a gem
    // goal that names another kind gets a fault but returns true, and the count goes on.
    bool goalKeyKnown() {
        bool tileGoal = m_data.levelType == 0;
        bool known = tileGoal ? m_tables.findTile(m_data.goalKey) != nullptr
                              : m_tables.findKind(m_data.goalKey) != nullptr;
        if (!known) {
            fault(Rule::UnknownKey,
                  "the goal key " + quoted(m_data.goalKey) + " is not in " +
                      (tileGoal ? "config_CSV/PapawDown.csv" : "config_CSV/Papaw.csv"),
                  "set \"LevelType\" \"Key\" to one of: " +
                      (tileGoal ? keyList(m_tables.tiles) : keyList(m_tables.bubbleKinds)));
        } else if (m_data.levelType == 2 &&
                   m_tables.findKind(m_data.goalKey)->category != kGemCategory) {
            fault(Rule::Goal,
                  "the gem goal names " + quoted(m_data.goalKey) + ", which is not a gem kind",
                  "set \"LevelType\" \"Key\" to the gem kind");
        }
        return known;
    }

    // Goal items as the game counts them: every tile for type 0, bubbles sharing the goal
    // kind's armature for type 1, gems without their covered cells for type 2.
    int goalItemsOnBoard() const {
        if (m_data.levelType == 0) return m_report.tiles;
        // goalKeyKnown has made sure that this lookup finds a row.
        const std::string& armature = m_tables.findKind(m_data.goalKey)->armature;
        int count = 0;
        for (size_t i : m_placed) {
            const BUBBLE_DATA* kind = kindOf(i);
            if (!kind) continue;
            // For type 1 the armature decides, not the key: two kinds that share an armature both
            // count. For type 2 the gem category decides, and covered cells are left out, so a gem
            // with its six cells is one item.
            bool item = m_data.levelType == 1
                            ? kind->armature == armature
                            : kind->category == kGemCategory && m_data.bubbles[i].I == 0;
            if (item) ++count;
        }
        return count;
    }

    // A target below 1 is reported on its own, even on a board without items. Otherwise a target
    // of 12 with 9 on offer is refused, while 9 of 9 passes.
    void checkGoalTarget() {
        const GoalSummary& goal = m_report.goal;
        if (goal.target < 1) {
            fault(Rule::Goal, "the goal asks for " + std::to_string(goal.target) + " items",
                  "set \"LevelType\" \"Number\" to at least 1 (the board has " +
                      std::to_string(goal.available) + ")");
        } else if (goal.target > goal.available) {
            fault(Rule::Goal,
                  "the goal asks for " + std::to_string(goal.target) +
                      " items but the board has only " + std::to_string(goal.available) +
                      ", so the level cannot be won",
                  "lower \"LevelType\" \"Number\" to at most " + std::to_string(goal.available) +
                      " or add goal items to the board");
        }
    }

    void checkShotsAndStars() {
        // The figures go into the report as they stand in the file, also when they are faulty.
        m_report.shots = m_data.ballNumber;
        m_report.stars[0] = m_data.star1;
        m_report.stars[1] = m_data.star2;
        m_report.stars[2] = m_data.star3;
        if (m_data.ballNumber < 1) {
            fault(Rule::Shots,
                  "\"BallNumber\" is " + std::to_string(m_data.ballNumber) +
                      ", so the player has no shot",
                  "give the level at least one shot");
        }
        // The negated chain catches equal thresholds as well: 100 / 200 / 200 fails because star2
        // is not below star3.
        if (!(0 < m_data.star1 && m_data.star1 < m_data.star2 && m_data.star2 < m_data.star3)) {
            fault(Rule::Stars,
                  "the star thresholds " + std::to_string(m_data.star1) + " / " +
                      std::to_string(m_data.star2) + " / " + std::to_string(m_data.star3) +
                      " are not positive and strictly ascending",
                  "set \"Star\" so that 0 < star1 < star2 < star3");
        }
    }

    const GuankaData& m_data;
    const ContentTables& m_tables;
    LevelReport& m_report;
    // One entry for each slot: the index of the bubble record that holds the cell, or -1.
    std::vector<int> m_grid;
    // The same for tile records; its indices refer to the tile list, so the two grids must not be
    // mixed up.
    std::vector<int> m_tileGrid;
    // Indices of the bubbles that got a cell, in file order. Each has a valid position, so the
    // checks can use slot on it without asking again.
    std::vector<size_t> m_placed;
    // Indices of the tiles that got a cell, with the same guarantee.
    std::vector<size_t> m_placedTiles;
};

// "line 3, column 14: Missing a comma or '}' after an object member."
std::string parseProblem(const std::string& text) {
    // Answered before parsing, so an empty file gets a plain reason instead of a parser message.
    if (text.empty()) return "the file is empty";
    rapidjson::Document document;
    std::string error;
    // Called once the level reader has refused the text. If it parses here, the syntax is not to
    // blame and the root is named instead.
    if (engine::JsonText::parse(document, text, &error)) return "the root is not a JSON object";
    // Cuts the 10 characters of "not JSON: ", since the caller's message already says that the
    // file does not parse.
    return error.starts_with("not JSON: ") ? error.substr(10) : error;
}

}  // namespace

// Expects data that has already been loaded, hence `parsed` is set at once and valid() depends on
// the faults alone.
LevelReport checkLevelData(int level, const GuankaData& data, const ContentTables& tables) {
    LevelReport report;
    report.level = level;
    report.parsed = true;
    // The scan is a temporary that writes into `report` by reference; nothing of it remains after
    // this statement.
    LevelScan(data, tables, report).run();
    // Counts the entries of the launcher's list, so a repeated kind counts twice.
    report.kinds = static_cast<int>(data.objChances.size());
    // The fixed order makes equal mixes read alike: a board with gems, air and overlays gives
    // "air+gem+cloud" wherever they stand.
    for (const char* name : {"air", "lightning", "rock", "blackhole", "gem"}) {
        // find leaves the map as it is, while operator[] would add a zero entry for each absent
        // category.
        auto found = report.byCategory.find(name);
        if (found != report.byCategory.end() && found->second > 0)
            report.specials += (report.specials.empty() ? "" : "+") + std::string(name);
    }
    // Overlays sit on bubbles and are no category, so they are added from their own count.
    if (report.overlays > 0) report.specials += report.specials.empty() ? "cloud" : "+cloud";
    report.motifs = motifsOf(data, tables);
    return report;
}

LevelReport checkLevelText(int level, const std::string& text, const ContentTables& tables) {
    GuankaData data;
    // On failure the report holds one Parse fault and `parsed` stays false; the other rules are
    // not run, as there is no data to judge.
    if (!data.loadFromText(text, GuankaData::levelPath(level))) {
        LevelReport report;
        report.level = level;
        report.faults.push_back(
            {Rule::Parse, GuankaData::levelPath(level) + " does not parse: " + parseProblem(text),
             "fix the JSON; the game keeps the previous level when it cannot read this one"});
        return report;
    }
    return checkLevelData(level, data, tables);
}

LevelReport checkLevelFile(int level, const ContentTables& tables) {
    std::string path = GuankaData::levelPath(level);
    auto* files = engine::FileUtils::getInstance();
    // A missing file is told apart from a broken one, because the remedy differs: add it or lower
    // the level count.
    if (!files->isFileExist(path)) {
        LevelReport report;
        report.level = level;
        report.faults.push_back({Rule::Parse, path + " does not exist",
                                 "add the level file, or lower \"levelCount\" in UI/ui_cfg.json"});
        return report;
    }
    return checkLevelText(level, files->getStringFromFile(path), tables);
}

}  // namespace levelcheck
