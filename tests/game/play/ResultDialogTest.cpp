/*
 * Drives the dialog shown at the end of a level from inside a sandboxed play screen. A test plays
 * a level, puts the outcome into GlobalData, lets the screen open the dialog, then taps its
 * buttons or advances time and looks at the scene. The fixture listens for the three result
 * notifications and appends their names to one string, so a single comparison shows which answers
 * were posted, in what order and how often. Flags and counters in GlobalData, UserData and
 * SoundControl outlive a dialog, which is why tests with several rounds reset them or compare
 * against a starting value.
 */
#include "data/UiConfig.h"
#include <string>

#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/TextAtlas.h"
#include "game/play/EndTestSandbox.h"
#include "state/UserData.h"

namespace {

class ResultDialogTest : public EndTestSandbox {
protected:
    void SetUp() override {
        EndTestSandbox::SetUp();
        // The fixture itself is the observer target, so TearDown can drop the three registrations
        // with one call. The lambda copies name because the loop variable changes with each round.
        for (const char* name : {"result_menu_msg", "result_replay_msg", "result_next_msg"})
            engine::NotificationCenter::getInstance()->addObserver(this, name, [this, name](engine::Ref*) {
                posted += name;
                posted += ";";
            });
    }
    void TearDown() override {
        // The observers write to posted through this, so they have to be gone before the fixture
        // is destroyed.
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        EndTestSandbox::TearDown();
    }
    // The outcome, score and stars must be stored before toWinlayer, because the dialog takes what
    // it shows from GlobalData. The result can be null, so callers assert on it before use.
    FinallyGame* open(bool won, int stars, int score = 1234) {
        GlobalData::sharedGlobalData()->setGameWin(won);
        GlobalData::sharedGlobalData()->setCurrentGainScoreandStar(score, stars);
        screen->toWinlayer();
        return result();
    }
    bool leftThroughTransition() const { return running()->getChildByTag(kTransitionTag) != nullptr; }
    // Star effects are recognised by their z-order among the dialog's direct children; nothing
    // deeper in the tree is counted.
    int starEffects(FinallyGame* dialog) const {
        int n = 0;
        for (engine::Node* child : dialog->getChildren()) n += child->getLocalZOrder() == FinallyGame::kStarZ;
        return n;
    }
    std::string posted;
};

TEST_F(ResultDialogTest, EachButtonPostsItsNotificationAndTheScreenLeavesThroughTheTransition) {
    // Only the continue button moves the level, from 1 to 2; the other rows stay on 1. Both menu
    // rows expect the gift-or-game flag set, and the continue and restart rows expect it clear.
    struct Case {
        bool won;
        const char* button;
        const char* notification;
        int levelAfter;
        bool giftOrGame;
    } cases[] = {{true, "btn_continue", "result_next_msg;", 2, false},
                 {true, "btn_menu", "result_menu_msg;", 1, true},
                 {false, "btn_restart", "result_replay_msg;", 1, false},
                 {false, "btn_menu", "result_menu_msg;", 1, true}};
    for (const Case& c : cases) {
        play(1);
        // The string keeps growing within a test, so without this the second row would read
        // "result_next_msg;result_menu_msg;".
        posted.clear();
        transitions = 0;
        FinallyGame* dialog = open(c.won, c.won ? 2 : 0);
        ASSERT_NE(dialog, nullptr);
        tap(widget(dialog->getUi(), c.button));
        EXPECT_TRUE(dialog->isTouchLocked());
        tap(widget(dialog->getUi(), c.button));  // locked: no second answer
        seconds(0.5f);
        EXPECT_EQ(posted, c.notification) << c.button;
        EXPECT_EQ(transitions, 1) << c.button;
        EXPECT_TRUE(leftThroughTransition()) << c.button;
        EXPECT_EQ(UserData::sharedUserData()->currentLevel, c.levelAfter) << c.button;
        EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftOrGame(), c.giftOrGame) << c.button;
    }
}

