/*
 * Follows a level to its end: the check after the last shot, the sequence that drops the field,
 * and the throwing of the shots left over. A counting host replaces the sandbox's once the level
 * has started; the rules lower its shot count and report sounds and game overs to it. Time mostly
 * passes through wait, which leaves the board unstepped, so a shot placed by a test stays in
 * flight until the test removes it.
 */
#include "game/board/RulesSandbox.h"

namespace {

class RulesEndTest : public RulesSandbox {
protected:
    void SetUp() override {
        RulesSandbox::SetUp();
        startLevel(101);
        board->setHost(&counting);
    }

    int count(const char* sound) const {
        return static_cast<int>(std::count(counting.sounds.begin(), counting.sounds.end(), sound));
    }

    CountingHost counting;
};

TEST_F(RulesEndTest, TheLastShotsCheckWaitsUntilTheBoardIsStill) {
    Papaw* shot = shotBelow("red", 6, 5);
    shot->GetBody()->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    shot->setIsShootBubble(false);
    rules()->checkGameOver();
    // Asking twice must not lead to two decisions; the count of 1 at the end covers this.
    rules()->checkGameOver();
    wait(1.2f);
    EXPECT_EQ(counting.gameOvers, 0) << "a shot is still moving";
    rules()->removeBubble(shot);
    wait(0.6f);
    EXPECT_EQ(counting.gameOvers, 1);
    wait(1.0f);
    EXPECT_EQ(counting.gameOvers, 1) << "the check stops once it has decided";
}

TEST_F(RulesEndTest, TheLevelCompleteSequenceDropsTheFieldOnce) {
    // The guards keep the bubbles alive after the field lets go of them, so their flags can still
    // be read below.
    std::list<engine::RefGuard<Papaw>> keep;
    for (Papaw* p : gridBubbles()) keep.emplace_back(p);
    rules()->completiong();
    rules()->completiong();
    EXPECT_TRUE(rules()->getEndStarted());
    EXPECT_TRUE(board->isEndSequence());
    EXPECT_FLOAT_EQ(board->getWorld()->GetGravity().y, -25.0f);
    EXPECT_TRUE(occupied().empty());
    EXPECT_EQ(count("complete"), 1);
    EXPECT_EQ(count("fire_end"), 1);
    int dropped = 0;
    for (const auto& bubble : keep) dropped += bubble.get()->getIsfall();
    EXPECT_GT(dropped, 0);
    expectTablesInStep();
}

TEST_F(RulesEndTest, AShotInFlightPutsTheSequenceOffByHalfASecond) {
    Papaw* shot = shotBelow("red", 6, 5);
    shot->GetBody()->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    shot->setIsShootBubble(false);
    rules()->completiong();
    EXPECT_FALSE(rules()->getEndStarted());
    EXPECT_EQ(count("complete"), 0);
    // The two waits, 0.4 s and then 0.2 s, bracket the half second: not yet started at 0.4,
    // started by 0.6.
    wait(0.4f);
    EXPECT_FALSE(rules()->getEndStarted());
    wait(0.2f);
    EXPECT_TRUE(rules()->getEndStarted());
}

TEST_F(RulesEndTest, TheShotsLeftAreThrownOneATenthOfASecondApart) {
    counting.shotsLeft = 3;
    // Only the top row, which goes in place: nothing of the field can come to rest on a rim.
    for (int row = 1; row < 4; ++row)
        for (int column = 0; column < 11; ++column) takeAway(row, column);
    rules()->completiong();
    wait(0.15f);
    EXPECT_EQ(count("bonus"), 0) << "the throw starts 0.2 s after the sequence";
    wait(0.1f);
    EXPECT_NE(rules()->getChildByTag(RemoveLogic::kGlowTag), nullptr);
    // This brings the total to about 0.6 s; three throws 0.1 s apart, beginning at 0.2 s, are over
    // by then.
    wait(0.35f);
    EXPECT_EQ(count("bonus"), 3);
    EXPECT_EQ(counting.shotsLeft, 0);
    wait(0.1f);
    EXPECT_EQ(rules()->getChildByTag(RemoveLogic::kGlowTag), nullptr);
    // The thrown bubbles end in the jars; then the screen decides.
    for (int i = 0; i < 1200 && counting.gameOvers == 0; ++i) tick();
    // The loop gives up after 1200 ticks, so a bubble that never arrives fails here instead of
    // hanging the test.
    EXPECT_EQ(counting.gameOvers, 1);
}

}  // namespace
