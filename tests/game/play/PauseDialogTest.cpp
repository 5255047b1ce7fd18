/*
 * Drives the pause dialog through simulated touches and checks its two switches, its three buttons
 * and its placement. The shared fixture counts the three pause notifications from before the
 * dialog exists, so a test can tell "not posted" from "posted twice". A test opens the dialog on
 * the running scene, lets its opening animation play, taps widgets by name and then compares
 * counts, stored switches and the dialog's parent. The placement test stands apart: it needs no
 * scene, as it calls a static function.
 */
#include <gtest/gtest.h>

#include "engine/platform/UserDefault.h"
#include "engine/ui/CheckBox.h"
#include "game/play/PropDialogsSandbox.h"
#include "play/LullGame.h"

using engine::ui::CheckBox;

namespace {

class PauseDialogTest : public DialogSandbox {
protected:
    void SetUp() override {
        DialogSandbox::SetUp();
        for (const char* name : {"pause_menu_msg", "pause_replay_msg", "pause_continue_msg"}) countPosts(name);
    }

    // A `settle` of 30 frames is half a second at 1/60 s a frame, enough for the opening
    // animation; pass 1 to touch the dialog while it still opens.
    LullGame* open(int settle = 30) {
        LullGame* dialog = LullGame::create();
        // ASSERT_NE needs a void function, so a failure is recorded here and null goes back for
        // the caller to assert on.
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        scene()->addChild(dialog, LullGame::kUiZ);
        tick(settle);
        return dialog;
    }
    static CheckBox* box(LullGame* dialog, const char* name) {
        return dynamic_cast<CheckBox*>(find(dialog->getUi(), name));
    }
    // A key that was never written reads as true, so only a false result proves that something was
    // stored.
    static bool stored(const char* key) { return engine::UserDefault::getInstance()->getBoolForKey(key, true); }
    static SoundControl* sound() { return SoundControl::sharedSoundControl(); }
};

// The names cross: `music` goes through SetIsSoundOn and shows on CheckBox_music, `effects` goes
// through SetIsMusicOn and shows on CheckBox_sound.
struct SwitchCase {
    bool music;    // "SOUND_ON"
    bool effects;  // "MUSIC_ON"
};

class PauseSwitchStartTest : public PauseDialogTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(PauseSwitchStartTest, EachBoxIsSelectedWhileItsSwitchIsOff) {
    sound()->SetIsSoundOn(GetParam().music);
    sound()->SetIsMusicOn(GetParam().effects);
    LullGame* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(box(dialog, "CheckBox_music")->isSelected(), !GetParam().music);
    EXPECT_EQ(box(dialog, "CheckBox_sound")->isSelected(), !GetParam().effects);
}

INSTANTIATE_TEST_SUITE_P(Cases, PauseSwitchStartTest,
                         ::testing::Values(SwitchCase{true, true}, SwitchCase{true, false}, SwitchCase{false, true},
                                           SwitchCase{false, false}));

TEST_F(PauseDialogTest, MusicBoxSwitchesTheMusicAndSoundBoxTheEffectsWithoutClosing) {
    LullGame* dialog = open();
    ASSERT_NE(dialog, nullptr);
    tap(box(dialog, "CheckBox_music"));
    EXPECT_FALSE(sound()->GetIsSoundOn());
    EXPECT_FALSE(stored("SOUND_ON"));
    EXPECT_TRUE(stored("MUSIC_ON"));
    EXPECT_TRUE(box(dialog, "CheckBox_music")->isSelected());
    EXPECT_FALSE(dialog->isLocked());

    tap(box(dialog, "CheckBox_sound"));
    EXPECT_FALSE(sound()->GetIsMusicOn());
    EXPECT_FALSE(stored("MUSIC_ON"));
    EXPECT_TRUE(box(dialog, "CheckBox_sound")->isSelected());

    tap(box(dialog, "CheckBox_music"));
    EXPECT_TRUE(stored("SOUND_ON"));
    EXPECT_FALSE(box(dialog, "CheckBox_music")->isSelected());
    // Half a second more, so that a close started by one of the taps would have time to show.
    tick(30);
    EXPECT_NE(dialog->getParent(), nullptr);
    EXPECT_EQ(posts("pause_continue_msg") + posts("pause_menu_msg") + posts("pause_replay_msg"), 0);
}

TEST_F(PauseDialogTest, ButtonsWaitForTheOpeningAnimationButTheBoxesDoNot) {
    // One frame only: the animation is still running when the first taps arrive.
    LullGame* dialog = open(1);
    ASSERT_NE(dialog, nullptr);
    tap(find(dialog->getUi(), "btn_menu"));
    EXPECT_EQ(posts("pause_menu_msg"), 0);
    tap(box(dialog, "CheckBox_sound"));
    EXPECT_FALSE(sound()->GetIsMusicOn());
    tick(30);
    tap(find(dialog->getUi(), "btn_menu"));
    EXPECT_EQ(posts("pause_menu_msg"), 1);
}

struct ButtonCase {
    const char* button;
    const char* notification;
    // True when the dialog has lost its parent as soon as the tap returns, before another frame
    // runs.
    bool closesAtOnce;
};

// GoogleTest finds this by argument lookup and names a failing case by its button.
void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.button; }

