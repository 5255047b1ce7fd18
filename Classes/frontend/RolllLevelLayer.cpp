/*
 * Builds the level map and turns taps on it into a level start or a code for the page's delegate.
 * init loads the map data, then InitBG adds the backdrop, the table, the top bar and, when a gift
 * is due, a delayed start. The table asks back for its rows, which report taps to onPlay; that
 * stores the level in UserData, where goToMainScene reads it. Top bar buttons go through btCalback
 * to the delegate. While the layer is entered, shop notifications refresh the coin display. The
 * row scale runs through every height, so rows, view and scroll offset must all use it.
 */
#include "frontend/RolllLevelLayer.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "board/BoardUnits.h"
#include "data/MapGuankaData.h"
#include "data/UiConfig.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "engine/render/Backdrop.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutPictures.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TouchGroup.h"
#include "frontend/LevelItemSprite.h"
#include "frontend/MajorScene.h"
#include "frontend/StressingLayer.h"
#include "frontend/UiDelegate.h"
#include "platform/OpJni.h"
#include "play/Navigator.h"
#include "state/GlobalData.h"
#include "state/SoundControl.h"
#include "state/UserData.h"

namespace {

const char* const kShowGiftKey = "showGift";
constexpr float kPressSeconds = 0.03f;

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

// Coin buttons rest at 0.8 and press to 0.6; the back button rests at 1.0 and presses to 0.8.
float restScale(int tag) { return tag == RolllLevelLayer::kCoinsButtonTag ? 0.8f : 1.0f; }
// Both helpers choose by tag, so the free-coins button, which shares the coins button's tag, gets
// the same scales.
float pressedScale(int tag) { return tag == RolllLevelLayer::kCoinsButtonTag ? 0.6f : 0.8f; }

}  // namespace

RolllLevelLayer* RolllLevelLayer::create() { return engine::createWithInit<RolllLevelLayer>(); }

bool RolllLevelLayer::init() {
    if (!engine::Layer::init()) return false;
    // This clears the delegate and the main scene, so both setters must be called after create(),
    // or their values are lost.
    InitData();
    MapGuankaData::ShareLevelMapData()->initData();
    InitBG();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setTag(kTag);
    return true;
}

void RolllLevelLayer::InitData() {
    mainScene = nullptr;
    uiDelegate = nullptr;
}

float RolllLevelLayer::rowScale() {
    const engine::Size visible = visibleSize();
    if (GlobalData::sharedGlobalData()->wideScreen) return units::kDesignHeight / visible.height;
    // 0.5625 is 720 / 1280, the design shape, which gives scale 1. A taller 720 x 1440 screen has
    // the ratio 0.5 and gives 1.125, so the rows grow with the extra height.
    return 0.5625f / (visible.width / visible.height);
}

int RolllLevelLayer::levelCount() { return UiConfig::getInstance()->levelCount; }

// Offsets are zero or below when the list is scrolled up from its last row, before the half row is
// added. With 20 levels, k = 1 and m = 10 the result is -7 * 155 + 77.5 = -1007.5. The first three
// levels share the offset of level 3 (-14 rows) and the last three stop at 0 rows, so the list
// never opens past either end.
float RolllLevelLayer::initialOffsetY(int m, int count, float k) {
    const float row = kRowHeight * k;
    // A button is centred on its row's lower edge, so without this half row the last level's
    // button would be cut in half by the bottom of the view.
    const float halfRow = row * 0.5f;
    if (m <= 3) return static_cast<float>(kRowsInView - count) * row + halfRow;
    if (m < count - 2) return static_cast<float>(m - count + 3) * row + halfRow;
    return halfRow;
}

// Lists what InitBG, InitTop, the rows and decorateRow draw. A picture added to the map belongs
// here too, or it is not decoded ahead with the others.
std::vector<std::string> RolllLevelLayer::pictures() {
    std::vector<std::string> paths{kBackground, GlobalData::sharedGlobalData()->getHeadFlagPicPath()};
    for (const std::string& path : engine::ui::LayoutPictures::ofAsset(kLayoutPath)) paths.push_back(path);
    for (const std::string& path : LevelItemSprite::pictures()) paths.push_back(path);
    paths.push_back(kSceneryPath);
    for (const char* path : kScenery) paths.push_back(path);
    return paths;
}

void RolllLevelLayer::InitBG() {
    const engine::Size visible = visibleSize();
    if (engine::Backdrop* background =
            engine::Backdrop::create(kBackground, engine::Director::getInstance()->getScreenShape())) {
        addChild(background);
    }
    const float k = rowScale();
    const float viewHeight = kRowHeight * kRowsInView * k;
    tableView = engine::TableView::create(this, engine::Size(visible.width, viewHeight));
    tableView->setDelegate(this);
    tableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    tableView->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Leaves equal strips above and below the list: at height 1280 and scale 1 the view is 6 * 155
    // = 930 high, so it starts at 175.
    tableView->setPosition(0.0f, visible.height * 0.5f - viewHeight * 0.5f);
    addChild(tableView);
    tableView->reloadData();
    // Comes after reloadData, so that the offset is set on a list that already has its content.
    scrollToCurrentLevel();

    InitTop();
    refreshShow();
    if (GlobalData::sharedGlobalData()->getGiftShow()) {
        // The wait lets the map appear first; showGift then continues with the level already
        // stored in UserData, as no button was tapped.
        scheduleOnce([this](float dt) { showGift(dt); }, 0.3f, kShowGiftKey);
    }
}

