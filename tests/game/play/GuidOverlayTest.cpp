/*
 * Checks a tutorial overlay that shows pages of pictures with a caption and then either points
 * with a finger while touches pass through, or closes after its last page. The fixture loads the
 * fixture configuration and opens the overlay for a level. Taps on the skip picture turn the
 * pages, while the "shoot_the_first_bubble" notification closes the overlay. A flag in the shared
 * UserData tells the outcome: false while the overlay is up, true once it has left. The last two
 * tests load UI/ui_cfg.json instead and inspect the bare layout without an overlay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/armature/Armature.h"
#include "engine/base/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "game/play/PropDialogsSandbox.h"
#include "play/GuidUi.h"

namespace {

// shownPictures() looks at these names only, so a picture used by a new fixture page has to be
// added here or its visibility goes unnoticed.
const char* const kAllPictures[] = {"guid_pic_aim", "guid_pic_match", "guid_pic_drop", "guid_pic_goal_cat"};

class GuidOverlayTest : public DialogSandbox {
protected:
    void SetUp() override {
        DialogSandbox::SetUp();
        useFixtureConfig();
    }

    GuidUi* open(int level) {
        UserData::sharedUserData()->currentLevel = level;
        // Starts as true so that a false reading after opening proves that the overlay cleared it.
        // The level is the only thing that selects the pages, so it is set before create().
        UserData::sharedUserData()->setIsYingdaoEnd(true);
        GuidUi* overlay = GuidUi::create();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
        // returns a pointer; callers do the ASSERT themselves.
        EXPECT_NE(overlay, nullptr);
        if (!overlay) return nullptr;
        scene()->addChild(overlay, 100, 888999);
        tick(30);
        return overlay;
    }
    static engine::ui::Widget* widget(GuidUi* overlay, const char* name) { return find(overlay->getUi(), name); }
    static std::set<std::string> shownPictures(GuidUi* overlay) {
        std::set<std::string> shown;
        for (const char* name : kAllPictures) {
            if (widget(overlay, name)->isVisible()) shown.insert(name);
        }
        return shown;
    }
    static std::string caption(GuidUi* overlay) {
        return dynamic_cast<engine::ui::Text*>(widget(overlay, "guid_notice"))->getStringValue();
    }
    void nextPage(GuidUi* overlay) {
        tap(widget(overlay, "guid_skip_pic"));
        tick(5);
    }
    static void shoot() { engine::NotificationCenter::getInstance()->postNotification("shoot_the_first_bubble"); }
    // Reads the flag in UserData, which is not the same as overlay->isFinished(): that one is
    // already true while "Remove" still plays, this one waits until the overlay has left its
    // parent.
    static bool finished() { return UserData::sharedUserData()->getIsYingdaoEnd(); }
};

TEST_F(GuidOverlayTest, ShowsTheLevelsPagesThenHandsTheBoardBackUntilTheFirstShot) {
    GuidUi* overlay = open(1);
    ASSERT_NE(overlay, nullptr);
    // Holds a reference, since the test still asks the overlay for its parent after it has been
    // removed from the scene.
    engine::RefGuard<GuidUi> keep(overlay);
    EXPECT_FALSE(finished());
    EXPECT_EQ(shownPictures(overlay), std::set<std::string>{"guid_pic_aim"});
    EXPECT_EQ(caption(overlay), "Aim");
    const engine::Vec2 middle(360, 640);
    // While pages show, the overlay does claim a touch here; this gives the null results of finger
    // mode below their meaning.
    EXPECT_NE(overlay->getUi()->widgetAt(middle), nullptr);

    nextPage(overlay);
    EXPECT_EQ(shownPictures(overlay), std::set<std::string>{"guid_pic_match"});
    EXPECT_EQ(caption(overlay), "Match");
    EXPECT_FLOAT_EQ(dynamic_cast<engine::ui::Text*>(widget(overlay, "guid_notice"))->getFontSize(), 30.0f);

    nextPage(overlay);
    ASSERT_NE(overlay->getFinger(), nullptr);
    EXPECT_EQ(overlay->getFinger()->getParent(), overlay);
    EXPECT_TRUE(overlay->getFinger()->getAnimation()->isPlaying());
    EXPECT_FALSE(widget(overlay, "guid_main_pannel_pic")->isVisible());
    EXPECT_FALSE(widget(overlay, "guid_skip_pic")->isVisible());
    EXPECT_FALSE(widget(overlay, "guid_finger_flag")->isVisible());
    // The finger page brings no caption of its own, so the text of the page before it stays.
    EXPECT_EQ(caption(overlay), "Match");
    // Finger mode: the overlay claims no touch anywhere, so the board gets them.
    for (const engine::Vec2& at : {middle, engine::Vec2(20, 20), engine::Vec2(360, 300), engine::Vec2(700, 1260)}) {
        EXPECT_EQ(overlay->getUi()->widgetAt(at), nullptr);
    }
    // Finger mode has no time limit: without a shot the overlay is still there after 60 frames.
    tick(60);
    EXPECT_NE(overlay->getParent(), nullptr);

    shoot();
    EXPECT_EQ(overlay->getParent(), nullptr);
    EXPECT_TRUE(finished());
    // A registration left behind would let the next shot call an overlay that is already gone.
    EXPECT_FALSE(engine::NotificationCenter::getInstance()->hasObserver(overlay, "shoot_the_first_bubble"));
}

TEST_F(GuidOverlayTest, WithoutAFingerPageItClosesAfterTheLastTapWhenRemoveEnds) {
    GuidUi* overlay = open(2);
    ASSERT_NE(overlay, nullptr);
    engine::RefGuard<GuidUi> keep(overlay);
    EXPECT_EQ(shownPictures(overlay), std::set<std::string>{"guid_pic_drop"});
    nextPage(overlay);
    EXPECT_EQ(shownPictures(overlay), std::set<std::string>{"guid_pic_goal_cat"});
    tap(widget(overlay, "guid_skip_pic"));
    EXPECT_TRUE(overlay->isFinished());
    EXPECT_FALSE(finished());
    // A shot or a tap while "Remove" plays changes nothing more.
    shoot();
    tap(widget(overlay, "guid_skip_pic"));
    // Two taps brought the page to 2; the third, made during "Remove", must not move it on.
    EXPECT_EQ(overlay->getPage(), 2);
    EXPECT_NE(overlay->getParent(), nullptr);
    EXPECT_FALSE(finished());
    tick(60);
    EXPECT_EQ(overlay->getParent(), nullptr);
    EXPECT_TRUE(finished());
}

TEST_F(GuidOverlayTest, AShotWhilePagesShowClosesItAtOnce) {
    GuidUi* overlay = open(1);
    ASSERT_NE(overlay, nullptr);
    engine::RefGuard<GuidUi> keep(overlay);
    shoot();
    // No tick comes between the shot and this check, so the overlay leaves within the notification
    // itself and does not wait for "Remove".
    EXPECT_EQ(overlay->getParent(), nullptr);
    EXPECT_TRUE(finished());
    tick(30);
}

// A page's pictures fill the card but keep clear of its title and of the longest caption
// shown with them.
TEST_F(GuidOverlayTest, EveryPagesPicturesStayInsideTheCardBetweenTitleAndCaption) {
    // SetUp() loaded the fixture configuration, so that instance has to go before the file is
    // read.
    UiConfig::destroyInstance();
    UiConfig::getInstance()->InitUiConfig("UI/ui_cfg.json");
    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(GuidUi::kLayoutPath);
    ASSERT_NE(root, nullptr);
    struct Box {
        float left, bottom, right, top;
    };
    // Turns a node's own corners into world coordinates. Taking the minimum and maximum keeps left
    // below right and bottom below top even if a mirrored node swaps its corners.
    const auto box = [](const engine::Node* node) {
        const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0.0f, 0.0f));
        const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(node->getContentSize().width, node->getContentSize().height));
        return Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    };
    const Box card = box(engine::ui::Helper::seekWidgetByName(root, "guid_main_pannel_pic"));
    const Box title = box(engine::ui::Helper::seekWidgetByName(root, "guid_title"));
    auto* notice = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByName(root, "guid_notice"));
    ASSERT_NE(notice, nullptr);
    float widest = 0.0f;
    for (const GUIDPARAM& tutorial : UiConfig::getInstance()->guidParams) {
        for (const GUIDITEM& page : tutorial.picarray) {
            engine::ui::Widget* holder = engine::ui::Helper::seekWidgetByName(root, page.picname);
            // The finger page has no widget to measure. Other names without a widget are caught by
            // the next test.
            if (!holder) continue;
            // The text is set before measuring because a longer caption can take more room and
            // raise its top edge.
            notice->setString(page.noticestr);
            const float captionTop = box(notice).top;
            // Starts inside out so that the first picture sets all four edges. A holder without
            // children keeps these values, passes the four bounds and adds nothing to widest.
            Box drawn{1e9f, 1e9f, -1e9f, -1e9f};
            for (const engine::Node* picture : holder->getChildren()) {
                const Box b = box(picture);
                drawn = Box{std::min(drawn.left, b.left), std::min(drawn.bottom, b.bottom), std::max(drawn.right, b.right),
                            std::max(drawn.top, b.top)};
            }
            SCOPED_TRACE(page.picname);
            EXPECT_GE(drawn.left, card.left + 12.0f);
            EXPECT_LE(drawn.right, card.right - 12.0f);
            EXPECT_LE(drawn.top, title.bottom);
            EXPECT_GE(drawn.bottom, captionTop);
            widest = std::max(widest, drawn.right - drawn.left);
        }
    }
    // The bounds alone would also hold for tiny pictures or for none. On a card 600 wide, at least
    // one page has to draw wider than 360.
    EXPECT_GT(widest, (card.right - card.left) * 0.6f) << "the pictures are drawn large enough to read";
}

TEST_F(GuidOverlayTest, EveryConfiguredPageNamesAWidgetOfTheLayout) {
    UiConfig::destroyInstance();
    UiConfig::getInstance()->InitUiConfig("UI/ui_cfg.json");
    // With an empty list the loops below would pass without checking anything.
    ASSERT_FALSE(UiConfig::getInstance()->guidParams.empty());
    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(GuidUi::kLayoutPath);
    ASSERT_NE(root, nullptr);
    for (const GUIDPARAM& tutorial : UiConfig::getInstance()->guidParams) {
        for (const GUIDITEM& page : tutorial.picarray) {
            if (page.picname == GuidUi::kFingerPage) continue;
            EXPECT_NE(engine::ui::Helper::seekWidgetByName(root, page.picname), nullptr)
                << "level " << tutorial.level << ": " << page.picname;
        }
    }
}

}  // namespace
