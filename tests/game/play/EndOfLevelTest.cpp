#include "board/MapLayer.h"
#include "board/RemoveLogic.h"
#include "board/RemoveLogicHooks.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "game/play/EndTestSandbox.h"
#include "state/UserData.h"

namespace {

// Stands in for the rating dialog; the test answers it through the game screen.
class RatingStandIn : public engine::Layer {
public:
    static RatingStandIn* create() { return engine::createWithInit<RatingStandIn>(); }
};

class EndOfLevelTest : public EndTestSandbox {
protected:
    void offerRatingFirst() {
        navigator.rating = []() -> engine::Layer* { return RatingStandIn::create(); };
        engine::UserDefault::getInstance()->setIntegerForKey("HAVE_RATE_LEVEL", 0);
    }
    UserData* user() { return UserData::sharedUserData(); }
    // Not even the dropped field reaches the first star.
    void outOfStarReach() { screen->star1_score = screen->star2_score = screen->star3_score = 1000000000; }
    // The victory's line under the score, as the store decided it.
    std::string bestLine() {
        engine::Node* panel = result() ? widget(result()->getUi(), "win_panel") : nullptr;
        engine::Node* line = panel ? panel->getChildByTag(FinallyGame::kBestTag) : nullptr;
        if (!line || line->getChildren().empty()) return "(none)";
        auto* text = dynamic_cast<engine::LabelTTF*>(line->getChildren().back());
        return text ? text->getString() : "(none)";
    }
};

// The last shot lands 0.45 s after it was fired and completes the goal's group; the settle
// check comes 0.05 s later, while the group waits out its staggered removal (0.07 s a
// bubble) and has not scored. The decision must wait for it: a level won with its points.
TEST_F(EndOfLevelTest, TheDecisionWaitsForTheLastShotsGroupToBeRemoved) {
    play(1);
    auto* rules = dynamic_cast<RemoveLogic*>(screen->getBoard()->getRemoveLogic());
    ASSERT_NE(rules, nullptr);
    ASSERT_EQ(screen->game_score, 0);
    screen->ball_number = 0;
    rules->checkGameOver();  // as the launcher does after the last shot
    tick(27);
    rules->clearBubble({RowCol(0, 0), RowCol(0, 1)});  // the landing removes the two reds
    tick(5);
    EXPECT_FALSE(screen->used_gameover) << "decided 0.05 s after the landing, before the group scored";
    for (int i = 0; i < 60 * 30 && !result() && !revive(); ++i) tick();
    ASSERT_NE(result(), nullptr);
    EXPECT_TRUE(result()->isWon());
    EXPECT_GT(screen->game_score, 0);
    EXPECT_EQ(user()->GetLevelScore(1), screen->game_score);
}

TEST_F(EndOfLevelTest, AWonLevelThrowsItsShotsSavesOnceAndShowsItsStars) {
    play(1);
    const int shots = screen->ball_number;
    const int before = screen->game_score;
    meetGoal();
    ASSERT_NE(result(), nullptr);
    EXPECT_TRUE(result()->isWon());
    EXPECT_EQ(screen->ball_number, 0);
    EXPECT_EQ(effectCalls("bonus"), static_cast<size_t>(shots));
    EXPECT_GT(screen->game_score, before) << "the thrown shots score in the jars";
    const int stars = screen->getStarNum();
    EXPECT_EQ(stars, 2);
    EXPECT_EQ(user()->GetLevelStarNum(1), 2);
    EXPECT_EQ(user()->GetLevelScore(1), screen->game_score);
    EXPECT_EQ(user()->GetUnlockLevel(), 2);
    EXPECT_EQ(bestLine(), "New best!");
    const char* const images[3] = {"win_1star", "win_2star", "win_3star"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(widget(result()->getUi(), images[i])->isVisible(), i < stars) << images[i];

    // A second decision changes nothing: no second dialog, no second save.
    screen->game_score += 1000;
    screen->gameOver();
    EXPECT_EQ(resultDialogs(), 1);
    EXPECT_EQ(user()->GetLevelScore(1), screen->game_score - 1000);
}

TEST_F(EndOfLevelTest, AReplayWithALowerScoreKeepsTheBestAndUnlocksNothingMore) {
    user()->SetLevelScore(1, 1000000);
    user()->SetLevelStarNum(1, 3);
    user()->SetUnlockLevel(3, true);
    play(1);
    meetGoal();
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(user()->GetLevelScore(1), 1000000);
    EXPECT_EQ(user()->GetLevelStarNum(1), 3);
    EXPECT_EQ(user()->GetUnlockLevel(), 3);
    EXPECT_EQ(bestLine(), "Best 1000000");
}

TEST_F(EndOfLevelTest, GoalMetWithoutAStarIsALossWithNoReviveAndNothingSaved) {
    play(1);
    outOfStarReach();
    meetGoal();
    ASSERT_NE(result(), nullptr);
    EXPECT_FALSE(result()->isWon());
    EXPECT_EQ(revive(), nullptr);
    EXPECT_EQ(stored("GAME_RESURRECTION"), 0);
    EXPECT_EQ(user()->GetLevelStarNum(1), 0);
    EXPECT_EQ(user()->GetUnlockLevel(), 1);
}

// Tiles uncovered by falling bubbles reach the counter without being counted off the board
// by a pop: the counter the player sees decides, and the win is kept.
TEST_F(EndOfLevelTest, ATileGoalMetByFallsIsAWinThatIsSaved) {
    play(3);
    ASSERT_EQ(screen->goal_num, 2);
    screen->addGainGoalNumber(screen->goal_num);
    for (int i = 0; i < 60 * 30 && !result() && !screen->getChildByTag(PastimeLayer::kReviveTag); ++i) tick();
    ASSERT_NE(result(), nullptr) << "no revive offer for a met goal";
    EXPECT_TRUE(result()->isWon());
    EXPECT_GE(user()->GetLevelStarNum(3), 1);
    EXPECT_EQ(user()->GetUnlockLevel(), 1) << "level 3 is not the unlocked level; nothing more opens";
    EXPECT_EQ(user()->GetLevelScore(3), screen->game_score);
}

TEST_F(EndOfLevelTest, AboveTheRatingLevelTheRatingDialogComesFirst) {
    offerRatingFirst();
    play(1);
    meetGoal();
    EXPECT_NE(dynamic_cast<RatingStandIn*>(screen->getChildByTag(PastimeLayer::kReviveTag)), nullptr);
    EXPECT_EQ(result(), nullptr);
    EXPECT_EQ(user()->GetLevelStarNum(1), 2) << "the result is saved before the rating";
    screen->toWinlayer();
    ASSERT_NE(result(), nullptr);
    EXPECT_TRUE(result()->isWon());
}

// Rating pays a free revive after a loss; after a met goal without stars the field is gone
// and no shot could be fired, so the result opens instead of a frozen board.
TEST_F(EndOfLevelTest, ARatingReviveAfterTheFieldDroppedOpensTheResult) {
    offerRatingFirst();
    play(1);
    outOfStarReach();
    meetGoal();
    ASSERT_NE(screen->getChildByTag(PastimeLayer::kReviveTag), nullptr);
    screen->GameResurrection(nullptr);
    EXPECT_EQ(screen->getChildByTag(PastimeLayer::kReviveTag), nullptr);
    EXPECT_EQ(screen->ball_number, 0);
    ASSERT_NE(result(), nullptr);
    EXPECT_FALSE(result()->isWon());
}

TEST_F(EndOfLevelTest, GoalItemsStillFlyingFinishTheLevelBeforeTheDecision) {
    play(1);
    screen->_gain_goalnum = screen->goal_num;  // counted off the board, not yet arrived
    screen->gameOver();
    EXPECT_TRUE(screen->use_complate);
    EXPECT_TRUE(screen->m_EndingLock);
    EXPECT_TRUE(screen->getBoard()->getRemoveLogic()->getEndStarted());
    EXPECT_EQ(result(), nullptr);
    for (int i = 0; i < 60 * 30 && !result(); ++i) tick();
    ASSERT_NE(result(), nullptr);
    EXPECT_TRUE(result()->isWon());
}

// A bubble that fell and came to rest beside the jars sleeps for good; the settle check
// used to wait for it for ever.
TEST_F(EndOfLevelTest, ABubbleRestingOutsideTheJarsDoesNotHoldTheEndBack) {
    play(1);
    Papaw* bubble = screen->getBoard()->bubbleAt(2, 0);
    ASSERT_NE(bubble, nullptr);
    screen->getBoard()->takeOffGrid(bubble);
    bubble->fallBubble();
    bubble->GetBody()->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    bubble->GetBody()->SetAwake(false);
    screen->ball_number = 0;
    screen->getBoard()->getRemoveLogic()->checkGameOver();
    seconds(1.2f);
    EXPECT_NE(revive(), nullptr);
}

TEST_F(EndOfLevelTest, WhichDialogTheFirstReviveOfferOpens) {
    const long p89 = 1932735283L;  // the largest draw below 90 % of 2^31
    const long p90 = 1932735284L;
    struct Case {
        long r;
        bool video, rated;
        int level;
        bool rating;
    } cases[] = {{p89, true, false, 4, false}, {p90, true, false, 4, true},  {0, false, false, 4, true},
                 {p90, true, true, 4, false},  {0, false, true, 9, false},   {0, false, false, 3, false},
                 {p90, true, false, 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(PastimeLayer::offersRatingFirst(c.r, c.video, c.rated, c.level), c.rating)
            << c.r << " " << c.video << c.rated << " level " << c.level;
}

}  // namespace
