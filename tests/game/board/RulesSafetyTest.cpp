/*
 * Feeds the rules input that does not fit the board: landing cells that cannot be used, a bubble
 * removed twice, bubbles without a body or a cell, and a contact whose shot is already gone.
 * Contacts are put into the listener's lists by hand and handled by one update, after which the
 * cell table and the bubble list must still agree.
 */
#include "game/board/RulesSandbox.h"

namespace {

class RulesSafetyTest : public RulesSandbox {
protected:
    void SetUp() override {
        RulesSandbox::SetUp();
        startLevel(101);
    }
};

TEST_F(RulesSafetyTest, ALandingCellOffTheGridOrTakenPlacesNothing) {
    // In turn: before the first cell, a cell already taken, a column past the widest row, which
    // ends at 10, and a row far beyond the grid.
    const RowCol cells[] = {RowCol(-1, -1), RowCol(1, 1), RowCol(2, 11), RowCol(200, 0)};
    for (const RowCol& cell : cells) {
        SCOPED_TRACE(testing::Message() << cell.row << "," << cell.column);
        Papaw* held = board->bubbleAt(1, 1);
        // Counted anew for each cell, because the same board is used for all four.
        const size_t before = occupied().size();
        Papaw* shot = shotBelow("red", 2, 1);
        record(listener()->contactList, shot, board->bubbles().cells()[1][0], cell);
        rules()->update(kDt);
        EXPECT_EQ(board->bubbleAt(1, 1), held);
        EXPECT_EQ(occupied().size(), before);
        EXPECT_TRUE(host.combos.empty());
        expectTablesInStep();
    }
}

TEST_F(RulesSafetyTest, RemovingABubbleAgainKeepsTheOneThatLandedInItsCell) {
    Papaw* old = board->bubbles().cells()[1][5];
    // Removal may drop the last other reference, yet the old bubble is read and removed again
    // below.
    engine::RefGuard<Papaw> keep(old);
    rules()->removeBubble(old);
    Papaw* fresh = rules()->fixationNewBubble(old->m_KindData, RowCol(1, 5));
    ASSERT_NE(fresh, nullptr);
    // The cell may only be emptied if it still holds the bubble being removed; going by row and
    // column alone would take out the fresh one.
    rules()->removeBubble(old);
    EXPECT_EQ(board->bubbles().cells()[1][5], fresh);
    expectTablesInStep();
}

TEST_F(RulesSafetyTest, ALightningBubbleWithoutABodyInAFallSetStillLeaves) {
    takeAway(1, 5);
    Papaw* lightning = hangRecord("lightning", 1, 5);
    engine::RefGuard<Papaw> keep(lightning);
    lightning->concealBody();  // scrolled out of sight
    // With the top row gone nothing has a hold, so the fall set covers every bubble left, the
    // hidden lightning among them.
    for (int column = 0; column < 11; ++column) takeAway(0, column);
    rules()->FallBubble(rules()->checkFallBubble());
    EXPECT_TRUE(occupied().empty());
    EXPECT_TRUE(lightning->getIsWaitRemove());
    expectTablesInStep();
}

TEST_F(RulesSafetyTest, ALightningBubbleOffTheGridFiresNothing) {
    Papaw* shot = shotBelow("lightning", 2, 1);
    const size_t before = occupied().size();
    // A shot in flight has row index -1, which must be turned away before it is used to pick a
    // row.
    EXPECT_FALSE(rules()->checkLightningBall(shot));
    EXPECT_EQ(occupied().size(), before);
}

// The gem drain takes the shot away; its entry in the lightning list must not be read.
TEST_F(RulesSafetyTest, AShotGoneInOneDrainIsSkippedByTheNext) {
    takeAway(1, 5);
    takeAway(1, 6);
    Papaw* gem = hangRecord("gem", 1, 5, 0, 1);
    Papaw* lightning = hangRecord("lightning", 1, 6);
    engine::RefGuard<Papaw> k1(gem), k2(lightning);
    Papaw* shot = shotBelow("sky", 2, 5);
    record(listener()->shanDianList, shot, lightning, RowCol(2, 6));
    record(listener()->gemList, shot, gem, RowCol(2, 5));
    rules()->update(kDt);
    // The gem was hung with C at 1, so 5 shows that its drain ran and took the shot.
    EXPECT_EQ(gem->m_KindData.C, 5);
    EXPECT_FALSE(lightning->getIsWaitRemove());
    // The skipped entry is dropped as well, so it cannot come up again in a later frame.
    EXPECT_TRUE(listener()->shanDianList.empty());
    expectTablesInStep();
}

}  // namespace
