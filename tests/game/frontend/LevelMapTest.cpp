/*
 * Tests the level map from the player record that fills it to the taps that leave it. A test
 * writes the record first, then runMap() builds the map over it and plays one frame. Helpers
 * search the node tree for buttons, stars, labels and named widgets, and taps, drags and wheel
 * turns go in through the touch dispatcher. Tests that need a second map end the director's run
 * before they start it.
 */
#include <cmath>
#include <string>

#include "data/UiConfig.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/NotificationCenter.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/table/TableView.h"
#include "engine/ui/Helper.h"
#include "engine/ui/TextAtlas.h"
#include "frontend/LevelItemSprite.h"
#include "frontend/MenuEx.h"
#include "frontend/RolllLevelLayer.h"
#include "frontend/StressingLayer.h"
#include "game/frontend/FrontendSandbox.h"

namespace {

class LevelMapTest : public FrontendSandbox {
protected:
    // The level map alone in a running scene, after `unlocked` levels were opened.
    RolllLevelLayer* runMap(int unlocked, int current = 0) {
        // The record is written before the map is created, so the map opens on these values. A
        // current level of 0 means that none is chosen, and the map then goes by the unlocked
        // level.
        UserData* user = UserData::sharedUserData();
        user->SetUnlockLevel(unlocked);
        user->currentLevel = current;
        engine::Scene* scene = engine::Scene::create();
        RolllLevelLayer* map = RolllLevelLayer::create();
        scene->addChild(map);
        director()->runWithScene(scene);
        frames(1);
        return map;
    }
    // Levels count from 1 and table rows from 0, hence the level - 1. The result is null for a row
    // that is out of view, so a test that taps a level has to open the map near it.
    static engine::MenuItemSprite* button(RolllLevelLayer* map, int level) {
        engine::TableViewCell* cell = map->getTableView()->cellAtIndex(level - 1);
        if (!cell) return nullptr;
        return findButton(cell, LevelItemSprite::kButtonTagBase + level);
    }
    // Searches depth first and returns the first match. A node that has the tag but is no
    // MenuItemSprite ends only its own branch; the search goes on with its siblings.
    static engine::MenuItemSprite* findButton(engine::Node* node, int tag) {
        if (node->getTag() == tag) return dynamic_cast<engine::MenuItemSprite*>(node);
        for (engine::Node* child : node->getChildren()) {
            if (engine::MenuItemSprite* found = findButton(child, tag)) return found;
        }
        return nullptr;
    }
    // Stars drawn on a holder: {lit, grey}.
    static std::pair<int, int> stars(const engine::Node* holder) {
        // A star is recognised by its texture, compared with the cached one for each file. Only
        // direct children count, so stars on a button's picture are not counted again for the
        // button itself.
        auto* cache = engine::TextureCache::getInstance();
        std::pair<int, int> count;
        for (engine::Node* child : holder->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (!sprite) continue;
            count.first += sprite->getTexture() == cache->getTextureForKey("other/level_star1.png");
            count.second += sprite->getTexture() == cache->getTextureForKey("other/level_star2.png");
        }
        return count;
    }
    // Keeps the order of the children, so the expected lists below name the level number first and
    // the score second.
    static std::vector<std::string> labels(const engine::Node* holder) {
        std::vector<std::string> texts;
        for (engine::Node* child : holder->getChildren()) {
            if (auto* label = dynamic_cast<engine::LabelAtlas*>(child)) texts.push_back(label->getString());
        }
        return texts;
    }
    static engine::ui::Widget* widget(RolllLevelLayer* map, const char* name) {
        return engine::ui::Helper::seekWidgetByName(map, name);
    }
    static int levelCount() { return UiConfig::getInstance()->levelCount; }
};

struct OffsetCase {
    int current;
    float rows;  // whole rows above the lowest offset
};

// Needs no sandbox, because initialOffsetY() is called without a map.
class MapOffsetTest : public ::testing::TestWithParam<OffsetCase> {};

// With N = 60 and K = 1 the lowest offset, (6 - 60) rows, shows levels 1 to 6; each level
// above 3 moves one row on; the last six levels share the top.
TEST_P(MapOffsetTest, ScrollsTheCurrentLevelIntoView) {
    const OffsetCase& c = GetParam();
    // One row is 155 points at scale 1, and half a row, 77.5, is added on top. Level 10 stands 7
    // rows up: (-54 + 7) * 155 + 77.5 = -7207.5. At scale 0.5 the whole sum is halved, the half
    // row included.
    const float expected = (-54.0f + c.rows) * 155.0f + 77.5f;
    EXPECT_FLOAT_EQ(RolllLevelLayer::initialOffsetY(c.current, 60, 1.0f), expected);
    EXPECT_FLOAT_EQ(RolllLevelLayer::initialOffsetY(c.current, 60, 0.5f), expected * 0.5f);
}

// The cases sit on both sides of each bend: 3 and 4, where the scrolling starts, and 57 and 58,
// where it stops. Level 57 gives 57 - 3 = 54 rows; level 58 would give 55 and is held at 54.
INSTANTIATE_TEST_SUITE_P(Levels, MapOffsetTest,
                         ::testing::Values(OffsetCase{1, 0}, OffsetCase{3, 0}, OffsetCase{4, 1}, OffsetCase{10, 7},
                                           OffsetCase{57, 54}, OffsetCase{58, 54}, OffsetCase{59, 54},
                                           OffsetCase{60, 54}));

TEST_F(LevelMapTest, OpensOnTheCurrentLevelOrElseTheUnlockedOne) {
    // The expected offsets use the configured level count and the map's own scale, so they follow
    // a change in either.
    const float k = RolllLevelLayer::rowScale();
    EXPECT_FLOAT_EQ(runMap(10, 0)->getTableView()->getContentOffset().y,
                    RolllLevelLayer::initialOffsetY(10, levelCount(), k));
    director()->end();
    EXPECT_FLOAT_EQ(runMap(10, 2)->getTableView()->getContentOffset().y,
                    RolllLevelLayer::initialOffsetY(2, levelCount(), k));
}

// A mouse wheel over the map scrolls it, within its range; turned up, the map shows what is
// above (as a finger pulling it down would).
TEST_F(LevelMapTest, TheWheelScrollsTheMapWithinItsRange) {
    engine::TableView* table = runMap(10, 5)->getTableView();
    engine::TouchDispatcher* touches = director()->getTouchDispatcher();
    const engine::Vec2 centre(360, 640);
    const float start = table->getContentOffset().y;
    EXPECT_TRUE(touches->handleWheel(centre, -120));
    // A turn of -120 takes 120 points off the offset, unless the lower limit is nearer than that.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, std::max(start - 120, table->minContainerOffset().y));
    // Asks for 60000 points of travel in all, so that the offset ends against its upper limit.
    for (int i = 0; i < 500; ++i) touches->handleWheel(centre, 120);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, table->maxContainerOffset().y);
    EXPECT_FALSE(touches->handleWheel(engine::Vec2(-50, -50), 120)) << "off the map the wheel does nothing";
}

