#include <vector>

#include "board/Obstacle.h"
#include "board/PapawDown.h"
#include "board/RemoveLogicHooks.h"
#include "board/spotContainer.h"
#include "engine/armature/Armature.h"
#include "engine/base/NotificationCenter.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TouchGroup.h"
#include "game/play/PlaySandbox.h"
#include "play/GuidUi.h"

namespace {

// Counts what the screen asks of the rules engine at the end of a level.
class CountingRules : public RemoveLogicHooks {
public:
    void update(float) override {}
    void checkRoundBall(Papaw*) override {}
    bool checkLightningBall(Papaw*) override { return false; }
    std::list<RowCol> checkFallBubble() override { return {}; }
    void FallBubble(const std::list<RowCol>&) override {}
    void completiong() override { ++completions; }
    int completions = 0;
};

// Holds the counting rules as a member, so the board may point at them only while the fixture is
// alive; TearDown sees to that.
class PastimeLayerTest : public PlaySandbox {
protected:
    // The shots counter is a LabelAtlas too, so the type alone would not do; the draw order tells
    // the pop-ups from it. The result follows child order, which lets callers take back() as the
    // newest pop-up.
    std::vector<engine::LabelAtlas*> scoreLabels() const {
        std::vector<engine::LabelAtlas*> out;
        for (engine::Node* child : screen->getChildren()) {
            auto* label = dynamic_cast<engine::LabelAtlas*>(child);
            if (label && child->getLocalZOrder() == PastimeLayer::kScorePopZ) out.push_back(label);
        }
        return out;
    }
    // Armatures also serve for stars and combo effects, so the flying layer's draw order is part
    // of the test for a goal item.
    std::vector<engine::Armature*> goalItems() const {
        std::vector<engine::Armature*> out;
        for (engine::Node* child : screen->getChildren()) {
            auto* item = dynamic_cast<engine::Armature*>(child);
            if (item && child->getLocalZOrder() == PastimeLayer::kFlyingZ) out.push_back(item);
        }
        return out;
    }
    // Takes a bubble off the grid as the rules do.
    void takeAway(int row, int column) {
        // The bubble is fetched before its cell is emptied, and leaves the grid before its removal
        // starts. An empty cell fails the assertion, which ends this helper but not the calling
        // test.
        Papaw* bubble = board()->m_BubbleGrid[row][column];
        ASSERT_NE(bubble, nullptr);
        board()->takeOffGrid(bubble);
        bubble->removeBubble2();
    }
    // Rules that count completions for the rest of the test; the board's own come back after.
    CountingRules* countCompletions() {
        m_realRules = board()->getRemoveLogic();
        board()->setRemoveLogic(&m_rules);
        return &m_rules;
    }
    // Puts the board's rules back before the base class takes the screen down, so the board does
    // not keep a pointer into this fixture. A test that dropped its screen sets it to null, and a
    // test that did not swap the rules is left alone.
    void TearDown() override {
        if (screen && board()->getRemoveLogic() == &m_rules) board()->setRemoveLogic(m_realRules);
        PlaySandbox::TearDown();
    }

private:
    CountingRules m_rules;
    RemoveLogicHooks* m_realRules = nullptr;
};

// Level 1 gives 20 shots, so a gift of 3 starts it at 23. Taking one shot updates count and label
// together and plays the sound; a reduction by 0 leaves the count at 22.
TEST_F(PastimeLayerTest, ShotsStartWithTheGiftAndCountDownOnTheLabel) {
    GlobalData::sharedGlobalData()->setGiftBubbleNum(3);
    startLevel(1);
    EXPECT_EQ(screen->getLaveBubbleNum(), 23);
    EXPECT_EQ(screen->m_ShotsLabel->getString(), "23");
    const size_t shootsBefore = effectCalls("shoot");
    screen->reduceBubble(1);
    EXPECT_EQ(screen->getLaveBubbleNum(), 22);
    EXPECT_EQ(screen->m_ShotsLabel->getString(), "22");
    EXPECT_EQ(effectCalls("shoot"), shootsBefore + 1);
    tick(6);
    screen->reduceBubble(0);
    EXPECT_EQ(screen->getLaveBubbleNum(), 22);
}

// A drawn gift belongs to the one game that takes it; later games of the run start without.
TEST_F(PastimeLayerTest, TheGameThatTakesTheGiftClearsIt) {
    // The gift is spent when the level starts, not when its shots are used: 20 + 1 = 21, and the
    // stored gift already reads 0 before a bubble is shot.
    GlobalData::sharedGlobalData()->setGiftBubbleNum(1);
    startLevel(1);
    EXPECT_EQ(screen->getLaveBubbleNum(), 21);
    EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), 0);
    startLevel(1);
    EXPECT_EQ(screen->getLaveBubbleNum(), 20) << "the next game of the run";
}

