/*
 * Walks the front end and a level at ten frame sizes and checks that the widgets players need stay
 * on screen. One test hands its size to the screen tour, whose callback measures each stop's
 * widget boxes against the director's current shape, and then compares the returned stops with a
 * table of required names. The other builds a level scene itself and compares the flight target of
 * goal items with the picture they fly to. Both work through engine singletons, so the fixture's
 * teardown puts the frame size, design resolution and caches back before another case runs.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "ScreenTour.h"
#include "LevelLaunch.h"
#include "board/GB2ShapeCache.h"
#include "board/PastimeScene.h"
#include "data/DownPapawData.h"
#include "data/GuankaData.h"
#include "data/PapawData.h"
#include "data/UpPapawData.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "frontend/GameApplication.h"
#include "frontend/RewardScreens.h"
#include "game/data/AssetSandbox.h"
#include "game/state/StateSandbox.h"
#include "platform/PlatformCallbacks.h"
#include "play/PastimeLayer.h"
#include "play/PropLayer.h"

namespace {

struct FrameCase {
    int width;
    int height;
};

// Googletest takes only letters, digits and underscores in a parameter's name and needs each name
// unique. "480x800" fits, but listing one size twice would clash.
std::string caseName(const ::testing::TestParamInfo<FrameCase>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// The widgets a player must be able to reach on each screen, whatever the screen's shape.
const std::map<std::string, std::set<std::string>>& requiredWidgets() {
    // Built on the first call and shared afterwards, so an iterator from one call may be compared
    // with end() from another. The keys must equal the tour's stop names exactly: a stop that
    // finds no entry here is not checked for missing widgets.
    static const std::map<std::string, std::set<std::string>> required = {
        {"welcome", {"btn_play", "btn_like", "btn_share", "CheckBox_music", "CheckBox_sound"}},
        {"level map", {"btn_back", "btn_coins", "AtlasLabel_coins"}},
        {"gift box", {"btn_close", "btn_ADplay"}},
        {"free coins", {"btn_free", "btn_offer", "btn_close"}},
        {"game", {"main_pause_bt", "main_score", "AtlasLabel_num", "guid_main_pannel_pic"}},
        {"aim line", {"main_pause_bt", "main_score", "AtlasLabel_num"}},
        {"pause", {"btn_resume", "btn_restart", "btn_menu", "CheckBox_music", "CheckBox_sound"}},
        {"props", {"item_btn_close", "btn_buy_1", "btn_buy_3", "btn_buy_9"}},
        {"revive", {"reborn_btn_buy", "btn_close"}},
        {"victory", {"btn_continue", "btn_menu", "btn_restart"}},
        {"fail", {"btn_restart", "btn_menu"}},
        {"rating", {"btn_rate", "btn_close"}},
    };
    return required;
}

// An edge may overrun by half a unit, so float rounding does not count as leaving the area:
// against an outer edge at 720, an inner edge at 720.5 passes and one at 721 fails.
bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

}  // namespace

// The front end and a level at every frame size people own: every screen is reached without
// a crash, and the named widgets of each lie wholly inside the visible frame and the play area.
class ScreenShapeTable : public StateSandbox, public ::testing::WithParamInterface<FrameCase> {
protected:
    // These singletons outlive the test, so anything a case leaves in them would reach the next
    // one. The scene is ended before the frame size and caches it was using are reset, and the
    // base class cleans up last.
    void TearDown() override {
        engine::Director* director = engine::Director::getInstance();
        director->end();
        director->mainLoop(0.0f);
        director->setFrameSize(engine::Size(720, 1280));
        director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
        engine::ui::ActionManagerEx::getInstance()->releaseActions();
        engine::ui::GUIReader::getInstance()->purge();
        RewardScreens::uninstall();
        GB2ShapeCache::sharedGB2ShapeCache()->reset();
        StateSandbox::TearDown();
    }

    // Being a member, the guard is in place before SetUp runs and is released only after TearDown
    // has finished.
    AssetRootGuard assets{BJ_TEST_ASSETS};
};

TEST_P(ScreenShapeTable, EveryScreenKeepsItsWidgetsInThePlayArea) {
    const engine::Size frame(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height));
    std::set<std::string> seen;
    std::vector<ScreenTour::Stop> stops = ScreenTour::run(frame, [&](const ScreenTour::Stop& stop) {
        // The shape is read inside the callback, while the director still has the stop's shape;
        // after the tour only the recorded boxes are left to look at.
        const engine::ScreenShape& shape = engine::Director::getInstance()->getScreenShape();
        const engine::Rect visible(0, 0, shape.visible().width, shape.visible().height);
        for (const ScreenTour::Box& box : stop.widgets) {
            EXPECT_TRUE(inside(box.world, visible) && inside(box.world, shape.playArea()))
                << stop.screen << ": " << box.name << " at (" << box.world.getMinX() << ", " << box.world.getMinY()
                << ")-(" << box.world.getMaxX() << ", " << box.world.getMaxY() << ") leaves the play area x "
                << shape.playArea().getMinX() << ".." << shape.playArea().getMaxX() << ", y 0.."
                << shape.playArea().getMaxY();
        }
    });
    // Checked before the loop so that a tour that ends early fails here, rather than passing with
    // fewer stops examined.
    ASSERT_EQ(stops.size(), ScreenTour::screenNames().size());
    for (const ScreenTour::Stop& stop : stops) {
        EXPECT_TRUE(stop.reached) << stop.screen << " was not reached";
        auto it = requiredWidgets().find(stop.screen);
        if (it == requiredWidgets().end()) continue;
        std::set<std::string> found;
        for (const ScreenTour::Box& box : stop.widgets) found.insert(box.name);
        // The box check can only judge widgets that were found. This one catches a widget that is
        // hidden or gone, which would otherwise pass unnoticed.
        for (const std::string& name : it->second) EXPECT_TRUE(found.count(name)) << stop.screen << ": no visible " << name;
    }
}

// The sizes run from tall phones (1080x2400) through a square (800x800) to landscape (1920x1080).
// Googletest applies the list to each TEST_P of the fixture, including the one defined below, so
// ten sizes make twenty cases.
INSTANTIATE_TEST_SUITE_P(Frames, ScreenShapeTable,
                         ::testing::Values(FrameCase{480, 800}, FrameCase{720, 1280}, FrameCase{768, 1024},
                                           FrameCase{1080, 1920}, FrameCase{1080, 2400}, FrameCase{1440, 3200},
                                           FrameCase{1280, 720}, FrameCase{1920, 1080}, FrameCase{1024, 768},
                                           FrameCase{800, 800}),
                         caseName);

// Goal items fly to the counter's picture wherever the top panel sits: the target, with the
// wide-screen shift the flight adds, is the picture's place on screen.
TEST_P(ScreenShapeTable, GoalItemsFlyToTheGoalPicture) {
    engine::Director* director = engine::Director::getInstance();
    // The frame size has to be set first, because the design resolution is worked out from it, and
    // both must stand before the level scene lays itself out.
    director->setFrameSize(engine::Size(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)));
    GameApplication::applyDesignResolution();
    director->runWithScene(makeLevelScene(ScreenTour::kPlayLevel));
    // Two seconds of game time at 60 frames a second, so the comparison is made after the level
    // has had time to start.
    for (int i = 0; i < 120; ++i) director->mainLoop(1.0f / 60.0f);
    auto* game = dynamic_cast<PastimeScene*>(director->getRunningScene()->getChildByTag(PastimeScene::kTag));
    ASSERT_NE(game, nullptr);
    auto* screen = dynamic_cast<PastimeLayer*>(game->getGameScreen());
    ASSERT_NE(screen, nullptr);
    engine::ui::Widget* picture = engine::ui::Helper::seekWidgetByName(screen, "main_goal_pic");
    ASSERT_NE(picture, nullptr);
    engine::Vec2 target = screen->getTargetPosition();
    // The target leaves out the horizontal shift of a wide screen, so it is added here before
    // comparing with a world position; on a narrow screen the two already share an origin.
    if (GlobalData::sharedGlobalData()->wideScreen) target.x += director->getScreenShape().offsetX();
    const engine::Vec2 onScreen = picture->getWorldPosition();
    EXPECT_NEAR(target.x, onScreen.x, 1.0f);
    EXPECT_NEAR(target.y, onScreen.y, 1.0f);
}