void RolllLevelLayer::scrollToCurrentLevel() {
    UserData* user = UserData::sharedUserData();
    // A current level of 0 means none has been chosen, so the list opens at the unlocked level
    // instead.
    const int m = user->currentLevel != 0 ? user->currentLevel : user->GetUnlockLevel();
    tableView->setContentOffset(engine::Vec2(0.0f, initialOffsetY(m, levelCount(), rowScale())), false);
}

void RolllLevelLayer::InitTop() {
    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kLayoutPath);
    // Without the layout the map still works as a bare list: the label and button pointers stay
    // null, and refreshShow checks each one.
    if (!root) return;
    topBar = engine::ui::TouchGroup::create();
    topBar->addWidget(root);
    // The bar belongs to the top edge of whatever frame the map is shown in.
    engine::Director::getInstance()->getScreenShape().pinChildrenToEdges(root);
    addChild(topBar, kTopBarZ);
    AtlasLabel_coins = dynamic_cast<engine::ui::TextAtlas*>(engine::ui::Helper::seekWidgetByName(root, "AtlasLabel_coins"));
    btn_coins = engine::ui::Helper::seekWidgetByName(root, "btn_coins");
    btn_FreeCoins = engine::ui::Helper::seekWidgetByName(root, "btn_FreeCoins");
    btn_add = engine::ui::Helper::seekWidgetByName(root, "btn_add");
    btn_back = engine::ui::Helper::seekWidgetByName(root, "btn_back");
    const auto listener = [this](engine::Ref* sender, engine::ui::TouchEventType type) { btCalback(sender, type); };
    // The tags double as the codes sent to the delegate and equal MajorScene's kCodeOpenFreeCoins
    // and kCodeMapBack, so they must change together. btn_add gets no listener; it is only shown
    // or hidden.
    for (auto [button, tag] : {std::pair{btn_coins, kCoinsButtonTag}, std::pair{btn_FreeCoins, kCoinsButtonTag},
                               std::pair{btn_back, kBackButtonTag}}) {
        if (!button) continue;
        button->setTag(tag);
        button->addTouchEventListener(listener);
    }
}

void RolllLevelLayer::refreshShow() {
    if (AtlasLabel_coins) {
        // A negative balance is shown as 0.
        AtlasLabel_coins->setStringValue(std::to_string(std::max(0, GlobalData::sharedGlobalData()->GetUserGold())));
    }
    const bool freeCoinsOffered = OpJni::callIsVideoReady() || OpJni::hasOffer();
    if (btn_add) btn_add->setVisible(freeCoinsOffered);
    // Unlike the free-coins button, this one stays visible without an offer, since only its
    // enabled state changes.
    if (btn_coins) btn_coins->setEnabled(freeCoinsOffered);
    // Offers come and go while the map is shown, so the free-coins button follows them both ways.
    if (btn_FreeCoins) {
        btn_FreeCoins->setVisible(freeCoinsOffered);
        btn_FreeCoins->setEnabled(freeCoinsOffered);
    }
}

void RolllLevelLayer::refreshShow(engine::Ref* obj) {
    // Only a null object plays the effect; any other notification just refreshes the numbers and
    // buttons.
    if (!obj) playCoinEffect();
    refreshShow();
}

void RolllLevelLayer::playCoinEffect() {
    engine::Armature* coins = engine::Armature::create("fx_coin");
    // The effect is skipped when its armature cannot be made, and the refresh that follows still
    // shows the new balance.
    if (!coins) return;
    const engine::Size visible = visibleSize();
    coins->setPosition(visible.width * 0.5f, visible.height);
    addChild(coins, kCoinEffectZ);
    coins->getAnimation()->play("fx_coin_add");
}

void RolllLevelLayer::onPlay(engine::Ref* sender) {
    auto* button = static_cast<engine::Node*>(sender);
    // The button's tag is the base plus the level, so 6007 means level 7. This must be stored
    // before goToMainScene, which decides by it.
    UserData::sharedUserData()->currentLevel = button->getTag() - LevelItemSprite::kButtonTagBase;
    SoundControl::sharedSoundControl()->playEffect("btn");
    goToMainScene(sender);
}

void RolllLevelLayer::goToMainScene(engine::Ref*) {
    engine::Director* director = engine::Director::getInstance();
    // Level 5 starts directly, while level 6 asks for a gift box first. When a box opens, the
    // method returns with the map still running, so the level is not started from here.
    if (UserData::sharedUserData()->currentLevel > kLastLevelWithoutGift) {
        engine::Scene* running = director->getRunningScene();
        if (engine::Layer* giftBox = running ? Navigator::current().giftBox() : nullptr) {
            // The box goes on the running scene rather than on this layer, so it is not a child of
            // the map.
            running->addChild(giftBox, kGiftBoxZ, kGiftBoxTag);
            return;
        }
        // Without a gift box the level still starts.
    }
    director->replaceScene(StressingLayer::scene());
}