// Ten shots left skip the entries 4 and 8 and take 100000, white; five take 8, orange; three take
// 4, red.
TEST_F(PastimeLayerTest, ShotsLabelTakesTheLookOfTheFirstEntryAboveTheShotsLeft) {
    startLevel(1);
    // The game's configuration: 4 (red, 1.3), 8 (orange, 1.15), 100000 (white, 1.0).
    const struct {
        int shotsAfter;
        engine::Color3B colour;
        float scale;
    } cases[] = {{10, {255, 255, 255}, 1.0f}, {5, {255, 176, 48}, 1.15f}, {3, {255, 80, 60}, 1.3f}};
    for (const auto& c : cases) {
        // One more than the wanted count, because reduceBubble takes one off before the label is
        // styled.
        screen->ball_number = c.shotsAfter + 1;
        screen->reduceBubble(1);
        EXPECT_EQ(screen->m_ShotsLabel->getString(), std::to_string(c.shotsAfter));
        EXPECT_EQ(screen->m_ShotsLabel->getColor(), c.colour) << c.shotsAfter;
        EXPECT_FLOAT_EQ(screen->m_ShotsLabel->getScaleX(), c.scale) << c.shotsAfter;
    }
}

TEST_F(PastimeLayerTest, ScorePopUpTakesTheFirstBandAtOrAboveThePoints) {
    startLevel(1);
    std::vector<SCOREPARAM>& bands = UiConfig::getInstance()->scoreParams;
    // The bands belong to the shared UI configuration, so the test replaces their contents with
    // three of its own: up to 10 points at scale 1, up to 50 at scale 2, up to 100 at scale 3.
    bands.resize(3);
    const int thresholds[3] = {10, 50, 100};
    for (int i = 0; i < 3; ++i) {
        bands[i].socre = thresholds[i];
        bands[i].scalx = bands[i].scaly = 1.0f + i;
        bands[i].displaytime = 1.0f;
    }
    // 10 still belongs to the first band and 11 opens the second; 500 lies above the last
    // threshold and falls back to the last band.
    const struct {
        int points;
        float scale;
    } cases[] = {{5, 1.0f}, {10, 1.0f}, {11, 2.0f}, {60, 3.0f}, {500, 3.0f}};
    for (const auto& c : cases) {
        // Earlier pop-ups are still on the screen, so the test looks for one more than before
        // instead of exactly one.
        const size_t before = scoreLabels().size();
        screen->makeScoreLabel(c.points, engine::Vec2(300, 600), false);
        ASSERT_EQ(scoreLabels().size(), before + 1);
        EXPECT_FLOAT_EQ(scoreLabels().back()->getScaleX(), c.scale) << c.points;
        EXPECT_EQ(scoreLabels().back()->getString(), std::to_string(c.points));
    }
    // 120 frames are two seconds, past the one second of display time set above.
    tick(120);
    EXPECT_TRUE(scoreLabels().empty()) << "pop-ups remove themselves";
    // With no bands there is no style to choose, and the screen must make no label rather than
    // read an empty list.
    bands.clear();
    screen->makeScoreLabel(5, engine::Vec2(300, 600), false);
    EXPECT_TRUE(scoreLabels().empty());
}

