#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AutoPlayer.h"
#include "data/PapawData.h"
#include "game/board/ShootTestSandbox.h"

namespace {

struct AimCase {
    const char* name;
    std::vector<std::string> rows;  // r red, b blue, y yellow, '.' empty
    bool bank;                      // the only way to the red pair is off a wall
};

// A red pair that a red shot makes a group of three with. In the cave the straight way is
// barred by a shelf hung from the right; the cave opens at the left wall.
const AimCase kCases[] = {
    {"open", {"bbbbbbbbbbb", "bbbbbbbbbb", "rr.bbbbbbbb"}, false},
    {"cave", {"bbbbbbbbbbb", "rr......bb", ".........bb", "........bb", ".bbbbbbbbbb"}, true},
};

class AimChoiceTest : public ShootSandbox, public ::testing::WithParamInterface<AimCase> {
protected:
    engine::Vec2 from() const { return bodyPoint(board->getReadyBubble()); }

    bool nextToRed(int row, int column) const {
        std::vector<RowCol> around;
        GetAround(row, column, around);
        for (const RowCol& n : around) {
            const Papaw* b = board->bubbleAt(n.row, n.column);
            if (b && b->m_KindData.key == "red") return true;
        }
        return false;
    }

    // Fires at the aim as a finger would and gives the cell of the shot's first contact.
    RowCol landingOf(const AutoPlayer::Aim& aim) {
        board->recordHitCell(RowColF(-1.0f, -1.0f));
        tap(aim.touch);
        for (int i = 0; i < 120 && board->getHitCell().row < 0; ++i) frame();
        return board->getHitCell().toRowCol();
    }
};

TEST_P(AimChoiceTest, PicksTheCellThatMakesAGroupAndTheShotLandsThere) {
    const AimCase& c = GetParam();
    writeLevel(kWrittenLevel, c.rows, {"red", "blue"});
    readyBoard(kWrittenLevel);
    const AutoPlayer::Aim aim = AutoPlayer::chooseAim(board, from(), "red");
    ASSERT_GE(aim.row, 0);
    EXPECT_EQ(aim.groupSize, 3);
    EXPECT_TRUE(nextToRed(aim.row, aim.column)) << aim.row << "," << aim.column;
    EXPECT_EQ(aim.bank, c.bank);
    const RowCol landed = landingOf(aim);
    EXPECT_EQ(landed.row, aim.row);
    EXPECT_EQ(landed.column, aim.column);
}

TEST_P(AimChoiceTest, NeverAimsAtOrBelowTheLauncher) {
    const AimCase& c = GetParam();
    writeLevel(kWrittenLevel, c.rows, {"red", "blue"});
    readyBoard(kWrittenLevel);
    for (const char* key : {"red", "blue", "yellow"}) {
        const AutoPlayer::Aim aim = AutoPlayer::chooseAim(board, from(), key);
        ASSERT_GE(aim.row, 0) << key;
        EXPECT_GT(board->getPosByRowAndCol(aim.row, aim.column).y, from().y + 50.0f) << key;
        // The launcher fires only at touches more than 50 points above the ready bubble.
        EXPECT_GT(aim.touch.y, board->getReadyPos(1).y + 50.0f) << key;
        EXPECT_TRUE(board->isAimValid(aim.touch)) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, AimChoiceTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AimCase>& info) { return std::string(info.param.name); });

// Two red pairs to make groups of: four reds at the right, three beside the cats at the left.
// The largest group wins a plain board; on a free-the-cats board the shot that lays the cats
// bare does.
class GoalAimTest : public ShootSandbox {
protected:
    AutoPlayer::Aim aimFor(const AutoPlayer::Goal& goal) {
        writeLevel(kWrittenLevel, {"bbbbbbbbbbb", "cbbbbbbbbb", "crr.bbrrr.b"}, {"red", "blue", "cat"});
        readyBoard(kWrittenLevel);
        BUBBLE_DATA red = PapawData::SharedBubbleDate()->GetBubbleDateByKey("red");
        red.key = "red";
        return AutoPlayer::chooseAim(board, bodyPoint(board->getReadyBubble()), red, goal);
    }
};

TEST_F(GoalAimTest, ClearsTowardsTheGoalItemsBeforeTheLargestGroup) {
    const AutoPlayer::Aim plain = aimFor(AutoPlayer::Goal());
    EXPECT_EQ(plain.groupSize, 4);
    AutoPlayer::Goal cats;
    cats.type = AutoPlayer::Goal::Kind;
    cats.armature = "fx_cat";
    const AutoPlayer::Aim aim = aimFor(cats);
    EXPECT_EQ(aim.groupSize, 3);
    EXPECT_EQ(aim.cleared, 2);  // the red pair beside the cats, not a cat
    EXPECT_EQ(aim.goalItems, 0);
}

}  // namespace
