#include <gtest/gtest.h>

#include <deque>
#include <list>
#include <string>
#include <vector>

#include "board/BubbleGrid.h"
#include "board/GridRules.h"
#include "data/BubbleCategory.h"

namespace {

// A bubble as the grid and the rules see it: a kind letter and whether it is on its way out.
struct Bubble {
    char kind = 'R';
    bool leaving = false;
    int row = -1;
    int column = -1;

    void setRowColIndex(int r, int c) {
        row = r;
        column = c;
    }
    int getRowIndex() const { return row; }
    int getColumnIndex() const { return column; }
};

using Grid = BubbleGridOf<Bubble>;

// A small grid from text, one string a row, one character a cell: '.' is empty, an upper-case
// letter a bubble of that kind, a lower-case one the same kind on its way out.
struct Board {
    std::deque<Bubble> bubbles;
    Grid grid;

    explicit Board(const std::vector<std::string>& rows) {
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
                const char ch = rows[r][c];
                if (ch == '.') continue;
                const bool leaving = ch >= 'a' && ch <= 'z';
                bubbles.push_back(Bubble{leaving ? static_cast<char>(ch - 'a' + 'A') : ch, leaving});
                EXPECT_TRUE(grid.hang(&bubbles.back(), RowCol(r, c))) << r << "," << c;
            }
        }
    }
};

std::vector<RowCol> asVector(const std::list<RowCol>& cells) { return {cells.begin(), cells.end()}; }

std::vector<RowCol> groupFrom(const Board& board, RowCol start) {
    const char kind = board.grid.at(start) ? board.grid.at(start)->kind : 'R';
    return asVector(GridRules::sameKindGroup(board.grid, start, [kind](const Bubble& b) { return b.kind == kind; }));
}

std::vector<RowCol> fallSetOf(const Board& board) {
    return asVector(GridRules::fallSet(board.grid, [](const Bubble& b) { return !b.leaving; }));
}

std::vector<const Bubble*> listed(const Grid& grid) { return {grid.list().begin(), grid.list().end()}; }

TEST(BubbleGridTest, HangAndVacateKeepCellsListAndRowColumnInStep) {
    Bubble a, b, c, d, e;
    Grid grid;
    EXPECT_TRUE(grid.hang(&a, RowCol(0, 0)));
    EXPECT_TRUE(grid.hang(&b, RowCol(0, 1)));
    EXPECT_TRUE(grid.hang(&c, RowCol(1, 9)));
    EXPECT_TRUE(grid.hang(&d, RowCol(198, 10)));
    EXPECT_EQ(c.row, 1);
    EXPECT_EQ(c.column, 9);
    EXPECT_EQ(grid.at(1, 9), &c);
    EXPECT_EQ(grid.cells()[198][10], &d);

    // Refused, and nothing changes: off the grid, a taken cell, a bubble already hung, null.
    EXPECT_FALSE(grid.hang(&e, RowCol(1, 10))) << "odd rows have ten cells";
    EXPECT_FALSE(grid.hang(&e, RowCol(200, 0)));
    EXPECT_FALSE(grid.hang(&e, RowCol(-1, -1)));
    EXPECT_FALSE(grid.hang(&e, RowCol(0, 1)));
    EXPECT_FALSE(grid.hang(&a, RowCol(5, 5)));
    EXPECT_FALSE(grid.hang(nullptr, RowCol(5, 5)));
    EXPECT_EQ(e.row, -1);
    EXPECT_EQ(grid.at(5, 5), nullptr);
    EXPECT_EQ(grid.size(), 4u);

    EXPECT_TRUE(grid.vacate(&b));
    EXPECT_FALSE(grid.vacate(&b)) << "a second vacate does nothing";
    EXPECT_FALSE(grid.vacate(&e));
    EXPECT_EQ(grid.at(0, 1), nullptr);
    EXPECT_EQ(b.row, 0) << "a removal animation still reads the cell";
    EXPECT_FALSE(grid.contains(&b));
    EXPECT_EQ(grid.cellOf(&b), RowCol());
    // The list keeps the order of hanging, with the new bubble at the end.
    EXPECT_TRUE(grid.hang(&e, RowCol(0, 1)));
    EXPECT_EQ(listed(grid), (std::vector<const Bubble*>{&a, &c, &d, &e}));
    EXPECT_TRUE(grid.consistent());

    grid.clear();
    EXPECT_TRUE(grid.empty());
    EXPECT_EQ(grid.at(0, 0), nullptr);
    EXPECT_TRUE(grid.hang(&a, RowCol(3, 3))) << "a cleared grid takes the bubbles again";
}

TEST(BubbleGridTest, ConsistencyNoticesABubbleMovedBehindTheGridsBack) {
    Board board({"RGB"});
    EXPECT_TRUE(board.grid.consistent());
    board.bubbles[1].setRowColIndex(4, 4);
    EXPECT_FALSE(board.grid.consistent());
    // Vacating still empties the cell it was hung in, not the one it claims.
    EXPECT_TRUE(board.grid.vacate(&board.bubbles[1]));
    EXPECT_EQ(board.grid.at(0, 1), nullptr);
    EXPECT_TRUE(board.grid.consistent());
}

