#include <gtest/gtest.h>

#include "board/MoveLayer.h"
#include "game/play/ShippedLevelSandbox.h"

namespace {

class OpeningHurryTest : public ShippedLevelSandbox {
protected:
    // Frames until the board is ready to shoot, with the touches of `taps` (frame, phase) fed
    // before their frames; -1 past `limit`.
    int openingFrames(int level, const std::vector<std::pair<int, Phase>>& taps, int limit = 4000) {
        MapLayer* board = start(level);
        if (!board) return -1;
        engine::Director* director = engine::Director::getInstance();
        for (int frame = 1; frame < limit; ++frame) {
            if (board->isOpeningDone()) return frame;
            for (const auto& [at, phase] : taps)
                if (at == frame) director->getTouchDispatcher()->handleTouch(phase, 0, engine::Vec2(360, 700));
            director->mainLoop(kDt);
        }
        return -1;
    }
};

// A tap meant to hurry the opening must never slow it: lifting the finger gives the
// opening its own speed back, not the slower speed of play.
TEST_F(OpeningHurryTest, ATapDuringTheOpeningNeverMakesItLonger) {
    const int untouched = openingFrames(60, {});
    ASSERT_GT(untouched, 150) << "level 60 must have a long opening for this test";
    const int tapped = openingFrames(60, {{100, Phase::Began}, {102, Phase::Ended}});
    ASSERT_GT(tapped, 0);
    EXPECT_LE(tapped, untouched);
    // Held for two seconds, the opening is far shorter.
    const int held = openingFrames(60, {{100, Phase::Began}, {220, Phase::Ended}});
    EXPECT_LT(held, untouched - 120);
}

TEST_F(OpeningHurryTest, ALongOpeningShowsTheHintUntilItEnds) {
    MapLayer* board = start(60);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->getChildByTag(MoveLayer::kHintTag), nullptr);
    for (int i = 0; i < 4000 && !board->isOpeningDone(); ++i) engine::Director::getInstance()->mainLoop(kDt);
    ASSERT_TRUE(board->isOpeningDone());
    EXPECT_EQ(board->getChildByTag(MoveLayer::kHintTag), nullptr);
}

}  // namespace