TEST_F(ResultDialogTest, OnAWonLevelTheReplayButtonIsOff) {
    play(1);
    FinallyGame* dialog = open(true, 3);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(widget(dialog->getUi(), "btn_restart")->isEnabled());
    // Besides the enabled flag, a real tap is tried: it must post nothing and leave the very same
    // dialog open.
    tap(widget(dialog->getUi(), "btn_restart"));
    seconds(0.5f);
    EXPECT_EQ(posted, "");
    EXPECT_EQ(result(), dialog);
}

TEST_F(ResultDialogTest, NextAndReplayChooseTheLevelAndTheWayBack) {
    // Advancing depends on two limits. With 60 levels configured, level 1 becomes 2, while 3 stays
    // 3 because no fourth level file exists. With levelCount 2, level 2 is the last one: the
    // number still moves to 3, but the level map opens directly and no transition is made.
    struct Case {
        int level;
        int levelCount;
        int levelAfter;
        bool throughMap;  // the gift box comes first
        bool mainSceneAtOnce;
    } cases[] = {{1, 60, 2, false, false},  // 3 level files here
                 {3, 60, 3, false, false},  // the last file keeps its number
                 {5, 60, 5, false, false}, {2, 2, 3, false, true}};
    for (const Case& c : cases) {
        play(1);
        transitions = levelMaps = 0;
        // Set after play(1), which puts the current level back to 1 at the start of each row.
        UiConfig::getInstance()->levelCount = c.levelCount;
        UserData::sharedUserData()->currentLevel = c.level;
        screen->goToNextLevel(nullptr);
        EXPECT_EQ(UserData::sharedUserData()->currentLevel, c.levelAfter) << c.level;
        EXPECT_EQ(levelMaps, c.mainSceneAtOnce ? 1 : 0) << c.level;
        EXPECT_EQ(transitions, c.mainSceneAtOnce ? 0 : 1) << c.level;
        if (!c.mainSceneAtOnce) {
            EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftOrGame(), c.throughMap) << c.level;
        }
    }
    // These two levels sit on either side of the limit: replaying 5 leaves both gift flags clear,
    // replaying 6 sets them.
    for (int level : {5, 6}) {
        play(1);
        UserData::sharedUserData()->currentLevel = level;
        screen->replayGameMainUi(nullptr);
        EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftOrGame(), level > 5) << level;
        EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftShow(), level > 5) << level;
    }
}

TEST_F(ResultDialogTest, StarEffectsStartAtTheirTimesOnTheirStars) {
    play(1);
    FinallyGame* dialog = open(true, 3);
    ASSERT_NE(dialog, nullptr);
    // The waits add up to 0.15, 0.25, 0.65, 0.75, 1.15 and 1.25 seconds, so each pair brackets one
    // start: an effect appears within a tenth of a second, half a second after the one before.
    const std::pair<float, int> timeline[] = {{0.15f, 0}, {0.1f, 1}, {0.4f, 1}, {0.1f, 2}, {0.4f, 2}, {0.1f, 3}};
    for (const auto& [wait, effects] : timeline) {
        seconds(wait);
        EXPECT_EQ(starEffects(dialog), effects);
    }
    EXPECT_EQ(effectCalls("star1") + effectCalls("star2") + effectCalls("star3"), 3u);
    const char* const anchors[3] = {"win_1star_2", "win_2star_2", "win_3star_2"};
    // k advances only on star children, so the first effect in child order is compared with the
    // first star, the second with the second, and so on.
    int k = 0;
    for (engine::Node* child : dialog->getChildren()) {
        if (child->getLocalZOrder() != FinallyGame::kStarZ) continue;
        const engine::Vec2 star = widget(dialog->getUi(), anchors[k++])->getWorldPosition();
        // The first effect starts while the panel still grows in (scale just under 1).
        EXPECT_NEAR(child->getPositionX(), star.x, 4.0f);
        EXPECT_NEAR(child->getPositionY(), star.y, 4.0f);
    }
}