void RolllLevelLayer::showGift(float) { goToMainScene(nullptr); }

void RolllLevelLayer::scaleAction(engine::ui::TouchEventType type, engine::ui::Widget* widget) {
    const int tag = widget->getTag();
    switch (type) {
        case engine::ui::TouchEventType::BEGAN:
            widget->runAction(engine::ScaleTo::create(kPressSeconds, pressedScale(tag)));
            break;
        case engine::ui::TouchEventType::CANCELED:
            widget->runAction(engine::ScaleTo::create(kPressSeconds, restScale(tag)));
            break;
        case engine::ui::TouchEventType::ENDED:
            SoundControl::sharedSoundControl()->playEffect("btn");
            widget->runAction(engine::ScaleTo::create(kPressSeconds, restScale(tag)));
            break;
        // Moves leave the scale alone; only a release or a cancel brings the button back to rest,
        // and only a release makes the sound.
        default:
            break;
    }
}

void RolllLevelLayer::btCalback(engine::Ref* sender, engine::ui::TouchEventType type) {
    auto* widget = static_cast<engine::ui::Widget*>(sender);
    scaleAction(type, widget);
    if (type != engine::ui::TouchEventType::ENDED) return;
    if (uiDelegate) {
        // The delegate may remove this layer during the call, so no member should be used after
        // it. With no delegate the map removes itself.
        uiDelegate->removeThisNode(widget->getTag(), this);
    } else {
        removeFromParentAndCleanup(true);
    }
}

bool RolllLevelLayer::closelayer(engine::Ref*) { return false; }

void RolllLevelLayer::onEnter() {
    engine::Layer::onEnter();
    for (const char* name : GlobalData::kShopNotifications) {
        // The observers capture this layer, so each onEnter needs the matching removal in onExit;
        // otherwise a later notification would call into a destroyed map.
        engine::NotificationCenter::getInstance()->addObserver(this, name, [this](engine::Ref* obj) { refreshShow(obj); });
    }
}

void RolllLevelLayer::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    engine::ui::GUIReader::getInstance()->purge();
    // Empties the shared cache, not just the map's own pictures, so whatever is looked up there
    // afterwards has to be loaded again.
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::Layer::onExit();
}

// Beside the gap between two rows' buttons, in the margins the buttons leave (so they never
// overlap a button and their order against it does not matter): the dots of
// the path on one side, a flower, a sprig or a twinkle on the other, sides swapping from
// row to row. A fixed pattern by level; the rows' sizes and places are untouched.
void RolllLevelLayer::decorateRow(engine::Node* cell, int level) {
    const float k = rowScale();
    const float centre = visibleSize().width * 0.5f;
    const float y = kRowHeight * k * 0.5f;
    // On a 720-wide screen level 4 gets its path at x = 690 and its decoration at x = 30; level 5
    // swaps them.
    const float side = level % 2 == 0 ? 1.0f : -1.0f;
    if (engine::Sprite* path = engine::Sprite::create(kSceneryPath)) {
        path->setPosition(centre + side * kSceneryFromCentre, y);
        path->setScale(kSceneryScale * k);
        // The path picture is mirrored on the right side. This has to follow setScale, which sets
        // both axes and would undo the flip.
        if (side > 0) path->setScaleX(-kSceneryScale * k);
        cell->addChild(path);
    }
    // The remainder picks the picture: level 3 takes the flower, level 4 the sprig, level 5 the
    // twinkle. With the swapping sides the pattern repeats every six levels.
    if (engine::Sprite* deco = engine::Sprite::create(kScenery[level % std::size(kScenery)])) {
        deco->setPosition(centre - side * kSceneryFromCentre, y);
        deco->setScale(kSceneryScale * k);
        cell->addChild(deco);
    }
}

ssize_t RolllLevelLayer::numberOfCellsInTableView(engine::TableView*) { return levelCount(); }

engine::Size RolllLevelLayer::tableCellSizeForIndex(engine::TableView*, ssize_t) {
    // The height must match the one used by InitBG and initialOffsetY, or the list would open at
    // the wrong row.
    return engine::Size(units::kDesignWidth, kRowHeight * rowScale());
}

engine::TableViewCell* RolllLevelLayer::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    // Rows are never reused: each one is built for its level.
    (void)table->dequeueCell();
    engine::TableViewCell* cell = engine::TableViewCell::create();
    // Table indexes start at 0 and levels at 1. If the row cannot be made, the cell is still
    // returned with its scenery, so the later levels keep their places.
    const int level = static_cast<int>(idx) + 1;
    if (LevelItemSprite* row = LevelItemSprite::create(level, [this](engine::Ref* sender) { onPlay(sender); })) {
        cell->addChild(row);
    }
    decorateRow(cell, level);
    cell->setContentSize(engine::Size(visibleSize().width, kRowHeight * rowScale()));
    return cell;
}
