/*
 * Checks the hexagonal grid of the board: cell centres, valid cells and neighbours, the search for
 * a free cell, and how a level's records are placed. Even rows hold 11 cells and odd rows 10,
 * shifted half a cell to the right, and most expected values follow from that. The tests of the
 * pure rules need no board; the others build one from a fixture level and compare its tables,
 * lists and nodes. The board's offset is part of the positions it returns, so tests that set it
 * expect shifted centres.
 */
#include <cfloat>

#include "board/PapawDown.h"
#include "engine/armature/Armature.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "game/board/BoardSandbox.h"

namespace {

class MapLayerGridTest : public BoardSandbox {};

struct CentreCase {
    int row, column;
    float offset;
};

// The formula in double precision, narrowed at the end.
engine::Vec2 expectedCentre(int row, int column, float offset, double height) {
    // The remainder keeps the sign of the row, so row -1 gives p = -1 and is shifted to the left:
    // cell (-1, 0) lies at x = 2.5, not at 67.5.
    const int p = row % 2;
    const double x = 65.0 * column + 32.5 + 32.5 * p + 2.5;
    // 65 * 0.86576 gives a row pitch of about 56.27 points, and y falls as the row number rises.
    const double y = height - (2 * 32.5 * 0.8657598394923444 * row + 32.5) + offset;
    return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
}

TEST_F(MapLayerGridTest, CellCentresFollowTheFormulaNarrowedOnceToFloat) {
    makeBoard(4);
    EXPECT_EQ(board->getPosByRowAndCol(0, 0), engine::Vec2(35.0f, 1247.5f));
    EXPECT_EQ(board->getPosByRowAndCol(0, 10).x, 685.0f);
    EXPECT_EQ(board->getPosByRowAndCol(1, 0), engine::Vec2(67.5f, static_cast<float>(1280.0 - 32.5 - 56.27438956700238)));
    EXPECT_EQ(board->getPosByRowAndCol(1, 9).x, 652.5f);
    const CentreCase cases[] = {{0, 0, 0}, {1, 9, 0}, {2, 4, 0}, {77, 3, 0}, {199, 10, 0}, {-1, 0, 0},
                                {-3, 2, 0}, {5, 5, 123.37f}, {150, 1, -41.5f}, {3, 20, 0}};
    for (const CentreCase& c : cases) {
        board->setBoardOffset(c.offset);
        // Compared exactly, not within a tolerance: rounding to float halfway through the sum
        // could miss the last digit in far rows. Cells off the grid are included because the
        // formula does no range check.
        EXPECT_EQ(board->getPosByRowAndCol(c.row, c.column), expectedCentre(c.row, c.column, c.offset, 1280.0))
            << c.row << "," << c.column;
    }
    // The row pitch is the sine of 3.14/3, not of pi/3.
    board->setBoardOffset(0);
    // The two sines differ by only about 0.00027, but over 199 rows of 65 points that grows to
    // some 3.4 points.
    EXPECT_NE(board->getPosByRowAndCol(199, 0).y, static_cast<float>(1280.0 - (65 * 0.8660254037844386 * 199 + 32.5)));
}

TEST(GridRules, IsValidPosBoundsTheTwoRowWidths) {
    struct Case {
        int row, column;
        bool valid;
    } cases[] = {{0, 10, true}, {1, 10, false}, {1, 9, true}, {199, 0, true}, {199, 9, true}, {199, 10, false},
                 {200, 0, false}, {-1, 0, false}, {0, -1, false}, {0, 11, false}, {198, 10, true}};
    for (const Case& c : cases) EXPECT_EQ(IsValidPos(c.row, c.column), c.valid) << c.row << "," << c.column;
}

// The order is left, right, then the same column above and below, then the other diagonal above
// and below. That other column is one less for even rows and one more for odd rows. An invalid
// centre adds nothing, even where a neighbour would be valid: (1, 10) does not yield (1, 9).
TEST(GridRules, GetAroundAppendsValidNeighboursInItsFixedOrder) {
    struct Case {
        int row, column;
        std::vector<RowCol> expected;
    } cases[] = {
        {1, 9, {{1, 8}, {0, 9}, {2, 9}, {0, 10}, {2, 10}}},
        {0, 0, {{0, 1}, {1, 0}}},
        {2, 0, {{2, 1}, {1, 0}, {3, 0}}},
        {4, 5, {{4, 4}, {4, 6}, {3, 5}, {5, 5}, {3, 4}, {5, 4}}},
        {3, 5, {{3, 4}, {3, 6}, {2, 5}, {4, 5}, {2, 6}, {4, 6}}},
        {198, 10, {{198, 9}, {197, 9}, {199, 9}}},
        {1, 10, {}},
        {-1, -1, {}},
    };
    for (const Case& c : cases) {
        std::vector<RowCol> out;
        GetAround(c.row, c.column, out);
        EXPECT_EQ(out, c.expected) << c.row << "," << c.column;
    }
    // Earlier entries must stay, since the function appends: one kept cell and the two neighbours
    // of (0, 0) make three.
    std::vector<RowCol> kept = {{7, 7}};
    GetAround(0, 0, kept);
    EXPECT_EQ(kept.front(), RowCol(7, 7));
    EXPECT_EQ(kept.size(), 3u);
}

TEST_F(MapLayerGridTest, NearestFreeCellTiesGoToTheLaterCellAndNeverToATakenOne) {
    makeBoard(1);
    // x = 100 lies halfway between (3, 0) and (3, 1) of an odd row; y on row 3's line.
    const int y = static_cast<int>(board->getPosByRowAndCol(3, 0).y);
    EXPECT_EQ(board->GetRowColByPos(100, y).toRowCol(), RowCol(3, 1));
    // The extra vector must not change which cell wins the tie.
    EXPECT_EQ(board->GetRowColByPos(100, y, engine::Vec2(5, 5)).toRowCol(), RowCol(3, 1));
    // On top of a taken cell whose side neighbours are taken too: the two free cells below
    // tie, and the later one wins.
    const engine::Vec2 taken = board->getPosByRowAndCol(2, 1);
    // Cell (2, 1) is centred on x = 100, so (3, 0) at 67.5 and (3, 1) at 132.5 are equally far
    // away.
    ASSERT_NE(board->bubbles().cells()[2][1], nullptr);
    EXPECT_EQ(board->GetRowColByPos(static_cast<int>(taken.x), static_cast<int>(taken.y)).toRowCol(), RowCol(3, 1));
    // The shift of the board counts like the window's.
    board->setBoardOffset(56.0f * 4);
    const engine::Vec2 far = board->getPosByRowAndCol(20, 4);
    EXPECT_EQ(board->GetRowColByPos(static_cast<int>(far.x), static_cast<int>(far.y)).toRowCol(), RowCol(20, 4));
}

TEST_F(MapLayerGridTest, BoardRowIsTheFirstWhollyEmptyRow) {
    makeBoard(4);
    EXPECT_EQ(board->getBoardRow(), 0);
    // Holds a reference to each marker, so they outlive being taken off the grid at the end.
    std::vector<engine::RefPtr<Papaw>> markers;
    auto mark = [&](int row, int column) {
        markers.emplace_back(Papaw::create(BUBBLE_DATA(), board));
        board->hangBubble(markers.back(), RowCol(row, column));
    };
    for (int r = 0; r <= 5; ++r) mark(r, r % 3);
    mark(8, 0);
    // Row 6 is the answer although row 8 holds a bubble: the search stops at the first gap and
    // does not look for the lowest bubble.
    EXPECT_EQ(board->getBoardRow(), 6);
    EXPECT_EQ(markers.front()->getBoardRow(), 6);
    for (int r = 6; r < MapLayer::kRows; ++r) mark(r, 0);
    // With no empty row left the result is 0, the same as for an empty board, so 0 alone does not
    // tell the two apart.
    EXPECT_EQ(board->getBoardRow(), 0);
    for (Papaw* marker : markers) board->takeOffGrid(marker);
}

TEST_F(MapLayerGridTest, LevelPlacementFillsTablesListAndLayers) {
    makeBoard(1);
    const auto& records = GuankaData::getInstance()->bubbles;
    ASSERT_EQ(board->bubbles().list().size(), records.size());
    auto entry = board->bubbles().list().begin();
    for (const LEVELDATA& record : records) {
        // In a record x is the row and y the column.
        Papaw* bubble = board->bubbles().cells()[record.x][record.y];
        ASSERT_NE(bubble, nullptr);
        // The list keeps the order of the records, so it can be walked in step with them.
        EXPECT_EQ(*entry++, bubble);
        EXPECT_EQ(bubble->m_KindData.key, record.key);
        EXPECT_EQ(RowCol(bubble->getRowIndex(), bubble->getColumnIndex()), RowCol(record.x, record.y));
        EXPECT_EQ(bubble->getParent(), board->getBubbleLayer());
        EXPECT_EQ(bubble->getLocalZOrder(), 5000);
        ASSERT_NE(bubble->GetBody(), nullptr) << "a short field keeps its bodies";
        EXPECT_EQ(bubble->m_Armature->getTag(), 8888);
    }
    EXPECT_EQ(board->bubbles().cells()[2][3], nullptr);
    EXPECT_EQ(board->bubbles().cells()[0][2]->getIsFunction(), true);
    ASSERT_NE(board->bubbles().cells()[0][2]->m_Overlay, nullptr);
    EXPECT_EQ(board->bubbles().cells()[0][2]->m_Overlay->getParent(), board->bubbles().cells()[0][2]->m_Armature);
    EXPECT_EQ(board->bubbles().cells()[2][0]->m_Armature->getArmatureName(), "gem_3");

    PapawDown* tile = board->tileAt(1, 1);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getParent(), board);
    // This order counts among the children of the board, while the 5000 of a bubble counts within
    // the bubble layer, so the two numbers are not compared with each other.
    EXPECT_EQ(tile->getLocalZOrder(), 800);
    EXPECT_EQ(tile->getPosition(), board->getPosByRowAndCol(1, 1));
    EXPECT_EQ(RowCol(tile->getRowIndex(), tile->getColIndex()), RowCol(1, 1));
    EXPECT_EQ(tile->m_Armature->getAnimation()->getCurrentMovementID(), "fx_star_Static");
}