// Jar points landing together climb as a ladder, each clear of the one below, and rise
// together; the shots counter and the encouragement words draw above every pop-up.
TEST_F(PastimeLayerTest, JarPointsLandingTogetherStackApartUnderTheShotsAndWords) {
    startLevel(1);
    for (int i = 0; i < 3; ++i) screen->makeScoreLabel(1000, engine::Vec2(360, 200), true);
    // The first three share one point and stack at heights 200, 242 and 284. This one is 200
    // points to the side, so it must start at 200 and not join their ladder.
    screen->makeScoreLabel(500, engine::Vec2(560, 200), true);
    std::vector<engine::LabelAtlas*> labels = scoreLabels();
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_FLOAT_EQ(labels[1]->getPositionY() - labels[0]->getPositionY(), 42.0f);
    EXPECT_FLOAT_EQ(labels[2]->getPositionY() - labels[1]->getPositionY(), 42.0f);
    EXPECT_FLOAT_EQ(labels[3]->getPositionY(), 200.0f) << "another jar's points keep their place";
    tick(20);
    EXPECT_NEAR(labels[2]->getPositionY() - labels[1]->getPositionY(), 42.0f, 0.01f) << "the ladder keeps its spacing";
    EXPECT_LT(PastimeLayer::kScorePopZ, PastimeLayer::kShotsZ);
    EXPECT_LT(PastimeLayer::kShotsZ, PastimeLayer::kFlyingZ);
    EXPECT_LT(PastimeLayer::kShotsZ, PastimeLayer::kPropDialogZ) << "the dialogs' dim covers the counter";
}

// The booster pictures and their count badges sit over the board: no hairball place may lie
// under them, at any screen shape.
TEST_F(PastimeLayerTest, NoBoosterPictureCoversAHairballPlace) {
    // The frames run from tall phones to a wide desktop window. The design width stays 720 while
    // the height follows the frame: 1080x2400 gives 720x1600, 768x1024 gives 720x960.
    for (const engine::Size frame : {engine::Size(720, 1280), engine::Size(1080, 2400), engine::Size(1440, 3200),
                                     engine::Size(768, 1024), engine::Size(1920, 1080)}) {
        // Frame and design size are set before the level starts, so that the screen is laid out
        // for this shape.
        engine::Director::getInstance()->setFrameSize(frame);
        engine::Director::getInstance()->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
        startLevel(2);
        for (int n = 1; n <= 3; ++n) {
            for (const std::string& name : {"main_skill" + std::to_string(n) + "_pic", "main_skill" + std::to_string(n) + "num_pic"}) {
                auto* picture = screen->m_Ui->getWidgetByName(name.c_str());
                ASSERT_NE(picture, nullptr) << name;
                // Two opposite corners taken to world space give the picture's box with its
                // parents' position and scale applied, in the same space as the pins below.
                const engine::Vec2 low = picture->convertToWorldSpace(engine::Vec2(0, 0));
                const engine::Vec2 high = picture->convertToWorldSpace(
                    engine::Vec2(picture->getContentSize().width, picture->getContentSize().height));
                for (int place = 0; place < Obstacle::kPlaceCount; ++place) {
                    const engine::Vec2 pin = board()->convertToWorldSpace(Obstacle::placePoint(place));
                    // A pin is 24 points across, its outline 2 more all round.
                    const float r = 14.0f;
                    // The pin counts as a square reaching 14 points each way, half of 24 plus 2.
                    // It is covered only if the two boxes overlap on both axes; merely touching
                    // edges pass, as the comparisons are strict.
                    const bool covered = pin.x + r > low.x && pin.x - r < high.x && pin.y + r > low.y && pin.y - r < high.y;
                    EXPECT_FALSE(covered) << name << " covers hairball place " << place << " at " << frame.width << "x"
                                          << frame.height;
                }
            }
        }
    }
}

// The tutorial's hand waits while the player aims, and comes back when the finger lifts.
TEST_F(PastimeLayerTest, TheTutorialHandHidesWhileThePlayerAims) {
    startLevel(1);
    auto* guide = dynamic_cast<GuidUi*>(screen->getChildByTag(PastimeLayer::kGuideTag));
    ASSERT_NE(guide, nullptr);
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    using Phase = engine::TouchDispatcher::Phase;
    // Taps through the tutorial's pages until the hand appears. The limit of eight keeps a
    // tutorial that never shows it from looping forever; the assertion after the loop then fails.
    for (int page = 0; page < 8 && !guide->getFinger(); ++page) {
        engine::ui::Widget* next = guide->getUi()->getWidgetByName("guid_skip_pic");
        ASSERT_NE(next, nullptr);
        touches->handleTouch(Phase::Began, 1, next->getWorldPosition());
        touches->handleTouch(Phase::Ended, 1, next->getWorldPosition());
        tick(40);
    }
    ASSERT_NE(guide->getFinger(), nullptr) << "level 1's tutorial ends on the hand";
    tick(40);
    EXPECT_TRUE(guide->getFinger()->isVisible());
    touches->handleTouch(Phase::Began, 0, engine::Vec2(300, 900));
    tick(1);
    // Makes sure that aiming really began; otherwise a hidden hand would say nothing about the
    // aim.
    ASSERT_TRUE(board()->m_AimLine->getDrawing());
    EXPECT_FALSE(guide->getFinger()->isVisible());
    // Lifted low, by the jars: no shot, the line goes, the hand comes back.
    touches->handleTouch(Phase::Ended, 0, engine::Vec2(100, 60));
    tick(1);
    // The guide must still be the same child before its finger is read again, since a shot could
    // have closed the tutorial.
    ASSERT_EQ(screen->getChildByTag(PastimeLayer::kGuideTag), guide);
    EXPECT_TRUE(guide->getFinger()->isVisible());
}

