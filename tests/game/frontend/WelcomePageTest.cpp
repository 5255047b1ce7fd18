/*
 * Drives the real welcome page by taps and checks its switches, its touch lock and what it
 * reports. A helper puts the page under a fake main scene that is its delegate and records the
 * codes it receives. Taps change the shared sound control and the stored user settings, and the
 * tests compare both with what the boxes show. A button press locks the page, and the lock ends
 * with time or with a posted message.
 */
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/TouchGroup.h"
#include "frontend/alohaLayer.h"
#include "game/frontend/RewardTestSupport.h"

namespace {

class WelcomePageTest : public RewardSandbox {
protected:
    // The delegate is set before the page enters the scene, and one step runs before the caller
    // gets it, so tests start from a page that is already live.
    alohaLayer* openPage() {
        main = FakeMainScene::create();
        scene->addChild(main);
        page = alohaLayer::create();
        page->setDelegate(main);
        main->addChild(page);
        step();
        return page;
    }
    SoundControl* sound() { return SoundControl::sharedSoundControl(); }

    FakeMainScene* main = nullptr;
    alohaLayer* page = nullptr;
};

struct SwitchCase {
    bool musicOn;    // "SOUND_ON", the background music
    bool effectsOn;  // "MUSIC_ON", the sound effects
};

TEST_F(WelcomePageTest, ABoxIsTickedWhileItsSwitchIsOff) {
    for (SwitchCase c : {SwitchCase{true, true}, SwitchCase{false, true}, SwitchCase{true, false}, SwitchCase{false, false}}) {
        // The names cross over: background music is stored through SetIsSoundOn and effects
        // through SetIsMusicOn. With {false, true} only the music box is ticked, because a tick
        // means off.
        UserData::sharedUserData()->SetIsSoundOn(c.musicOn);
        UserData::sharedUserData()->SetIsMusicOn(c.effectsOn);
        alohaLayer* p = alohaLayer::create();
        EXPECT_EQ(p->getMusicBox()->getSelectedState(), !c.musicOn) << c.musicOn << c.effectsOn;
        EXPECT_EQ(p->getSoundBox()->getSelectedState(), !c.effectsOn) << c.musicOn << c.effectsOn;
    }
}

TEST_F(WelcomePageTest, TappingTheMusicBoxSwitchesTheBackgroundMusicAtOnce) {
    openPage();
    ASSERT_TRUE(sound()->GetIsSoundOn());
    tapWidget(page->getMusicBox());
    EXPECT_FALSE(sound()->GetIsSoundOn());
    EXPECT_FALSE(UserData::sharedUserData()->GetIsSoundOn());
    // Guards against the crossed names being mixed up, as a tap wired to the wrong switch would
    // turn the effects off here.
    EXPECT_TRUE(sound()->GetIsMusicOn()) << "the effects stay on";
    EXPECT_TRUE(page->getMusicBox()->getSelectedState());
    tapWidget(page->getSoundBox());
    EXPECT_FALSE(sound()->GetIsMusicOn());
    EXPECT_TRUE(page->getSoundBox()->getSelectedState());
    tapWidget(page->getMusicBox());
    EXPECT_TRUE(sound()->GetIsSoundOn());
    EXPECT_FALSE(page->getMusicBox()->getSelectedState());
}

TEST_F(WelcomePageTest, ABoxTappedWhileLockedKeepsShowingItsSwitch) {
    openPage();
    auto* like = page->getUi()->getWidgetByName("btn_like");
    tap(like->getWorldPosition());  // locks for the 0.1 s of its press animation
    ASSERT_TRUE(page->isTouchLocked());
    // This tap lands inside the lock and must be dropped whole. A box that ticked itself while the
    // music kept playing would show the wrong state.
    tap(page->getMusicBox()->getWorldPosition());
    EXPECT_TRUE(sound()->GetIsSoundOn());
    EXPECT_FALSE(page->getMusicBox()->getSelectedState());
    seconds(0.2f);
    EXPECT_FALSE(page->isTouchLocked());
}

TEST_F(WelcomePageTest, PlayReportsToTheMainSceneAndTheCloseMessageUnlocks) {
    openPage();
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 0) << "the map scrolls to the unlocked level";
    auto* play = page->getUi()->getWidgetByName("btn_play");
    ASSERT_TRUE(play->isTouchEnabled());
    // Play takes the page out of its parent, so the test holds its own reference in order to
    // inspect the page afterwards.
    engine::RefGuard<alohaLayer> keep(page);
    tapWidget(play);
    EXPECT_EQ(main->codes, std::vector<int>{alohaLayer::kPlayTag});
    EXPECT_EQ(page->getParent(), nullptr);
    // An observer left behind would still be called for a page that has gone, so leaving the scene
    // must also remove it.
    EXPECT_FALSE(engine::NotificationCenter::getInstance()->hasObserver(page, "free_coins_close_msg"));
}

// Like and Share answer on every platform, the desktop included, where nothing opens.
TEST_F(WelcomePageTest, LikeAndShareShowAThankYouThatGoesAgain) {
    openPage();
    for (const char* name : {"btn_like", "btn_share"}) {
        auto* button = page->getUi()->getWidgetByName(name);
        tapWidget(button);
        engine::Node* note = page->getChildByTag(alohaLayer::kNoteTag);
        ASSERT_NE(note, nullptr) << name;
        seconds(0.5f);
        // Two moments are sampled: fully opaque after half a second, and gone two seconds later.
        EXPECT_EQ(note->getOpacity(), 255) << name;
        seconds(2.0f);
        EXPECT_EQ(page->getChildByTag(alohaLayer::kNoteTag), nullptr) << name << ": the note leaves by itself";
        page->cleanActFlag(nullptr);
    }
}

TEST_F(WelcomePageTest, FreeCoinsCloseMessageClearsTheLock) {
    openPage();
    tap(page->getUi()->getWidgetByName("btn_share")->getWorldPosition());
    ASSERT_TRUE(page->isTouchLocked());
    engine::NotificationCenter::getInstance()->postNotification("free_coins_close_msg");
    // No frame runs between the post and this check, so the message has to be handled within the
    // call itself.
    EXPECT_FALSE(page->isTouchLocked());
}

}  // namespace