TEST_F(MapLayerGridTest, RecordsOutsideTheGridOrOnATakenCellAreSkippedWithOneLineEach) {
    engine::setLogQuiet(true);
    // The counter has to go on while the log is quiet, since the difference is what shows the
    // skipped records.
    const unsigned long before = engine::logLineCount();
    makeBoard(2);
    const unsigned long logged = engine::logLineCount() - before;
    engine::setLogQuiet(false);
    // Five bad bubbles and three bad tiles; the shape files may log on their own.
    EXPECT_GE(logged, 8u);
    ASSERT_EQ(board->bubbles().list().size(), 2u);
    EXPECT_EQ(board->bubbles().cells()[0][0]->m_KindData.key, "red") << "the first record of a cell wins";
    EXPECT_EQ(board->bubbles().cells()[1][0]->m_KindData.key, "blue");
    EXPECT_NE(board->tileAt(0, 0), nullptr);
    int tiles = 0;
    for (engine::Node* child : board->getChildren()) tiles += dynamic_cast<PapawDown*>(child) != nullptr;
    EXPECT_EQ(tiles, 1);
}

TEST_F(MapLayerGridTest, AimLineFreeTestSkipsAirAndUnhungBubblesAndCoversAroundGems) {
    makeBoard(1);
    const engine::Vec2 red = board->getPosByRowAndCol(2, 1);
    const engine::Vec2 air = board->getPosByRowAndCol(2, 2);
    const engine::Vec2 belowGem = board->getPosByRowAndCol(3, 0);
    const engine::Vec2 farAway = board->getPosByRowAndCol(12, 5);
    EXPECT_FALSE(board->GetRowColIsNullByPos(static_cast<int>(red.x), static_cast<int>(red.y)));
    EXPECT_TRUE(board->GetRowColIsNullByPos(static_cast<int>(air.x), static_cast<int>(air.y)))
        << "air bubbles do not block the line";
    EXPECT_FALSE(board->GetRowColIsNullByPos(static_cast<int>(belowGem.x), static_cast<int>(belowGem.y)))
        << "a gem covers its neighbour cells";
    EXPECT_TRUE(board->GetRowColIsNullByPos(static_cast<int>(farAway.x), static_cast<int>(farAway.y)));
    board->bubbles().cells()[2][1]->m_Jointed = false;
    // The two cells above (3, 0) are (2, 0) and (2, 1). With the gem turned into air and the red
    // bubble unhung, neither counts any more and the spot reads as free.
    board->bubbles().cells()[2][0]->m_KindData.category = BubbleCategory::Air;
    EXPECT_TRUE(board->GetRowColIsNullByPos(static_cast<int>(belowGem.x), static_cast<int>(belowGem.y)));
}