// Combos 0 and 1 leave the points as they are, 3 turns 5 into 15 and 4 turns 20 into 80. The
// closing 0 shows that the multiplier falls back, and the 500 jar points stay 500 under a combo of
// 3.
TEST_F(PastimeLayerTest, CombosMultiplyRemovedBubblesButNotJarPoints) {
    startLevel(1);
    const struct {
        int combo;
        int points;
        int gained;
    } cases[] = {{0, 5, 5}, {1, 5, 5}, {3, 5, 15}, {4, 20, 80}, {0, 5, 5}};
    for (const auto& c : cases) {
        screen->gameComb(c.combo);
        const int before = screen->game_score;
        screen->addScore(c.points, engine::Vec2(200, 700), nullptr);
        EXPECT_EQ(screen->game_score - before, c.gained) << "combo " << c.combo;
    }
    screen->gameComb(3);
    const int before = screen->game_score;
    screen->addBigScore(500, engine::Vec2(360, 200));
    EXPECT_EQ(screen->game_score - before, 500);
}

// The sound belongs to the moment the count is 5: neither passing it at 6 nor doubling it at 10
// plays it again.
TEST_F(PastimeLayerTest, FiveComboSoundPlaysOnlyAtFive) {
    startLevel(1);
    for (int combo : {1, 4, 5, 6, 10}) {
        screen->gameComb(combo);
        tick(6);
    }
    EXPECT_EQ(effectCalls("5combo"), 1u);
}

TEST_F(PastimeLayerTest, ComboEffectsFollowTheCount) {
    startLevel(1);
    // pop at 3 (current), glow1 up to 5, glow2 from there on.
    ASSERT_EQ(screen->combo_arms.size(), 3u);
    ASSERT_EQ(screen->combo_fonts.size(), 3u);
    // Each row gives the two glows and the index of the number display expected at that count:
    // display 0 at 2, display 1 at 3 and 4, display 2 at 6 and 12. An index of -1 means no number
    // is checked.
    const struct {
        int combo;
        bool glow1, glow2;
        const char* numberMovement;  // of the chosen number display
        int display;
    } cases[] = {{2, false, false, "fx_combo_num1_show", 0}, {3, true, false, "fx_combo_num2_show", 1},
                 {4, true, false, "fx_combo_num2_show", 1},
                 {6, false, true, "fx_combo_num3_show", 2}, {12, false, true, "fx_combo_num3_show", 2},
                 {0, false, false, nullptr, -1}};
    for (const auto& c : cases) {
        screen->gameComb(c.combo);
        EXPECT_EQ(screen->combo_arms[1].active, c.glow1) << c.combo;
        EXPECT_EQ(screen->combo_arms[2].active, c.glow2) << c.combo;
        if (c.display < 0) continue;
        const COMBOFONTWITHHIT& shown = screen->combo_fonts[c.display];
        EXPECT_EQ(shown.armature->getAnimation()->getCurrentMovementID(), c.numberMovement);
        EXPECT_EQ(shown.label->getString(), std::to_string(c.combo));
    }
    // Read after the last row has ended the combo: the glow is inactive by then, but its animation
    // still names the movement it was last given.
    EXPECT_EQ(screen->combo_arms[1].armature->getAnimation()->getCurrentMovementID(), "fx_comboFX_glow1_add");
}