TEST_F(LevelMapTest, RowsShowLocksStarsAndScoresFromThePlayerRecord) {
    // One level for each kind of row: 1 has full stars and a score, 2 has one star, 3 is open but
    // not yet played, and 4 is locked.
    UserData* user = UserData::sharedUserData();
    user->SetLevelStarNum(1, 3);
    user->SetLevelScore(1, 4200);
    user->SetLevelStarNum(2, 1);
    RolllLevelLayer* map = runMap(3);

    struct Row {
        int level;
        bool enabled;
        // Stars on the button's pictures. The normal and the selected picture must agree, or the
        // stars would change while a finger is down.
        std::pair<int, int> normalStars;
        // Stars that hang on the button itself instead of on a picture; the locked row shows its
        // three grey ones this way.
        std::pair<int, int> itemStars;
    };
    for (const Row& row : {Row{1, true, {3, 0}, {0, 0}}, Row{2, true, {1, 2}, {0, 0}}, Row{3, true, {0, 3}, {0, 0}},
                           Row{4, false, {0, 0}, {0, 3}}}) {
        SCOPED_TRACE(row.level);
        engine::MenuItemSprite* item = button(map, row.level);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isEnabled(), row.enabled);
        EXPECT_EQ(stars(item->getNormalImage()), row.normalStars);
        EXPECT_EQ(stars(item->getSelectedImage()), row.normalStars);
        EXPECT_EQ(stars(item), row.itemStars);
    }
    // An open level without a score reads 0, while a locked one has no labels at all.
    EXPECT_EQ(labels(button(map, 1)->getNormalImage()), (std::vector<std::string>{"1", "4200"}));
    EXPECT_EQ(labels(button(map, 3)->getSelectedImage()), (std::vector<std::string>{"3", "0"}));
    EXPECT_TRUE(labels(button(map, 4)->getNormalImage()).empty());
}

