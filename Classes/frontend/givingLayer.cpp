/*
 * Runs the gift box dialog: a tap on the closed gift draws a prize of 1, 3 or 5 shots, and the
 * count is left in GlobalData. onEnter builds the layout and the closed gift once. A tap passes
 * from the invisible menu through refreshBtn and palyGiftAnimation to CreateGift, which makes the
 * draw and shows its picture. The play button closes the box and moves on to the loading screen;
 * the close button just removes the box. The draw count is static, so the odds carry over from one
 * box to the next.
 */
#include "frontend/givingLayer.h"

#include <stdlib.h>

#include "board/BoardUnits.h"
#include "engine/base/Random48.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Director.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TouchGroup.h"
#include "frontend/StressingLayer.h"
#include "platform/OpJni.h"
#include "state/GlobalData.h"
#include "state/SoundControl.h"
#include "state/UserData.h"

using engine::ui::TouchEventType;

int givingLayer::click_time = 0;
// False only from an accepted tap until CreateGift has finished, so a draw cannot start inside
// another.
bool givingLayer::Can_click_refresh = true;

namespace {
constexpr float kDesignHeight = units::kDesignHeight;

void playEffect(const char* name) { SoundControl::sharedSoundControl()->playEffect(name); }
engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }
}  // namespace

// r is the draw and k the number of draws made before. For k = 0 the limits are 20 and 80: r = 10
// gives 1, r = 50 gives 3 and r = 85 gives 5. Each earlier draw lowers both limits by 5, so k = 2
// uses 10 and 70. From k = 4 on they stay at 0 and 60, and a single shot no longer comes up.
int givingLayer::shotsForDraw(int r, int k) {
    int a = 0;
    int b = 60;
    if (20 - 5 * k > 0) {
        a = 20 - 5 * k;
        b = 80 - 5 * k;
    }
    if (r < a) return 1;
    return r < b ? 3 : 5;
}

const char* givingLayer::pictureForShots(int shots) {
    if (shots == 1) return "other/add_one.png";
    return shots == 3 ? "other/add_three.png" : "other/add_five.png";
}

givingLayer* givingLayer::create() { return engine::createWithInit<givingLayer>(); }

bool givingLayer::init() { return Layer::init(); }

void givingLayer::onEnter() {
    Layer::onEnter();
    // Entering again must not build a second dialog or reset a prize already drawn.
    if (m_Built) return;
    m_Built = true;
    // The animation data must be loaded before makeGiftAnimation creates an armature from it.
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kAnimationFile);
    // Until the gift is opened the count is 0, so pressing play with the box still closed brings
    // no shots.
    GlobalData::sharedGlobalData()->setGiftBubbleNum(0);
    GlobalData::sharedGlobalData()->setGiftShow(false);
    DialogPiece::addDim(this);
    if (!buildUi()) return;
    addClosedGift();
}

void givingLayer::onExit() { Layer::onExit(); }

// The layer never switches its own touches on; the widget layer and the gift menu take them.
bool givingLayer::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

bool givingLayer::buildUi() {
    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kLayoutPath);
    if (!root) return false;
    m_Ui = engine::ui::TouchGroup::create();
    m_Ui->setTouchPriority(kTouchPriority);
    m_Ui->addWidget(root);
    engine::Director::getInstance()->getScreenShape().centreLayout(root);
    addChild(m_Ui, kUiZ);
    findButtons();
    if (auto* level = dynamic_cast<engine::ui::TextAtlas*>(m_Ui->getWidgetByName("AtlasLabel_level"))) {
        level->setStringValue(std::to_string(UserData::sharedUserData()->currentLevel));
    }
    engine::ui::Widget* place = m_Ui->getWidgetByName("play_panel");
    // A layout without the panel puts the gift at half the design height.
    const float placeY = place ? place->getPositionY() : kDesignHeight * 0.5f;
    m_GiftHeight = place ? place->getContentSize().height * 0.5f : 0.0f;
    // Converts the panel's design height position to the screen, where the layout is centred. On a
    // screen 100 lower than the design, the gift moves down by 50, and by 20 more as a fixed
    // offset.
    giftY = placeY - (kDesignHeight - visibleSize().height) * 0.5f - 20.0f;
    return true;
}

void givingLayer::findButtons() {
    auto find = [this](const char* name, int tag) {
        auto* button = dynamic_cast<engine::ui::Button*>(m_Ui->getWidgetByName(name));
        if (button) {
            button->setTag(tag);
            button->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { shopBtCallback(sender, type); });
        }
        return button;
    };
    m_CloseBtn = find("btn_close", kCloseTag);
    m_GetAdBtn = find("btn_getAd", kGetAdTag);
    m_PlayBtn = find("btn_ADplay", kPlayTag);
    // The ad button starts hidden and disabled, and play is available from the start.
    if (m_GetAdBtn) {
        m_GetAdBtn->setVisible(false);
        m_GetAdBtn->setEnabled(false);
    }
    if (m_PlayBtn) {
        m_PlayBtn->setVisible(true);
        m_PlayBtn->setEnabled(true);
    }
}

engine::Armature* givingLayer::makeGiftAnimation(const char* movement) {
    engine::Armature* armature = engine::Armature::create(kAnimation);
    if (armature) armature->getAnimation()->play(movement);
    return armature;
}

