#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "board/MoveLayer.h"
#include "board/Papaw.h"
#include "engine/base/Random48.h"
#include "game/play/ShippedLevelSandbox.h"
#include "game/play/PastimeLayerProbe.h"

namespace {

std::string cellText(RowCol cell) {
    if (cell.row < 0) return "nowhere";
    return std::to_string(cell.row) + "," + std::to_string(cell.column);
}

class GhostAims : public ShippedLevelSandbox {
protected:
    // Waits until the launcher is loaded and the field has been still for half a second (no
    // bubble moving, no scroll): a ghost shows the board as it is; false past `limit` frames.
    bool waitForTheLauncher(MapLayer* board, int limit = 900) {
        int still = 0;
        for (int i = 0; i < limit && still < 30; ++i) {
            const bool quiet = board->isPlayReady() && !board->isBusy() && !board->isAnyMoving() && board->getReadyBubble() &&
                               !board->getShotInFlight() && !board->getMoveLayer()->m_Scrolling;
            still = quiet ? still + 1 : 0;
            frame();
        }
        return still >= 30;
    }

    // Aims `aims` times across the field of `level` (the stream seeded with `seed`), each aim
    // held still for `hold(aim)` frames and then released: every shot that goes must end where
    // its ghost said, a cell or nowhere (no ghost). The differences, one line each.
    // A negative seed leaves the stream as the fresh context starts it.
    std::vector<std::string> aimAndShoot(int level, long seed, int aims, int (*hold)(int) = nullptr) {
        if (seed >= 0) engine::Random48::shared().seed(seed);
        MapLayer* board = start(level);
        if (!board) return {"level " + std::to_string(level) + " did not start"};
        probe(screen).ball_number = 500;
        probe(screen).goal_num = 100000;
        std::vector<std::string> wrong;
        int shot = 0;
        for (int aim = 0; shot < aims && aim < 4 * aims; ++aim) {
            if (!waitForTheLauncher(board)) {
                wrong.push_back("aim " + std::to_string(aim) + ": the board never settled");
                break;
            }
            const engine::Vec2 target(40.0f + static_cast<float>((aim * 137) % 640), 620.0f + static_cast<float>((aim * 53) % 420));
            touch(Phase::Began, target);
            for (int i = hold ? hold(aim) : 1; i > 0; --i) frame();
            const RowCol ghost = board->getGhostCell();
            const int fired = board->getShotsFired();
            board->noteLanding(RowCol(-1, -1));
            touch(Phase::Ended, target);
            if (board->getShotsFired() == fired) {
                if (ghost.row >= 0) wrong.push_back("aim " + std::to_string(aim) + ": a ghost but no shot");
                continue;
            }
            if (board->getGhostCell().row != -1) wrong.push_back("aim " + std::to_string(aim) + ": the ghost stayed");
            for (int i = 0; i < 300 && board->getShotInFlight(); ++i) frame();
            const RowCol landed = board->getLastLanding();
            if (landed != ghost) {
                wrong.push_back("level " + std::to_string(level) + " seed " + std::to_string(seed) + " aim " +
                                std::to_string(aim) + " at (" + std::to_string(target.x) + ", " +
                                std::to_string(target.y) + "): ghost " + cellText(ghost) + ", landed " +
                                cellText(landed));
            }
            ++shot;
        }
        if (shot < aims) wrong.push_back("only " + std::to_string(shot) + " shots");
        return wrong;
    }
};

class GhostBubbleTest : public GhostAims, public ::testing::WithParamInterface<int> {};

// The ghost's cell is found by flying the shot by its own rules in a copy of the board's
// physics; fifty aims across the field must each end where their ghost showed.
TEST_P(GhostBubbleTest, EveryAimLandsInTheGhostsCell) {
    for (const std::string& line : aimAndShoot(GetParam(), -1, 50)) ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, GhostBubbleTest, ::testing::Values(6, 10, 14));

// A finger held still: the hanging bubbles sway on, removals end, the field may start to
// scroll, and the ghost must follow (it is flown again whenever what it read has changed).
// Holds of 2 to 61 frames, released on the frame the ghost is read.
class GhostHeldTest : public GhostAims, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(GhostHeldTest, TheGhostStaysTrueWhileTheFingerIsStill) {
    const auto [level, seed] = GetParam();
    const auto hold = [](int aim) { return 2 + (aim * 23) % 60; };
    for (const std::string& line : aimAndShoot(level, seed, 30, hold)) ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(Seeds, GhostHeldTest, ::testing::Combine(::testing::Values(6, 10, 14), ::testing::Range(1, 9)));

// Other random streams give other boards: the hanging bubbles sway on their springs, shots
// meet lightning, black holes and gems, groups are still popping when the next shot goes,
// and long flights outlast the reload, when the scrolling gives rows their bodies back and
// starts to move the field.
class GhostSweepTest : public GhostAims, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(GhostSweepTest, EveryAimLandsInTheGhostsCell) {
    const auto [level, seed] = GetParam();
    for (const std::string& line : aimAndShoot(level, seed, 50)) ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(Seeds, GhostSweepTest, ::testing::Combine(::testing::Values(6, 10, 14), ::testing::Range(1, 41)));

}  // namespace