TEST_F(LevelMapTest, TheMarkerBobsOnTheCurrentLevelsRowOnly) {
    auto* cache = engine::TextureCache::getInstance();
    const auto markers = [cache](engine::Node* row) {
        int n = 0;
        for (engine::Node* child : row->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            n += sprite && sprite->getTexture() == cache->getTextureForKey("other/level_role.png");
        }
        return n;
    };
    // With no current level the marker stands on the unlocked level, 4; with current level 2 it
    // stands there, although 4 is unlocked.
    for (auto [current, marked] : {std::pair{0, 4}, std::pair{2, 2}}) {
        SCOPED_TRACE(current);
        RolllLevelLayer* map = runMap(4, current);
        int rows = 0;
        for (int level = 1; level <= 10; ++level) {
            engine::TableViewCell* cell = map->getTableView()->cellAtIndex(level - 1);
            // Rows out of view have no cell. The marker is looked for under the cell's first
            // child, so a cell without children is passed over as well.
            if (!cell || cell->getChildren().empty()) continue;
            ++rows;
            EXPECT_EQ(markers(cell->getChildren().front()), level == marked ? 1 : 0) << level;
        }
        // Guards against a loop that skipped the rows and so checked nothing.
        EXPECT_GE(rows, 6);
        engine::TableViewCell* cell = map->getTableView()->cellAtIndex(marked - 1);
        ASSERT_NE(cell, nullptr);
        engine::Node* marker = nullptr;
        for (engine::Node* child : cell->getChildren().front()->getChildren()) {
            if (dynamic_cast<engine::Sprite*>(child)) marker = child;
        }
        ASSERT_NE(marker, nullptr);
        // The resting height is read before the 42 frames, which make 0.7 s of movement.
        const float rest = marker->getPositionY();
        frames(42);
        EXPECT_GT(marker->getPositionY(), rest + 5.0f) << "half a bob later it stands higher";
        // Ends this map's run, so that the next round starts a scene of its own with the other
        // current level.
        director()->end();
    }
}

// Each row carries its margin pictures (the path's dots on one side, a flower, sprig or
// twinkle on the other), and none of them reaches any row's button.
TEST_F(LevelMapTest, RowsGetSceneryInTheMarginsClearOfEveryButton) {
    RolllLevelLayer* map = runMap(3);
    // Two opposite corners of each button in world space, so that pictures and buttons from
    // different cells can be compared.
    std::vector<std::pair<engine::Vec2, engine::Vec2>> buttons;
    std::vector<engine::Sprite*> scenery;
    int rows = 0;
    for (int level = 1; level <= 10; ++level) {
        engine::TableViewCell* cell = map->getTableView()->cellAtIndex(level - 1);
        if (!cell) continue;  // out of view: not built
        ++rows;
        engine::MenuItemSprite* b = button(map, level);
        ASSERT_NE(b, nullptr);
        buttons.emplace_back(b->convertToWorldSpace(engine::Vec2(0, 0)),
                             b->convertToWorldSpace(engine::Vec2(b->getContentSize().width, b->getContentSize().height)));
        int pictures = 0;
        // Margin pictures are sprites placed directly on the cell, so sprites deeper in the row do
        // not add to the count.
        for (engine::Node* child : cell->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
                scenery.push_back(sprite);
                ++pictures;
            }
        }
        EXPECT_EQ(pictures, 2) << "level " << level;
    }
    EXPECT_GE(rows, 6);
    // Runs after the rows are gathered, because a picture can also reach into the button of a
    // neighbouring row.
    for (engine::Sprite* picture : scenery) {
        const engine::Vec2 low = picture->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Vec2 high = picture->convertToWorldSpace(
            engine::Vec2(picture->getContentSize().width, picture->getContentSize().height));
        // In a mirrored picture the corner at local 0 lies on the right, so the two x values are
        // put in order first.
        const float x0 = std::min(low.x, high.x), x1 = std::max(low.x, high.x);
        for (const auto& [b0, b1] : buttons) {
            // The boxes overlap only if they do so on both axes. The comparisons are strict: a
            // picture that ends at x = 40 beside a button that starts at 40 is clear of it.
            const bool overlaps = x1 > b0.x && x0 < b1.x && high.y > b0.y && low.y < b1.y;
            EXPECT_FALSE(overlaps) << "a margin picture at (" << picture->getPositionX() << ", " << picture->getPositionY()
                                   << ") reaches a button";
        }
    }
}