// The closed gift, and over it an invisible menu item of its size that the tap goes to.
void givingLayer::addClosedGift() {
    const engine::Size visible = visibleSize();
    const engine::Size holderSize(visible.width, m_GiftHeight);
    engine::Node* holder = engine::Node::create();
    holder->setContentSize(holderSize);
    holder->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    holder->setPosition(engine::Director::getInstance()->getWinSize().width * 0.5f, giftY);
    if (engine::Armature* gift = makeGiftAnimation("fx_libaohe1_Static")) {
        gift->setPosition(holderSize.width * 0.5f, holderSize.height * 0.5f);
        holder->addChild(gift);
    }
    // The closed gift and the later prize picture share kGiftTag, so one removal by tag serves for
    // both.
    addChild(holder, kHolderZ, kGiftTag);

    engine::MenuItem* item = engine::MenuItem::create([this](engine::Ref* sender) { DoNothing(sender); });
    // The item has no picture to take a size from, so its touch area has to be set by hand.
    item->setContentSize(holderSize);
    engine::Menu* menu = engine::Menu::create({item});
    menu->setTouchPriority(kTouchPriority);
    menu->setPosition(visible.width * 0.5f, giftY);
    addChild(menu, kMenuZ);
}

void givingLayer::DoNothing(engine::Ref* sender) { refreshBtn(sender); }

// The menu stays in place after the gift opens, so a later tap comes here too and replaces the
// shown prize with a new draw.
void givingLayer::refreshBtn(engine::Ref*) {
    if (!Can_click_refresh) return;
    // Must go before the new picture is added, because that one carries the same tag.
    removeChildByTag(kGiftTag, true);
    Can_click_refresh = false;
    palyGiftAnimation();
}

void givingLayer::palyGiftAnimation() {
    if (m_GetAdBtn) {
        m_GetAdBtn->setVisible(false);
        m_GetAdBtn->setEnabled(false);
    }
    if (m_PlayBtn) {
        m_PlayBtn->setVisible(true);
        m_PlayBtn->setEnabled(true);
    }
    playEffect("ui_open_chest");
    if (engine::Armature* burst = makeGiftAnimation("fx_libaohe1_Lizi")) {
        burst->setPosition(visibleSize().width * 0.5f, giftY);
        burst->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType type, const std::string& movement) {
                movementCallback(a, type, movement);
            });
        addChild(burst, kBurstZ);
    }
    // The prize is drawn at once, without waiting for the burst to end.
    CreateGift(nullptr);
}

void givingLayer::CreateGift(engine::Ref*) {
    OpJni::showGiftAd();
    // The fraction is below 1, so r runs from 0 to 98. On the first draw that makes 20 of 99
    // values a single shot, 60 three shots and 19 five.
    const int r = static_cast<int>(engine::Random48::shared().nextFraction() * 99.0f);
    const int shots = shotsForDraw(r, click_time);
    // Stored before the picture is made, so the prize counts even if the picture cannot be loaded.
    GlobalData::sharedGlobalData()->setGiftBubbleNum(shots);
    if (engine::Sprite* picture = engine::Sprite::create(pictureForShots(shots))) {
        picture->setPosition(visibleSize().width * 0.5f, giftY);
        addChild(picture, kGiftPictureZ, kGiftTag);
        if (engine::Armature* shine = makeGiftAnimation("fx_libaohe1_Shuaxin")) {
            shine->setScale(1.5f);
            shine->setPosition(picture->getContentSize().width * 0.82f, 30.0f);
            picture->addChild(shine);
        }
    }
    Can_click_refresh = true;
    // Raised after the draw, so the first one uses k = 0.
    click_time += 1;
}

void givingLayer::movementCallback(engine::Armature* armature, engine::MovementEventType, const std::string&) {
    // The first event ends the burst, whatever its type. Clearing the callback first keeps further
    // events from reaching an armature that is being removed.
    armature->getAnimation()->setMovementEventCallFunc(nullptr);
    armature->removeFromParentAndCleanup(true);
}

void givingLayer::shopBtCallback(engine::Ref* sender, TouchEventType type) {
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button) return;
    scaleAction(type, button);
    // The lock is tested after scaleAction, so a locked button still gets its press scaling but
    // does nothing.
    if (type != TouchEventType::ENDED || m_Piece.isLocked()) return;
    m_Piece.lock();
    playEffect("btn");
    switch (button->getTag()) {
        case kPlayTag:
            // Play and close leave the lock on, since the dialog goes away; the other cases unlock
            // because it stays.
            toPlayGame(sender);
            break;
        case kGetAdTag:
            removeChildByTag(kGiftTag, true);
            palyGiftAnimation();
            m_Piece.unlock();
            break;
        case kCloseTag:
            closeGiftBox(sender);
            break;
        default:
            m_Piece.unlock();
            break;
    }
}

void givingLayer::scaleAction(TouchEventType type, engine::ui::Widget* widget) { m_Piece.scaleAction(type, widget); }

void givingLayer::toPlayGame(engine::Ref* sender) {
    // closeGiftBox takes the layer off its parent, which may drop the last reference, so the guard
    // keeps it alive to the end of this method.
    engine::RefGuard<givingLayer> keep(this);
    closeGiftBox(sender);
    // Has to be set before the loading screen starts, which reads it to choose: false leads to the
    // game scene, true to the level map.
    GlobalData::sharedGlobalData()->setGiftOrGame(false);
    engine::Director::getInstance()->replaceScene(StressingLayer::scene());
}

void givingLayer::closeGiftBox(engine::Ref*) {
    // The close button calls this directly, without toPlayGame's guard, so the layer needs its own
    // while it is removed.
    engine::RefGuard<givingLayer> keep(this);
    playEffect("btn");
    onExit();
    removeFromParentAndCleanup(true);
}