class PauseButtonTest : public PauseDialogTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PauseButtonTest, PostsItsNotificationOnceAndLeaves) {
    const ButtonCase& c = GetParam();
    LullGame* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // Holds the dialog past its removal from the scene, since getParent() is still read
    // afterwards.
    engine::RefGuard<LullGame> keep(dialog);
    engine::ui::Widget* pressed = find(dialog->getUi(), c.button);
    engine::ui::Widget* other = find(dialog->getUi(), "btn_restart");
    engine::ui::Widget* musicBox = box(dialog, "CheckBox_music");
    tap(pressed);
    EXPECT_EQ(dialog->getParent() == nullptr, c.closesAtOnce);
    // Nothing more is accepted while it closes.
    tap(pressed);
    // In the btn_restart case this is the pressed button again, so it gets three taps there.
    tap(other);
    tap(musicBox);
    EXPECT_TRUE(sound()->GetIsSoundOn());
    tick(60);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(posts(c.notification), 1);
    EXPECT_EQ(posts("pause_menu_msg") + posts("pause_replay_msg") + posts("pause_continue_msg"), 1);
    EXPECT_EQ(effectCalls("btn"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PauseButtonTest,
                         ::testing::Values(ButtonCase{"btn_menu", "pause_menu_msg", true},
                                           ButtonCase{"btn_restart", "pause_replay_msg", true},
                                           ButtonCase{"btn_resume", "pause_continue_msg", false}));

TEST_F(PauseDialogTest, TouchesOutsideTheButtonsReachNothingBelow) {
    LullGame* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // The two points lie near opposite corners of the 720 x 1280 screen; a widget found there
    // takes the touch before anything underneath.
    EXPECT_NE(dialog->getUi()->widgetAt(engine::Vec2(20, 20)), nullptr);
    EXPECT_NE(dialog->getUi()->widgetAt(engine::Vec2(700, 1260)), nullptr);
}

TEST(PausePlacementTest, PutsThePanelAt670OnAnyVisibleHeight) {
    for (float visible : {1280.0f, 1100.0f, 1560.0f}) {
        const float panelY = 640.0f;
        const float c = panelY - (1280.0f - visible) * 0.5f;
        // With 1100 visible, c is 640 - 90 = 550, which equals half of 1100, so the shift is 30
        // and the panel lands on 670. The visible height cancels out.
        const float shift = LullGame::groupOffsetY(panelY, visible);
        EXPECT_FLOAT_EQ(shift, -(c - visible * 0.5f) + 30.0f);
        EXPECT_FLOAT_EQ(shift + panelY, 670.0f);
    }
}

}  // namespace