TEST_F(LevelMapTest, TheLockedLastLevelIsBare) {
    UserData::sharedUserData()->SetUnlockLevel(1);
    // The row is built alone, without a map or a table, and its callback is empty because nothing
    // is tapped. Unlike the locked level 4 above, this one is expected to carry no grey stars.
    LevelItemSprite* row = LevelItemSprite::create(levelCount(), [](engine::Ref*) {});
    engine::MenuItemSprite* item = findButton(row, LevelItemSprite::kButtonTagBase + levelCount());
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(stars(item), (std::pair<int, int>{0, 0}));
}

TEST_F(LevelMapTest, TappingAnUnlockedLevelStartsItThroughTheTransition) {
    RolllLevelLayer* map = runMap(3);
    engine::Scene* mapScene = director()->getRunningScene();
    // Level 4 is locked, so the tap must leave both the current level, 0 since runMap(), and the
    // scene as they were.
    tap(worldCentre(button(map, 4)));
    frames(1);
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 0);
    EXPECT_EQ(director()->getRunningScene(), mapScene);

    tap(worldCentre(button(map, 2)));
    // The level is recorded during the tap itself, while the scene changes with the next frame;
    // hence one check before the frame and the others after it.
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 2);
    frames(1);
    ASSERT_NE(director()->getRunningScene(), mapScene);
    EXPECT_NE(dynamic_cast<StressingLayer*>(director()->getRunningScene()->getChildren().front()), nullptr);
}

TEST_F(LevelMapTest, LevelsAboveFiveOpenTheGiftBoxFirst) {
    RolllLevelLayer* map = runMap(10, 1);
    engine::Scene* mapScene = director()->getRunningScene();
    // Level 5 is the last that leaves the map's scene at once.
    tap(worldCentre(button(map, 5)));
    frames(1);
    EXPECT_NE(director()->getRunningScene(), mapScene);

    director()->end();
    map = runMap(10, 1);
    // Level 6 stays on the map's scene and puts the gift box over it. The chosen level is already
    // recorded by then.
    tap(worldCentre(button(map, 6)));
    frames(1);
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 6);
    engine::Node* giftBox = runningChild(RolllLevelLayer::kGiftBoxTag);
    ASSERT_NE(giftBox, nullptr);
    EXPECT_EQ(giftBox->getLocalZOrder(), RolllLevelLayer::kGiftBoxZ);
}

struct DragCase {
    // From where the finger lands to where it lifts.
    engine::Vec2 travel;
    bool starts;
};

// LevelMapTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class MenuExDragTest : public LevelMapTest, public ::testing::WithParamInterface<DragCase> {};

// A finger must stay within 20 points on both axes for the row's button to fire.
TEST_P(MenuExDragTest, OnlyATapStartsTheLevel) {
    RolllLevelLayer* map = runMap(3);
    const engine::Vec2 from = worldCentre(button(map, 2));
    drag(from, from + GetParam().travel);
    // runMap() leaves the current level at 0, so it is 2 only if the button fired.
    EXPECT_EQ(UserData::sharedUserData()->currentLevel == 2, GetParam().starts);
}