TEST_F(PastimeLayerTest, StarsLightAtTheirThresholdsOnceEach) {
    startLevel(1);  // thresholds 100, 200, 300
    screen->game_score = 99;
    tick();
    EXPECT_FALSE(screen->star_shown[0]);
    EXPECT_EQ(screen->m_ProgressBar->getPercent(), 32);
    // One call starts one star, the highest reached first: with 250 points the first call lights
    // star 2 and the second star 1. Star 3 needs 300 and stays dark.
    screen->game_score = 250;  // past stars 1 and 2 at once
    screen->setStarShow();
    EXPECT_FALSE(screen->star_shown[0]);
    EXPECT_TRUE(screen->star_shown[1]);
    screen->setStarShow();
    EXPECT_TRUE(screen->star_shown[0]);
    EXPECT_FALSE(screen->star_shown[2]);
    // Both stars are still under way, so haveArmPlay must report a running animation; the loop
    // below waits for the count of flying stars to return to 0.
    EXPECT_EQ(screen->star_flying, 2);
    EXPECT_TRUE(screen->haveArmPlay());
    EXPECT_EQ(screen->getStarNum(), 2);
    for (int i = 0; i < 600 && screen->star_flying > 0; ++i) tick();
    EXPECT_EQ(screen->star_flying, 0);
    EXPECT_EQ(screen->star_arm[0]->getAnimation()->getCurrentMovementID(), "fx_goalStar_get");
    EXPECT_EQ(screen->star_arm[0]->getPosition(), engine::Vec2(0, 0)) << "the star ends on its mark";
    const size_t begins = effectCalls("starbegin");
    // The score drops below the thresholds and passes two of them again. The shown flags are
    // already set, so no new start sound may be heard.
    screen->game_score = 0;
    tick(2);
    screen->game_score = 260;
    tick(2);
    EXPECT_EQ(effectCalls("starbegin"), begins) << "a star animates once per attempt";
}

// Follows three counters: sign_gain_goal rises when a removal is certain, _gain_goalnum when it is
// shown, and gain_goalnum here comes from counting the grid's open tiles.
TEST_F(PastimeLayerTest, TileGoalCountsUncoveredTilesOnTheGrid) {
    startLevel(1);  // tiles at (1,1) and (2,4) under bubbles, (3,5) open, one record off the grid
    ASSERT_EQ(screen->level_type, 0);
    EXPECT_EQ(screen->goal_arm_name, "fx_star");
    // Only the tile at (3,5) has no bubble over it, so the count is 1.
    screen->checkGameCollect(0.0f);
    EXPECT_EQ(screen->gain_goalnum, 1);
    screen->sureRemoveBubble(board()->m_BubbleGrid[1][1]);
    // No tile lies under this bubble, so its removal must leave sign_gain_goal at the 1 that the
    // bubble at (1,1) gave.
    screen->sureRemoveBubble(board()->m_BubbleGrid[0][0]);
    EXPECT_EQ(screen->sign_gain_goal, 1);
    screen->showRemoveBubble(board()->m_BubbleGrid[1][1]);
    EXPECT_EQ(screen->_gain_goalnum, 1);
    ASSERT_EQ(goalItems().size(), 1u);
    EXPECT_EQ(goalItems()[0]->getPosition(), board()->m_DownGrid[1][1]->getPosition());
    // The two calls above changed the counters but left the bubble in its cell; once it is off the
    // grid, the recount finds two open tiles.
    takeAway(1, 1);
    screen->checkGameCollect(0.0f);
    EXPECT_EQ(screen->gain_goalnum, 2);
    screen->popStarNumber();  // a new bubble covered a tile
    // Covering a tile takes one from each of the three counters: 1 to 0, 1 to 0 and 2 to 1. The
    // goal label then reads reached:goal, 1:3.
    EXPECT_EQ(screen->sign_gain_goal, 0);
    EXPECT_EQ(screen->_gain_goalnum, 0);
    EXPECT_EQ(screen->gain_goalnum, 1);
    tick();
    EXPECT_EQ(screen->m_GoalLabel->getStringValue(), "1:3");
}