TEST_F(MapLayerGridTest, ReadySpotsAreRelativeToTheLauncher) {
    makeBoard(4);
    // With the launcher at (360, 410), spot 1 comes out at (365, 480). Spots 2, 9 and 10 depend on
    // the launcher's width as well, and a number without a spot, such as 3, gives (0, 0).
    const engine::Vec2 l = board->getLauncher()->getPosition();
    const float w = board->getLauncher()->getContentSize().width;
    EXPECT_EQ(l, engine::Vec2(360, 410));
    EXPECT_EQ(board->getReadyPos(1), l + engine::Vec2(5, 70));
    EXPECT_EQ(board->getReadyPos(2), engine::Vec2(l.x + 0.25f * w + 7, l.y - 37));
    EXPECT_EQ(board->getReadyPos(9), engine::Vec2(l.x - 0.25f * w - 2, l.y - 42));
    EXPECT_EQ(board->getReadyPos(10), engine::Vec2(l.x - 0.25f * w, l.y - 4));
    EXPECT_EQ(board->getReadyPos(3), engine::Vec2(0, 0));
}

TEST_F(MapLayerGridTest, IsMovingAsksEveryBubbleBody) {
    makeBoard(1);
    EXPECT_FALSE(board->IsMoving());
    // One flagged bubble is enough to change the answer, and no frame runs in between that could
    // reset the flag.
    board->bubbles().cells()[1][4]->setIsMoving(true);
    EXPECT_TRUE(board->IsMoving());
}

}  // namespace