// 19 points pass and 20 do not, so the limit itself is already too far. The travel (-19, 19) is
// about 26.9 points long and still counts as a tap, because each axis is judged by itself.
INSTANTIATE_TEST_SUITE_P(Travel, MenuExDragTest,
                         ::testing::Values(DragCase{{0, 0}, true}, DragCase{{19, 0}, true}, DragCase{{-19, 19}, true},
                                           DragCase{{20, 0}, false}, DragCase{{0, -20}, false},
                                           DragCase{{45, 45}, false}));

TEST_F(LevelMapTest, TopBarFollowsCoinsAndOffers) {
    // Set before the map is built, so 75 is the count the bar opens with.
    GlobalData::sharedGlobalData()->SetUserGold(75);
    RolllLevelLayer* map = runMap(1);
    auto* coins = dynamic_cast<engine::ui::TextAtlas*>(widget(map, "AtlasLabel_coins"));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getStringValue(), "75");
    EXPECT_FALSE(widget(map, "btn_FreeCoins")->isVisible());
    EXPECT_FALSE(widget(map, "btn_coins")->isEnabled());
    EXPECT_EQ(widget(map, "btn_coins")->getTag(), RolllLevelLayer::kCoinsButtonTag);
    EXPECT_EQ(widget(map, "btn_back")->getTag(), RolllLevelLayer::kBackButtonTag);

    // A purchase while a video became ready: coin effect, new count, free coins offered again.
    DesktopPlatformBridge::configureFakeRewards(50);
    GlobalData::sharedGlobalData()->SetUserGold(575);
    // Loaded before the post, because the map builds its fx_coin effect while the message is being
    // delivered.
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("oldEffect/fx_coin/fx_coin.ExportJson");
    engine::NotificationCenter::getInstance()->postNotification("shop_499_msg");
    // No frame has run since the post, so the map must have updated its bar inside the
    // notification.
    EXPECT_EQ(coins->getStringValue(), "575");
    // The effect is the newest child and is therefore looked for at the end of the list.
    auto* effect = dynamic_cast<engine::Armature*>(map->getChildren().back());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getArmatureName(), "fx_coin");
    EXPECT_EQ(effect->getLocalZOrder(), RolllLevelLayer::kCoinEffectZ);
    EXPECT_TRUE(widget(map, "btn_FreeCoins")->isVisible());
    EXPECT_TRUE(widget(map, "btn_FreeCoins")->isEnabled());
    EXPECT_TRUE(widget(map, "btn_add")->isVisible());
    EXPECT_TRUE(widget(map, "btn_coins")->isEnabled());
}

TEST_F(LevelMapTest, BackButtonReturnsToTheWelcomePage) {
    // Uses the main scene instead of runMap(), since the way back to the welcome page goes through
    // the map's delegate.
    MajorScene* main = runMainScene(MajorScene::kPageLevelMap);
    ASSERT_NE(main->levelMapLayer, nullptr);
    engine::ui::Widget* back = widget(main->levelMapLayer, "btn_back");
    ASSERT_NE(back, nullptr);
    tap(worldCentre(back));
    frames(1);
    EXPECT_EQ(main->levelMapLayer, nullptr);
    EXPECT_EQ(main->getChildByTag(RolllLevelLayer::kTag), nullptr);
    ASSERT_NE(main->welcomeLayer, nullptr);
    // The cast holds because the sandbox's navigator makes the welcome page as a StandInPage. The
    // new page must report to the same main scene.
    EXPECT_EQ(static_cast<StandInPage*>(main->welcomeLayer)->delegate, main);
}

TEST_F(LevelMapTest, WithoutADelegateTheTopBarClosesTheMap) {
    // A map from runMap() has no delegate to send it to another page, so the tap itself must take
    // it out of the scene, before another frame runs.
    RolllLevelLayer* map = runMap(1);
    engine::Scene* scene = director()->getRunningScene();
    tap(worldCentre(widget(map, "btn_back")));
    EXPECT_EQ(scene->getChildByTag(RolllLevelLayer::kTag), nullptr);
}

}  // namespace