TEST_F(PastimeLayerTest, KindGoalCountsArrivedItemsOnce) {
    startLevel(2);  // two cats, goal 2
    ASSERT_EQ(screen->level_type, 1);
    EXPECT_EQ(screen->goal_arm_name, "fx_cat");
    // The swap comes after the start, when the level's board exists, and before the goal is met,
    // so the one completion call lands in the counter.
    CountingRules* rules = countCompletions();
    for (int column : {2, 3}) {
        Papaw* cat = board()->m_BubbleGrid[2][column];
        screen->sureRemoveBubble(cat);
        screen->showRemoveBubble(cat);
    }
    screen->sureRemoveBubble(board()->m_BubbleGrid[0][0]);
    screen->showRemoveBubble(board()->m_BubbleGrid[0][0]);
    EXPECT_EQ(screen->sign_gain_goal, 2);
    // The win is already known from the certain removals, before a single cat has arrived;
    // gain_goalnum stays at 0 until the items land.
    EXPECT_TRUE(screen->isGameWin());
    EXPECT_EQ(screen->_gain_goalnum, 2);
    EXPECT_EQ(goalItems().size(), 2u);
    EXPECT_EQ(screen->gain_goalnum, 0) << "counted on arrival";
    for (int i = 0; i < 600 && screen->gain_goalnum < 2; ++i) tick();
    EXPECT_EQ(screen->gain_goalnum, 2);
    EXPECT_TRUE(screen->game_win);
    EXPECT_TRUE(screen->m_EndingLock);
    // Adding 0 with the count still at the goal runs the check again; the ending must not start a
    // second time.
    screen->addGainGoalNumber(0);
    EXPECT_EQ(rules->completions, 1) << "reaching the goal again starts nothing";
    tick(120);
    EXPECT_TRUE(goalItems().empty()) << "items leave at their collect event";
}

TEST_F(PastimeLayerTest, GemGoalCountsGemsAndFliesToTheGoalPicture) {
    startLevel(3);  // one gem, goal 1
    ASSERT_EQ(screen->level_type, 2);
    Papaw* gem = board()->m_BubbleGrid[2][4];
    ASSERT_NE(gem, nullptr);
    // A bubble that is no gem must not count: with a goal of 1, a single wrong count would already
    // win the level.
    screen->sureRemoveBubble(board()->m_BubbleGrid[0][0]);
    EXPECT_FALSE(screen->isGameWin());
    screen->sureRemoveBubble(gem);
    EXPECT_TRUE(screen->isGameWin());
    const size_t meows = effectCalls("catsave");
    screen->showRemoveBubble(gem);
    EXPECT_EQ(effectCalls("catsave"), meows + 1);
    ASSERT_EQ(goalItems().size(), 1u);
    engine::Armature* item = goalItems()[0];
    // The item leaves the screen by itself after landing, so an extra reference keeps it alive for
    // the position checks. The checks up to the release are EXPECTs: an ASSERT could return early
    // and leave the reference held.
    item->retain();
    for (int i = 0; i < 600 && screen->gain_goalnum < 1; ++i) tick();
    EXPECT_EQ(screen->gain_goalnum, 1);
    const engine::Vec2 picture = screen->m_GoalPic->getWorldPosition();
    EXPECT_NEAR(item->getPosition().x, picture.x, 0.5f);
    EXPECT_NEAR(item->getPosition().y, picture.y, 0.5f);
    item->release();
}

// Arming spends one at once and disarming refunds it. The first booster goes 2, 1 and back to 2 as
// the second is armed and goes from 1 to 0; the shot then disarms the second without a refund.
TEST_F(PastimeLayerTest, ArmingAnotherBoosterGivesTheFirstBack) {
    GlobalData* global = GlobalData::sharedGlobalData();
    startLevel(1);
    global->SetXXSkillNum(screen->skill_id[0], 2);
    global->SetXXSkillNum(screen->skill_id[1], 1);
    global->SetXXSkillNum(screen->skill_id[2], -4);
    // A frame lets the screen take over the counts just stored. A booster with none left shows its
    // button, one with some left hides it.
    tick();
    EXPECT_EQ(screen->skill_count[2], 0) << "a negative count reads as 0";
    EXPECT_TRUE(screen->m_SkillButtons[2]->isVisible());
    EXPECT_FALSE(screen->m_SkillButtons[0]->isVisible());
    screen->changeUseSkillFlag(true, false, false);
    screen->changeUseSkillFlag(false, true, false);
    EXPECT_EQ(global->GetXXSkillNum(screen->skill_id[0]), 2);
    EXPECT_EQ(global->GetXXSkillNum(screen->skill_id[1]), 0);
    screen->reduceBubble(1);
    EXPECT_FALSE(screen->skill_armed[1]);
    EXPECT_EQ(global->GetXXSkillNum(screen->skill_id[1]), 0) << "a shot keeps the booster spent";
}

