/*
 * Builds one row of the level map as a button whose picture depends on whether the level lies
 * beyond the player's highest unlocked one. Open levels carry their stars, number and score on
 * both the normal and the pressed picture, so the details stay while the button is held. Locked
 * ones are disabled and show at most a row of unlit stars. The row that matches the player's place
 * also gets a bobbing marker beside the menu.
 */
#include "frontend/LevelItemSprite.h"

#include <string>

#include "data/UiConfig.h"
#include "engine/base/Director.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/Sprite.h"
#include "frontend/IdleMotion.h"
#include "frontend/MenuEx.h"
#include "state/GlobalData.h"
#include "state/UserData.h"

namespace {

constexpr int kStarsPerLevel = 3;
constexpr float kStarScale = 0.9f;
constexpr float kItemScale = 0.9f;
constexpr float kPressedScale = 0.92f;
constexpr float kPressedShift = 0.05f;
constexpr float kLabelScaleX = 0.6f;
// The marker stands on the row's left end, its tip on the number badge, and bobs above it.
constexpr float kMarkerX = 0.035f;
constexpr float kMarkerLift = 10.0f;  // the tip above the row's middle, in picture points
constexpr float kMarkerScale = 1.05f;
constexpr float kMarkerBob = 9.0f;
constexpr float kMarkerBobSeconds = 1.4f;

constexpr const char* kStarLit = "other/level_star1.png";
constexpr const char* kStarUnlit = "other/level_star2.png";
constexpr const char* kLevelFont = "UI/UI/font/font_level.png";
constexpr const char* kLocked = "other/level_lock.png";
constexpr const char* kUnlocked = "other/level_unlock.png";

// Index 0 stands at 70% of the button's width and each next star 75 points further right: on a
// width of 600 they stand at 420, 495 and 570.
engine::Sprite* starSprite(bool lit, const engine::Size& itemSize, int index) {
    engine::Sprite* star = engine::Sprite::create(lit ? kStarLit : kStarUnlit);
    if (!star) return nullptr;
    star->setPosition(itemSize.width * 0.7f + 75.0f * static_cast<float>(index), itemSize.height * 0.5f);
    star->setScale(kStarScale);
    return star;
}

// The level the map scrolls to: the one just played, else the highest unlocked.
int markedLevel(UserData* user) { return user->currentLevel != 0 ? user->currentLevel : user->GetUnlockLevel(); }

// Only the width is squeezed; the digits keep their full height. If the font picture can't be
// loaded, the row simply has no number there.
void addNumberLabel(engine::Node* holder, int value, const engine::Vec2& position) {
    engine::LabelAtlas* label =
        engine::LabelAtlas::create(std::to_string(value), kLevelFont, 35, 45, '0');
    if (!label) return;
    label->setScaleX(kLabelScaleX);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(position);
    holder->addChild(label);
}

}  // namespace

// Lets the level map name these files before any row exists. The marker's picture is not among
// them, because it depends on the global state and the map adds it itself.
std::vector<std::string> LevelItemSprite::pictures() { return {kStarLit, kStarUnlit, kLevelFont, kLocked, kUnlocked}; }

LevelItemSprite* LevelItemSprite::create(int level, const engine::MenuItem::Callback& onPlay) {
    return engine::createWithInit<LevelItemSprite>(level, onPlay);
}

void LevelItemSprite::addStars(engine::Node* holder, const engine::Size& itemSize, int lit) {
    // With `lit` at 2 the row reads lit, lit, unlit. A value of 3 or more lights them all, and 0
    // or less lights none.
    for (int j = 0; j < kStarsPerLevel; ++j) {
        if (engine::Sprite* star = starSprite(j < lit, itemSize, j)) holder->addChild(star);
    }
}

void LevelItemSprite::addLabels(engine::Node* holder, const engine::Size& itemSize, int level, int score) {
    addNumberLabel(holder, level, engine::Vec2(itemSize.width * 0.14f, itemSize.height * 0.5f));
    addNumberLabel(holder, score, engine::Vec2(itemSize.width * 0.42f, itemSize.height * 0.4f));
}

void LevelItemSprite::addMarker(const engine::Vec2& itemCentre, const engine::Size& itemSize) {
    engine::Sprite* marker = engine::Sprite::create(GlobalData::sharedGlobalData()->getHeadFlagPicPath());
    if (!marker) return;
    marker->setScale(kMarkerScale);
    // The anchor is the middle of the lower edge, so the position below is that of the tip.
    marker->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    // The marker is not a child of the button, so the button's scale has to be applied by hand.
    // For a width of 600 and a centre at 320, x is 320 + 0.9 * 600 * (0.035 - 0.5) = 68.9, and y
    // is 0.9 * 10 = 9.
    marker->setPosition(itemCentre.x + kItemScale * itemSize.width * (kMarkerX - 0.5f), kItemScale * kMarkerLift);
    addChild(marker);
    IdleMotion::bob(marker, kMarkerBob, kMarkerBobSeconds);
}

bool LevelItemSprite::init(int level, const engine::MenuItem::Callback& onPlay) {
    if (!engine::Node::init()) return false;
    UserData* user = UserData::sharedUserData();
    const int unlocked = user->GetUnlockLevel();
    // The highest unlocked level is itself open: with 5 unlocked, level 5 can be played and level
    // 6 is locked.
    const bool locked = level > unlocked;
    const char* picture = locked ? kLocked : kUnlocked;
    // Two sprites of the same picture are needed, as the pressed one gets its own scale and shift,
    // and a node can have only one parent.
    engine::Sprite* normal = engine::Sprite::create(picture);
    engine::Sprite* pressed = engine::Sprite::create(picture);
    if (!normal || !pressed) return false;

    auto* item = engine::MenuItemSprite::create(normal, pressed, onPlay);
    // This is the size before kItemScale is applied. Stars and labels are placed in it because
    // they hang inside the button and shrink with it.
    const engine::Size itemSize = item->getContentSize();
    pressed->setScale(kPressedScale);
    pressed->setPosition(itemSize.width * kPressedShift, itemSize.height * kPressedShift);
    item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    item->setPosition(engine::Director::getInstance()->getVisibleSize().width * 0.5f, 0.0f);
    // The tag carries the level to the callback: level 12 gets 6012, and the level map subtracts
    // the base again.
    item->setTag(kButtonTagBase + level);
    item->setScale(kItemScale);

    MenuEx* menu = MenuEx::create();
    menu->addChild(item);
    menu->setTouchPriority(kMenuTouchPriority);
    menu->setPosition(0.0f, 0.0f);
    menu->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(menu);
    // The button's position must be set by now, since the marker is placed from it.
    if (level == markedLevel(user)) addMarker(item->getPosition(), itemSize);

    // Locked rows return here, so no stars or score are looked up for them. Their stars hang on
    // the button itself rather than on its two pictures.
    if (locked) {
        item->setEnabled(false);
        // The last level's locked button is bare.
        if (level != UiConfig::getInstance()->levelCount) addStars(item, itemSize, 0);
        return true;
    }
    const int stars = user->GetLevelStarNum(level);
    const int score = user->GetLevelScore(level);
    // The casts give the list one element type. Each picture gets its own set of children, since a
    // node can't hang under both.
    for (engine::Node* image : {static_cast<engine::Node*>(normal), static_cast<engine::Node*>(pressed)}) {
        addStars(image, itemSize, stars);
        addLabels(image, itemSize, level, score);
    }
    return true;
}