// Confetti and coins rest hidden, fly while the stars light, and are gone again once it ends.
TEST_F(ResultDialogTest, AWinCelebratesBesideTheFixedActionsAndLeavesNothingBehind) {
    play(1);
    FinallyGame* dialog = open(true, 3);
    ASSERT_NE(dialog, nullptr);
    // Counts the pieces that are not fully transparent, from prefix0 up to count - 1. A missing
    // piece fails the expectation and adds nothing, as the null check comes before the opacity is
    // read.
    const auto shown = [dialog](const char* prefix, int count) {
        int n = 0;
        for (int i = 0; i < count; ++i) {
            engine::ui::Widget* piece = widget(dialog->getUi(), (prefix + std::to_string(i)).c_str());
            EXPECT_NE(piece, nullptr) << prefix << i;
            n += piece && piece->getOpacity() > 0;
        }
        return n;
    };
    EXPECT_EQ(shown("win_confetti", 28) + shown("win_coin", 7), 0);
    // By 1.6 seconds the third star has started, so the stars and the flying pieces can be checked
    // at the same moment.
    seconds(1.6f);
    EXPECT_GT(shown("win_confetti", 28), 10);
    EXPECT_GT(shown("win_coin", 7), 0);
    EXPECT_EQ(starEffects(dialog), 3) << "the stars keep their times";
    seconds(2.5f);
    EXPECT_FALSE(engine::ui::ActionManagerEx::getInstance()->isActionPlaying("Victory_UI.ExportJson", "celebrate"));
    EXPECT_EQ(shown("win_confetti", 28) + shown("win_coin", 7), 0);
    EXPECT_FLOAT_EQ(widget(dialog->getUi(), "AtlasLabel_score")->getScaleX(), 1.0f);
    tap(widget(dialog->getUi(), "btn_continue"));
    seconds(0.5f);
    EXPECT_EQ(posted, "result_next_msg;");
}

TEST_F(ResultDialogTest, ALostLevelLightsNoStarAndTheMusicComesBackWithATouch) {
    // Sound is switched on first, so that a muted state seen later can only come from the dialog.
    SoundControl::sharedSoundControl()->SetIsSoundOn(true);
    play(1);
    FinallyGame* dialog = open(false, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(SoundControl::sharedSoundControl()->isMusicMuted());
    // Longer than the 1.25 seconds by which a three-star win has lit its last star, so a late
    // effect would show up here.
    seconds(1.5f);
    EXPECT_EQ(starEffects(dialog), 0);
    EXPECT_EQ(effectCalls("lose"), 1u);
    auto* score = dynamic_cast<engine::ui::TextAtlas*>(widget(dialog->getUi(), "AtlasLabel_score"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getStringValue(), "1234");
    tap(widget(dialog->getUi(), "btn_menu"));
    EXPECT_FALSE(SoundControl::sharedSoundControl()->isMusicMuted());
}

// A player who quits while the dialog is up keeps the music on for the next run.
TEST_F(ResultDialogTest, TheDialogsSilenceNeverReachesTheStoredMusicSwitch) {
    SoundControl::sharedSoundControl()->SetIsSoundOn(true);
    play(1);
    // The counter may already be above zero, so the final check compares it with this starting
    // value plus one for each of the two dialogs.
    const int opened = GlobalData::sharedGlobalData()->getGameResut();
    for (bool won : {true, false}) {
        FinallyGame* dialog = open(won, won ? 2 : 0);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(UserData::sharedUserData()->GetIsSoundOn());
        EXPECT_TRUE(SoundControl::sharedSoundControl()->GetIsSoundOn());
        // No button is tapped: taking the dialog off the scene must lift the mute as well.
        dialog->removeFromParent();
        seconds(0.1f);
        EXPECT_FALSE(SoundControl::sharedSoundControl()->isMusicMuted()) << "the music comes back when it goes";
    }
    EXPECT_EQ(GlobalData::sharedGlobalData()->getGameResut(), opened + 2) << "one count a dialog";
}

}  // namespace