TEST_F(PastimeLayerTest, BoosterPictureRefusesOnceTheGoalIsMetOrTheShotsAreGone) {
    GlobalData* global = GlobalData::sharedGlobalData();
    startLevel(1);
    ASSERT_NE(board()->m_ReadyBubble, nullptr);
    global->SetXXSkillNum(screen->skill_id[0], 3);
    tick();
    engine::ui::Widget* bomb = screen->m_SkillPics[0];
    // Calls the callback directly with both halves of a tap, so the result does not depend on
    // where the picture lies on the screen.
    auto tap = [&] {
        screen->mainUseSkillCallback(bomb, engine::ui::TouchEventType::BEGAN);
        screen->mainUseSkillCallback(bomb, engine::ui::TouchEventType::ENDED);
    };
    // The first tap is refused because no shots are left, the second because the goal count is
    // reached.
    screen->ball_number = 0;
    tap();
    screen->ball_number = 10;
    screen->gain_goalnum = screen->goal_num;
    tap();
    EXPECT_FALSE(screen->skill_armed[0]);
    screen->gain_goalnum = 0;
    tap();
    EXPECT_TRUE(screen->skill_armed[0]);
    // 3 - 1 = 2 also shows that the two refused taps spent nothing.
    EXPECT_EQ(global->GetXXSkillNum(screen->skill_id[0]), 2);
    EXPECT_TRUE(board()->m_ReadyBubble->getIsZhaDan());
}

// Arming a booster turns the loaded bubble into it; the aim dots follow at once, each
// booster with the booster dot, instead of keeping the colour of the bubble it replaced.
TEST_F(PastimeLayerTest, ArmingABoosterGivesTheAimLineTheBoosterDot) {
    GlobalData* global = GlobalData::sharedGlobalData();
    startLevel(1);
    ASSERT_NE(board()->m_ReadyBubble, nullptr);
    for (int i = 0; i < 3; ++i) global->SetXXSkillNum(screen->skill_id[i], 2);
    tick();
    // The texture cache hands out one shared texture per path, so comparing pointers is enough to
    // tell which dot picture is in use.
    engine::Texture2D* boosterDot =
        engine::TextureCache::getInstance()->addImage("point/fx_hong.png");
    ASSERT_NE(boosterDot, nullptr);
    // The dots must start out different, or the checks after arming would pass without any change.
    ASSERT_NE(board()->m_AimLine->dots().front()->getTexture(), boosterDot)
        << "a plain bubble is loaded";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        screen->mainUseSkillCallback(screen->m_SkillPics[i], engine::ui::TouchEventType::BEGAN);
        screen->mainUseSkillCallback(screen->m_SkillPics[i], engine::ui::TouchEventType::ENDED);
        ASSERT_TRUE(screen->skill_armed[i]);
        // The dots change their look but not their number or parent: the full set must still hang
        // on the board after each change of booster.
        ASSERT_EQ(board()->m_AimLine->dots().size(), static_cast<size_t>(spotContainer::kDotCount));
        for (engine::Sprite* dot : board()->m_AimLine->dots()) {
            EXPECT_EQ(dot->getTexture(), boosterDot);
            EXPECT_EQ(dot->getParent(), board());
        }
    }
}

TEST_F(PastimeLayerTest, ObserversAreRegisteredOnceAndLeaveWithTheScreen) {
    startLevel(1);
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    for (const char* name : PastimeLayer::kNotifications) EXPECT_TRUE(centre->hasObserver(screen, name)) << name;
    // A fresh layer stands in for the open dialog; the purchase notification must make the screen
    // let go of it.
    screen->m_PropDialog = engine::Layer::create();
    centre->postNotification("buy_xn_nnn_msg");
    EXPECT_EQ(screen->m_PropDialog, nullptr);
    // Kept as a bare address to look up observers by; the screen it pointed to is not touched
    // again.
    const void* gone = screen;
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // The new scene takes over as frames run, and the old screen leaves with its own scene.
    tick(2);
    // Tells TearDown that there is no screen left to ask for a board.
    screen = nullptr;
    for (const char* name : PastimeLayer::kNotifications) EXPECT_FALSE(centre->hasObserver(gone, name)) << name;
}

// hasObserver answers only yes or no, so a doubled registration would go unseen there. The number
// removed shows it: one extra would give 8.
TEST_F(PastimeLayerTest, EachNotificationHasOneRegistration) {
    startLevel(1);
    EXPECT_EQ(engine::NotificationCenter::getInstance()->removeAllObservers(screen), 7);
}

}  // namespace
