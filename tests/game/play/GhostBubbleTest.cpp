#include <gtest/gtest.h>

#include <string>

#include "board/MoveLayer.h"
#include "board/Papaw.h"
#include "game/play/ShippedLevelSandbox.h"

namespace {

class GhostBubbleTest : public ShippedLevelSandbox, public ::testing::WithParamInterface<int> {
protected:
    // Waits until the launcher is loaded and the field has been still for half a second (no
    // bubble moving, no scroll): a ghost shows the board as it is; false past `limit` frames.
    bool waitForTheLauncher(MapLayer* board, int limit = 900) {
        int still = 0;
        for (int i = 0; i < limit && still < 30; ++i) {
            const bool quiet = board->isPlayReady() && !board->m_Busy && !board->m_AnyMoving && board->m_ReadyBubble &&
                               !board->getShotInFlight() && !board->m_MoveLayer->m_Scrolling;
            still = quiet ? still + 1 : 0;
            frame();
        }
        return still >= 30;
    }
};

// The ghost's cell is found by flying the shot by its own rules in a copy of the board's
// physics; fifty aims across the field must each land where their ghost showed.
TEST_P(GhostBubbleTest, EveryAimLandsInTheGhostsCell) {
    MapLayer* board = start(GetParam());
    ASSERT_NE(board, nullptr);
    screen->ball_number = 500;
    screen->goal_num = 100000;
    int compared = 0;
    for (int aim = 0; compared < 50 && aim < 400; ++aim) {
        ASSERT_TRUE(waitForTheLauncher(board)) << "aim " << aim;
        const engine::Vec2 target(40.0f + static_cast<float>((aim * 137) % 640), 620.0f + static_cast<float>((aim * 53) % 420));
        touch(Phase::Began, target);
        frame();
        const RowCol ghost = board->getGhostCell();
        if (ghost.row < 0) {
            touch(Phase::Cancelled, target);
            continue;
        }
        const int shots = board->m_ShotsFired;
        touch(Phase::Ended, target);
        ASSERT_EQ(board->m_ShotsFired, shots + 1) << "a shown ghost means a shot goes";
        EXPECT_EQ(board->getGhostCell().row, -1) << "the ghost goes with the shot";
        for (int i = 0; i < 300 && board->getShotInFlight(); ++i) frame();
        const RowCol landed = board->getLastLanding();
        EXPECT_EQ(std::to_string(landed.row) + "," + std::to_string(landed.column),
                  std::to_string(ghost.row) + "," + std::to_string(ghost.column))
            << "aim " << aim << " at (" << target.x << ", " << target.y << ")";
        ++compared;
    }
    EXPECT_EQ(compared, 50);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, GhostBubbleTest, ::testing::Values(6, 10, 14));

}  // namespace
