/*
 * Tests how the board scrolls to keep its lowest bubble within a band of the screen, and how
 * bubbles far above that one lose their body and picture until they are needed. Most tests make a
 * board, run frames until the opening scroll ends, change the field and run more frames before
 * looking at the scrolling state. The opening has to finish first, because bubbles have no bodies
 * until then. The lowest bubble ties it together: its height steers the scrolling and its row
 * decides which rows are awake.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "board/BottomLayer.h"
#include "board/PapawDown.h"
#include "engine/armature/Armature.h"
#include "game/board/BoardSandbox.h"
#include "game/board/MapLayerProbe.h"

namespace {

class ScrollingTest : public BoardSandbox {
protected:
    int bottomLayers() const {
        int n = 0;
        for (engine::Node* child : board->getChildren()) n += dynamic_cast<BottomLayer*>(child) != nullptr;
        return n;
    }
    // Frames until the opening ends; -1 when it does not within `limit`.
    int openingFrames(int limit) {
        // The flag is read before each frame, so 0 means already open; an opening that ends on the
        // very last frame allowed still gives -1.
        for (int f = 0; f < limit; ++f) {
            if (scrolling()->m_Opened) return f;
            frame();
        }
        return -1;
    }
    void takeRowsFrom(int firstRow) {
        // Runs to the end of the grid, past the level's own last row, so takeAway is also called
        // for empty cells.
        for (int r = firstRow; r < MapLayer::kRows; ++r)
            for (int c = 0; c < MapLayer::cellsInRow(r); ++c) takeAway(r, c);
    }
    // The lowest bubble found from the rows that changed is the whole grid's, value and row.
    void expectLowestOfWholeGrid(const std::string& when) {
        int wholeRow = -1;
        const float whole = utility()->lowestYOfWholeGrid(&wholeRow);
        const float lowest = utility()->getLowestY();
        // NaN is not equal to itself, so two NaN results have to be accepted separately.
        EXPECT_TRUE(lowest == whole || (std::isnan(lowest) && std::isnan(whole))) << when << ": " << lowest << " against " << whole;
        EXPECT_EQ(utility()->m_LowestRow, wholeRow) << when;
    }
    // Puts a bubble's picture `dy` points above its cell.
    void placePicture(int row, int column, float dy) {
        Papaw* bubble = board->bubbles().cells()[row][column];
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_TRUE(bubble && bubble->m_Armature);
        const engine::Vec2 cell = board->getPosByRowAndCol(row, column);
        // The cell's position includes the board offset and the picture's does not, so the offset
        // is taken off. A NaN dy gives the picture a NaN height.
        bubble->m_Armature->setPosition(cell.x, cell.y - board->getBoardOffset() + dy);
    }
    void hangNew(int row, int column) {
        LEVELDATA record;
        record.key = "red";
        record.x = row;
        record.y = column;
        ASSERT_NE(board->placeLevelBubble(record), nullptr);
    }
};

// Each pair is 60 apart, as 734 - 674. A screen 320 points shorter lowers both limits by 80, a
// quarter of the difference.
TEST(ScrollBand, SixtyPointsAroundTheScreensBandHeight) {
    EXPECT_EQ(MoveLayer::upLimitFor(720, 1280), 674);
    EXPECT_EQ(MoveLayer::downLimitFor(720, 1280), 734);
    EXPECT_EQ(MoveLayer::upLimitFor(720, 960), 594);
    EXPECT_EQ(MoveLayer::downLimitFor(720, 960), 654);
}

TEST_F(ScrollingTest, BoardTakesTheBandOfItsVisibleSize) {
    // The screen size has to be set before the board is made, since the board takes its limits
    // from it.
    useScreen(720, 960);
    makeBoard(1);
    EXPECT_EQ(scrolling()->m_UpLimit, 594);
    EXPECT_EQ(scrolling()->m_DownLimit, 654);
}

TEST_F(ScrollingTest, OpeningScrollEndsOnceAndBuildsWallsAndJarsOnce) {
    makeBoard(3);
    EXPECT_TRUE(scrolling()->m_Scrolling);
    EXPECT_FLOAT_EQ(scrolling()->m_Speed, 0.3f);
    for (Papaw* bubble : gridBubbles()) ASSERT_EQ(bubble->GetBody(), nullptr);
    frames(5);
    EXPECT_EQ(childrenTagged(MapLayer::kWallTag), 0);
    EXPECT_EQ(bottomLayers(), 0);
    const int opened = openingFrames(400);
    // These frames come on top of the five already run, so the checks above were made well inside
    // the opening.
    ASSERT_GT(opened, 5);
    EXPECT_GE(utility()->getLowestY(), 674.0f);
    EXPECT_EQ(childrenTagged(MapLayer::kWallTag), 2);
    EXPECT_EQ(bottomLayers(), 1);
    EXPECT_FLOAT_EQ(scrolling()->m_Speed, 0.1f);
    // The end of the scroll is not yet the end of the opening: this flag follows some frames
    // later, within the 32 run next.
    EXPECT_FALSE(board->isOpeningDone());
    frames(32);
    EXPECT_TRUE(board->isOpeningDone());
    EXPECT_TRUE(board->isPlayReady());
    // Later scrolls, down after clearing the lower rows, never build again.
    takeRowsFrom(20);
    frames(200);
    EXPECT_EQ(childrenTagged(MapLayer::kWallTag), 2);
    EXPECT_EQ(bottomLayers(), 1);
}

TEST_F(ScrollingTest, OnlyRowsNearTheLowestBubbleHaveBodies) {
    makeBoard(3);
    ASSERT_GE(openingFrames(400), 0);
    frames(2);
    ASSERT_EQ(utility()->m_LowestRow, 29);
    for (Papaw* bubble : gridBubbles()) {
        // With row 29 lowest the line is 29 - 12 = 17: rows 17 to 29 have bodies and visible
        // pictures, rows 0 to 16 are hidden and asleep.
        const bool near = bubble->getRowIndex() >= 29 - 12;
        EXPECT_EQ(bubble->GetBody() != nullptr, near) << bubble->getRowIndex();
        EXPECT_EQ(bubble->m_Armature->isVisible(), near) << bubble->getRowIndex();
        EXPECT_EQ(bubble->getIsSleep(), !near);
    }
    // Row 17 becomes the lowest, which moves the line to 17 - 12 = 5 and wakes rows 5 to 16.
    takeRowsFrom(18);
    frames(2);
    EXPECT_EQ(utility()->m_LowestRow, 17);
    for (Papaw* bubble : gridBubbles()) EXPECT_EQ(bubble->GetBody() != nullptr, bubble->getRowIndex() >= 5);
}

TEST_F(ScrollingTest, HungBubblesFollowTheAnchorWhenTheFieldScrolls) {
    makeBoard(3);
    ASSERT_GE(openingFrames(400), 0);
    frames(300);  // long enough for anything that may sleep to fall asleep
    const float before = board->getBoardOffset();
    takeRowsFrom(22);
    // Both loops stop after 600 frames; the assertion between them keeps a scroll that never began
    // from passing as one that finished.
    for (int f = 0; f < 600 && !scrolling()->m_GoingDown; ++f) frame();
    ASSERT_TRUE(scrolling()->m_GoingDown);
    for (int f = 0; f < 600 && scrolling()->m_Scrolling; ++f) frame();
    // The joints are springy, so the bubbles get time to settle before their places are measured.
    frames(180);
    ASSERT_LT(board->getBoardOffset(), before - 100.0f) << "the field came down";
    for (Papaw* bubble : gridBubbles()) {
        // Rows above the line have no body to measure.
        if (!bubble->GetBody()) continue;
        const engine::Vec2 cell = board->getPosByRowAndCol(bubble->getRowIndex(), bubble->getColumnIndex());
        const b2Vec2 at = bubble->GetBody()->GetPosition();
        // Bodies are placed in metres at 32 points each, so the 4 points allowed for height are an
        // eighth of a metre.
        EXPECT_NEAR(at.x * 32, cell.x, 2.0f);
        EXPECT_NEAR(at.y * 32, cell.y, 4.0f) << "row " << bubble->getRowIndex();
    }
}

TEST_F(ScrollingTest, NoScrollingDecisionWhileARemovalIsPending) {
    for (bool lightning : {false, true}) {
        makeBoard(3);
        ASSERT_GE(openingFrames(400), 0);
        frames(40);
        // Row 21 is the last one left once the rows from 22 on are taken, so the pending bubble
        // hangs in the lowest row.
        Papaw* pending = board->bubbles().cells()[21][0];
        if (lightning) {
            pending->setIsShanDianRemoving(true);
        } else {
            pending->setIsWaitRemove(true);
        }
        takeRowsFrom(22);
        const float anchorY = board->getAnchorBody()->GetPosition().y;
        frames(20);
        EXPECT_FALSE(scrolling()->m_GoingDown) << lightning;
        EXPECT_FLOAT_EQ(board->getAnchorBody()->GetPosition().y, anchorY);
        // Clearing both flags is the only change made here, so the scroll that starts within two
        // frames shows that the pending removal was what held it back.
        pending->setIsShanDianRemoving(false);
        pending->setIsWaitRemove(false);
        frames(2);
        EXPECT_TRUE(scrolling()->m_GoingDown) << lightning;
    }
}

TEST_F(ScrollingTest, NoScrollingWhileABubbleMovesAndTheLauncherIsBusy) {
    makeBoard(3);
    ASSERT_GE(openingFrames(400), 0);
    frames(40);
    takeRowsFrom(22);
    board->bubbles().cells()[21][0]->setIsMoving(true);
    MapLayerProbe(board).m_Busy = true;
    frames(10);
    EXPECT_FALSE(scrolling()->m_GoingDown);
    // Only the launcher is released; the test leaves the bubble marked as moving, so that mark
    // alone must not hold the scroll.
    MapLayerProbe(board).m_Busy = false;
    frames(2);
    EXPECT_TRUE(scrolling()->m_GoingDown);
}

TEST_F(ScrollingTest, AnEmptiedFieldComesDownToBelowTheTopPanelAndStops) {
    host.panelHeight = 100.0f;
    makeBoard(1);
    frames(40);
    ASSERT_TRUE(scrolling()->m_Opened);
    takeRowsFrom(0);
    // An empty grid has no lowest bubble, and this fixed large height is returned instead.
    EXPECT_EQ(utility()->getLowestY(), 9999.0f);
    for (int f = 0; f < 200; ++f) frame();
    const float stoppedAt = board->getBoardOffset();
    // Together with the next check this puts the final offset above -133.3 and no higher than
    // -130, which is the panel's 100 points and 30 more.
    EXPECT_LE(stoppedAt + 130.0f, 0.0f);
    EXPECT_GT(stoppedAt + 130.0f, -3.3f) << "one step past the limit at most";
    frames(120);
    // Another 120 frames must not move the field, so it has really stopped and is not just passing
    // the limit.
    EXPECT_FLOAT_EQ(board->getBoardOffset(), stoppedAt);
    EXPECT_FALSE(scrolling()->m_Scrolling);
}

// The scrolling reads only the rows whose pictures or bubbles changed, and the rows from the
// last one that can still hold the lowest bubble; whatever moves, it must give what a walk over
// every row gives, frame after frame. Level 3 has 30 rows (bodies from row 17), level 1 three
// with a gem (which covers its neighbour cells) in its last row.
TEST_F(ScrollingTest, LowestBubbleIsTheWholeGridsWhateverMoves) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        int level;
        std::function<void()> change;
    };
    // The changes look the board up when they are called, so each one acts on the board made for
    // its own case.
    const Case cases[] = {
        {"a hidden picture high up dropped below the field", 3, [&] { placePicture(5, 0, -2000.0f); }},
        {"a hidden picture replaced, then dropped", 3,
         [&] {
             board->bubbles().cells()[5][1]->changeToHuoQiu();
             placePicture(5, 1, -2000.0f);
         }},
        {"a hidden picture lost its place", 3, [&] { placePicture(4, 2, nan); }},
        {"the last row's pictures raised above the row before it", 3,
         [&] {
             // Raising the whole row leaves a higher row with the lowest picture, so the last row
             // holding bubbles is not always the answer.
             for (int c = 0; c < MapLayer::cellsInRow(29); ++c)
                 if (board->bubbles().cells()[29][c]) placePicture(29, c, 120.0f);
         }},
        {"the first picture of the last row a point above its cell", 3, [&] { placePicture(29, 0, 1.0f); }},
        {"a bubble hung far below the field", 3, [&] { hangNew(40, 3); }},
        {"a bubble hung under the gem, its picture a point above its cell", 1,
         [&] {
             hangNew(3, 0);
             placePicture(3, 0, 1.0f);
         }},
        {"the lower rows taken away", 3, [&] { takeRowsFrom(20); }},
    };
    for (const Case& c : cases) {
        makeBoard(c.level);
        ASSERT_GE(openingFrames(400), 0) << c.name;
        frames(2);
        // Comparing before the change as well means a later mismatch comes from the change and not
        // from the opening.
        expectLowestOfWholeGrid(std::string(c.name) + ", before");
        c.change();
        // Asked before any frame has run, so the change itself must have marked its row for
        // another look.
        expectLowestOfWholeGrid(c.name);
        // Bodies come back or go, the field scrolls and springs settle.
        for (int f = 0; f < 60; ++f) {
            frame();
            expectLowestOfWholeGrid(std::string(c.name) + ", frame " + std::to_string(f));
        }
    }
}

// The scrolling walks a row again only when something changed in it: a bubble given a body,
// hidden or woken from outside is put back on its side of the line at the next frame.
TEST_F(ScrollingTest, BubblesChangedFromOutsideReturnToTheirSideOfTheLine) {
    makeBoard(3);
    ASSERT_GE(openingFrames(400), 0);
    frames(2);
    ASSERT_EQ(utility()->m_LowestRow, 29);
    // The line is at row 17 here: rows 3 and 5 belong to the hidden side, rows 25 and 26 to the
    // side with bodies. Each bubble is then put into the state of the other side.
    Papaw* high = board->bubbles().cells()[5][0];
    Papaw* low = board->bubbles().cells()[25][0];
    Papaw* woken = board->bubbles().cells()[3][2];
    Papaw* slept = board->bubbles().cells()[26][1];
    high->showBody();
    low->concealBody();
    woken->setIsSleep(false);
    slept->setIsSleep(true);
    // Makes sure the changes took effect; otherwise the checks after the frame could pass on
    // bubbles that were never disturbed.
    ASSERT_NE(high->GetBody(), nullptr);
    ASSERT_EQ(low->GetBody(), nullptr);
    frame();
    EXPECT_EQ(high->GetBody(), nullptr);
    EXPECT_FALSE(high->m_Armature->isVisible());
    EXPECT_NE(low->GetBody(), nullptr);
    EXPECT_TRUE(low->m_Armature->isVisible());
    EXPECT_TRUE(woken->getIsSleep());
    EXPECT_FALSE(slept->getIsSleep());
}

TEST_F(ScrollingTest, TilesFollowTheBoardOffset) {
    makeBoard(1);
    frames(40);
    // Moves the anchor by hand, one metre or 32 points up, so the offset changes without waiting
    // for a scroll.
    board->getAnchorBody()->SetTransform(board->getAnchorBody()->GetPosition() + b2Vec2(0, 1.0f), 0);
    frame();
    EXPECT_EQ(board->tileAt(1, 1)->getPosition(), board->getPosByRowAndCol(1, 1));
}

}  // namespace
