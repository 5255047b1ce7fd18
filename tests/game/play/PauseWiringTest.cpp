/*
 * Drives a running game scene with simulated touches and checks how the pause and props dialogs
 * are tied to the game screen: how they open, what a button does, and that the screen drops its
 * pointer once a dialog has closed. The dialog tests start a level, close the tutorial by its
 * notification, open a dialog through the screen, tap a button and tick frames until the closing
 * has played out. The last test reads the analytics log of a level start instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/base/NotificationCenter.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/TouchGroup.h"
#include "game/play/PlaySandbox.h"
#include "play/GuidUi.h"
#include "play/LullGame.h"
#include "play/PropLayer.h"
#include "game/play/PastimeLayerProbe.h"

namespace {

class DialogWiringTest : public PlaySandbox {
protected:
    // Began and Ended go to the same point under the same touch id, so the dispatcher sees one
    // complete press. A null widget fails the test but returns from tap alone, and the calling
    // test runs on.
    static void tap(engine::ui::Widget* widget) {
        ASSERT_NE(widget, nullptr);
        engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
        touches->handleTouch(engine::TouchDispatcher::Phase::Began, 1, widget->getWorldPosition());
        touches->handleTouch(engine::TouchDispatcher::Phase::Ended, 1, widget->getWorldPosition());
    }
    // Posts the notification that closes the overlay instead of tapping through it. The overlay
    // has to be gone as soon as the post returns, with no frame in between.
    void closeTutorial() {
        ASSERT_NE(dynamic_cast<GuidUi*>(screen->getChildByTag(PastimeLayer::kGuideTag)), nullptr);
        engine::NotificationCenter::getInstance()->postNotification("shoot_the_first_bubble");
        ASSERT_EQ(screen->getChildByTag(PastimeLayer::kGuideTag), nullptr);
    }
};

TEST_F(DialogWiringTest, PauseDialogLetsGoOfTheScreenHoweverItCloses) {
    startLevel(1);
    closeTutorial();
    // All three rounds use the same screen, so the later ones also show that the back key opens a
    // new dialog after the last one closed.
    for (const char* button : {"btn_resume", "btn_restart", "btn_menu"}) {
        screen->keyBackClicked();
        auto* dialog = dynamic_cast<LullGame*>(screen->getPauseDialog());
        ASSERT_NE(dialog, nullptr) << button;
        EXPECT_EQ(dialog->getParent(), screen);
        tick(30);
        tap(dialog->getUi()->getWidgetByName(button));
        tick(60);
        EXPECT_EQ(screen->getPauseDialog(), nullptr) << button;
    }
}

// A replayed tutorial level: the tutorial finished last time, but until this game's overlay
// starts the pause must stay shut, so a new game scene starts with the tutorial unfinished.
TEST_F(DialogWiringTest, ANewGameSceneStartsWithItsTutorialUnfinished) {
    startLevel(1);
    closeTutorial();
    ASSERT_TRUE(UserData::sharedUserData()->getIsYingdaoEnd());
    engine::Scene* again = PastimeLayer::levelScene();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(UserData::sharedUserData()->getIsYingdaoEnd());
    // The key goes to the screen that is already running, as the new scene was built but not run.
    // The tutorial flag is shared user data, so it shuts the pause here too.
    screen->keyBackClicked();
    EXPECT_EQ(screen->getPauseDialog(), nullptr);
}

TEST_F(DialogWiringTest, PropsDialogBooksABundleAndTheScreenShowsTheNewCount) {
    startLevel(1);
    closeTutorial();
    // Starting from 0 boosters means that the 3 expected at the end can come from the bundle
    // alone.
    GlobalData::sharedGlobalData()->SetXXSkillNum(probe(screen).skill_id[1], 0);
    GlobalData::sharedGlobalData()->SetUserGold(1000);
    screen->addBuyUi(probe(screen).skill_id[1]);
    auto* dialog = dynamic_cast<PropLayer*>(probe(screen).m_PropDialog);
    ASSERT_NE(dialog, nullptr);
    tick(30);
    // The lookup by name belongs to the TouchGroup that holds the root, hence the step up to the
    // parent. Without a parent, tap gets null and reports the failure.
    tap(dialog->getRoot()->getParent() ? static_cast<engine::ui::TouchGroup*>(dialog->getRoot()->getParent())
                                             ->getWidgetByName("btn_buy_3")
                                       : nullptr);
    tick(60);
    EXPECT_EQ(probe(screen).m_PropDialog, nullptr);
    EXPECT_EQ(probe(screen).skill_count[1], 3);
}

}  // namespace

namespace {

// The board reports nothing to the platform itself: its screen reports the level's start,
// before anything else of the level reaches the analytics.
TEST_F(DialogWiringTest, TheGameScreenReportsTheLevelStartOnce) {
    // Drops what was logged before the level, so that lines[0] is the first report of this start.
    std::filesystem::remove(folder.file("analytics.log"));
    startLevel(2);
    const std::vector<std::string> lines = analyticsLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "startLevel 2");
    EXPECT_EQ(lines[1], "event into_level level_id 2");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "startLevel 2"), 1);
}

}  // namespace