// Many removals from a long list, in an order unlike the hanging order: the rest keep theirs.
TEST(BubbleGridTest, RemovalsFromAFullGridKeepTheRestInOrder) {
    std::deque<Bubble> bubbles(2100);
    Grid grid;
    std::vector<const Bubble*> expected;
    int n = 0;
    for (int r = 0; r < kGridRows && n < 2100; ++r)
        for (int c = 0; c < cellsInGridRow(r) && n < 2100; ++c) ASSERT_TRUE(grid.hang(&bubbles[n++], RowCol(r, c)));
    for (int i = 0; i < 2100; ++i) {
        if (i % 3 == 1) {
            EXPECT_TRUE(grid.vacate(&bubbles[i]));
        } else {
            expected.push_back(&bubbles[i]);
        }
    }
    EXPECT_EQ(listed(grid), expected);
    EXPECT_TRUE(grid.consistent());
}

struct AroundCase {
    RowCol cell;
    std::vector<RowCol> around;
};

TEST(GridRulesTest, NeighboursComeLeftRightAboveBelowThenTheOtherSide) {
    const AroundCase cases[] = {
        {{0, 0}, {{0, 1}, {1, 0}}},
        {{0, 10}, {{0, 9}, {1, 9}}},
        {{1, 0}, {{1, 1}, {0, 0}, {2, 0}, {0, 1}, {2, 1}}},
        {{1, 9}, {{1, 8}, {0, 9}, {2, 9}, {0, 10}, {2, 10}}},
        {{2, 5}, {{2, 4}, {2, 6}, {1, 5}, {3, 5}, {1, 4}, {3, 4}}},
        {{199, 4}, {{199, 3}, {199, 5}, {198, 4}, {198, 5}}},
        {{1, 10}, {}},
        {{-1, 0}, {}},
    };
    for (const AroundCase& c : cases) {
        std::vector<RowCol> got;
        GetAround(c.cell.row, c.cell.column, got);
        EXPECT_EQ(got, c.around) << c.cell.row << "," << c.cell.column;
    }
}

struct GroupCase {
    const char* name;
    std::vector<std::string> rows;
    RowCol start;
    std::vector<RowCol> group;
};

TEST(GridRulesTest, SameKindGroupsFromSmallGrids) {
    const GroupCase cases[] = {
        {"alone", {"RGR"}, {0, 1}, {{0, 1}}},
        {"a row, breadth first", {"RRR.R"}, {0, 1}, {{0, 1}, {0, 0}, {0, 2}}},
        {"across an odd row", {"R..", "R..", ".R."}, {0, 0}, {{0, 0}, {1, 0}, {2, 1}}},
        // An even row's cells touch the cells below them and below-left; (1, 1) is not next to (0, 0).
        {"not a neighbour", {"R..", ".R."}, {0, 0}, {{0, 0}}},
        {"other kinds stop it", {"RGR", "RR."}, {0, 0}, {{0, 0}, {1, 0}, {1, 1}, {0, 2}}},
        {"leaving bubbles still count", {"Rr"}, {0, 0}, {{0, 0}, {0, 1}}},
        {"an empty start is still first", {".R", "R."}, {0, 0}, {{0, 0}, {0, 1}, {1, 0}}},
        {"a ring is taken once", {".RR.", "R.R.", ".RR."},
         {0, 1},
         {{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 1}, {2, 2}}},
    };
    for (const GroupCase& c : cases) {
        Board board(c.rows);
        EXPECT_EQ(groupFrom(board, c.start), c.group) << c.name;
    }
}

struct FallCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<RowCol> falls;
};

TEST(GridRulesTest, FallSetsFromSmallGrids) {
    const FallCase cases[] = {
        {"all hang", {"RGB", "RG", "B"}, {}},
        {"an island", {"R....", ".....", "..GB."}, {{2, 2}, {2, 3}}},
        {"the island is listed row by row", {"R....", ".....", "...B.", "..G.."}, {{2, 3}, {3, 2}}},
        {"held through an odd row", {"R..", "G..", ".B."}, {}},
        // A bubble on its way out is no link, yet falls itself once cut off.
        {"a leaving link cuts the chain", {"R..", "g..", "B.."}, {{1, 0}, {2, 0}}},
        {"a leaving bubble in row 0 holds nothing", {"r.R", "G.."}, {{0, 0}, {1, 0}}},
        {"nothing holds in row 0: the holding bubbles fall", {"r..", "G..", "b.."}, {{1, 0}}},
        {"an empty grid", {}, {}},
    };
    for (const FallCase& c : cases) {
        Board board(c.rows);
        EXPECT_EQ(fallSetOf(board), c.falls) << c.name;
    }
}

// The kind table's category column is read as written: values outside the table must not
// index past it, and behave like a plain bubble without points or sound.
TEST(BubbleCategoryTest, CategoriesOutsideTheTableHaveNoTraits) {
    for (int number : {-1, 7, 1 << 30, -2147483647 - 1}) {
        const BubbleTraits& traits = traitsOf(static_cast<BubbleCategory>(number));
        EXPECT_EQ(traits.name, nullptr) << number;
        EXPECT_EQ(traits.removalPoints, 0) << number;
        EXPECT_EQ(traits.sound, RemovalSound::None) << number;
        EXPECT_FALSE(traits.staysWhenUnanchored || traits.coversNeighbours || traits.shotsPassThrough) << number;
    }
    EXPECT_TRUE(traitsOf(BubbleCategory::Unnamed5).staysWhenUnanchored);
    EXPECT_EQ(traitsOf(BubbleCategory::Unnamed5).name, nullptr);
}

}  // namespace
