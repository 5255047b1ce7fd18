/*
 * Loads the revive layout, binds its four buttons to one touch listener and carries out the choice
 * the player makes. A release locks the dialog, grows the button back and only then reaches
 * normalCallback, which picks the action by the button's tag. Buying and closing remove the
 * dialog, asking for a video leaves it open with the close held back, and the free-coins dialog
 * hides it until a shop notification arrives. The video's state is split between m_WaitingForVideo
 * here and the free-revive flag in GlobalData, so both have to be cleared together when the dialog
 * gives up on it.
 */
#include "play/BubblesReborn.h"

#include <algorithm>
#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TouchGroup.h"
#include "platform/OpJni.h"
#include "platform/PlatformCallbacks.h"
#include "play/FinallyGame.h"
#include "play/Navigator.h"
#include "play/PastimeLayer.h"
#include "state/GlobalData.h"
#include "state/SoundControl.h"

using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

// The free button rests at 0.75, so the common pressed scale of 0.8 would make it grow under the
// finger; it shrinks to 0.55 instead.
constexpr float kFreePressed = 0.55f;
constexpr float kFreeRest = 0.75f;
constexpr float kPressed = 0.8f;
constexpr unsigned char kWaitingOpacity = 110;

void playEffect(const char* name) { SoundControl::sharedSoundControl()->playEffect(name); }

// Null both when no widget has that name and when the widget is of another type.
template <typename T>
T* seek(engine::Node* root, const char* name) {
    return dynamic_cast<T*>(engine::ui::Helper::seekWidgetByName(root, name));
}

}  // namespace

BubblesReborn* BubblesReborn::create() { return engine::createWithInit<BubblesReborn>(); }

bool BubblesReborn::init() {
    if (!Layer::init()) return false;
    Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kLayoutPath);
    if (!root) return false;
    // Looked up before anything is attached, so a failed init leaves no half-built children
    // behind.
    if (!findWidgets(root)) return false;
    DialogPiece::addDim(this);
    m_Ui = engine::ui::TouchGroup::create();
    m_Ui->addWidget(root);
    engine::Director::getInstance()->getScreenShape().centreLayout(root);
    addChild(m_Ui, kUiZ);
    const std::pair<engine::ui::Button*, int> tagged[] = {
        {m_FreeBtn, kFreeTag}, {m_CloseBtn, kCloseTag}, {m_BuyBtn, kBuyTag}, {m_CoinsBtn, kCoinsTag}};
    for (const auto& [button, tag] : tagged) {
        button->setTag(tag);
        button->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { FreeGetBubblesBtCallback(s, t); });
    }
    // Visibility is only decided here; shuaxin later changes whether the button is enabled, not
    // whether it is shown.
    if (OpJni::callIsVideoReady()) {
        m_FreeBtn->setVisible(true);
        m_FreeBtn->setEnabled(true);
    }
    // The lock starts out true and makes shuaxin return at once, so it has to be opened before the
    // first refresh.
    m_RefreshLock = false;
    shuaxin();
    return true;
}

bool BubblesReborn::findWidgets(Widget* root) {
    m_FreeBtn = seek<engine::ui::Button>(root, "btn_free");
    m_CloseBtn = seek<engine::ui::Button>(root, "btn_close");
    m_BuyBtn = seek<engine::ui::Button>(root, "reborn_btn_buy");
    m_CoinsBtn = seek<engine::ui::Button>(root, "btn_coins");
    m_AddPic = seek<Widget>(root, "btn_add");
    m_CoinsLabel = seek<engine::ui::TextAtlas>(root, "AtlasLabel_coins");
    // One missing widget fails the whole init, which is why the other methods use these pointers
    // without checking them.
    const bool found = m_FreeBtn && m_CloseBtn && m_BuyBtn && m_CoinsBtn && m_AddPic && m_CoinsLabel;
    if (!found) engine::logLine("REVIVE", "[%s] a required widget is missing", kLayoutPath);
    return found;
}

void BubblesReborn::onEnter() { Layer::onEnter(); }

void BubblesReborn::onEnterTransitionDidFinish() { Layer::onEnterTransitionDidFinish(); }

void BubblesReborn::onExit() {
    // The observers added by openFreeCoins capture this, so they must not outlast the dialog if it
    // leaves before a shop message comes.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    Layer::onExit();
}

// Brings the label and buttons in line with the current gold and offers. With 9 coins the buy
// button is disabled, with 10 it is enabled, and a negative balance is shown as 0.
void BubblesReborn::shuaxin() {
    if (m_RefreshLock) return;
    const int coins = std::max(0, GlobalData::sharedGlobalData()->GetUserGold());
    const bool video = OpJni::callIsVideoReady();
    const bool more = video || OpJni::hasOffer();
    m_CoinsLabel->setStringValue(std::to_string(coins));
    m_BuyBtn->setEnabled(coins >= kPrice);
    m_FreeBtn->setEnabled(video);
    m_CoinsBtn->setEnabled(more);
    m_AddPic->setVisible(more);
}

float BubblesReborn::restScale(const Widget* widget) const { return widget == m_FreeBtn ? kFreeRest : 1.0f; }

void BubblesReborn::FreeGetBubblesBtCallback(engine::Ref* sender, TouchEventType type) {
    auto* widget = dynamic_cast<Widget*>(sender);
    if (m_CloseLock || m_Piece.isLocked() || !widget) return;
    scaleAction(type, widget);
}

// m_Piece is set not to grow on release, so on ENDED its scaleAction does nothing and growThen
// brings the button back. The lock is taken before that animation starts, so a second tap during
// its 0.1 seconds cannot queue another action.
void BubblesReborn::scaleAction(TouchEventType type, Widget* widget) {
    m_Piece.scaleAction(type, widget, restScale(widget), widget == m_FreeBtn ? kFreePressed : kPressed);
    if (type != TouchEventType::ENDED) return;
    playEffect("btn");
    m_Piece.lock();
    m_Piece.growThen(widget, [this, widget] { normalCallback(widget, widget); }, restScale(widget));
}

void BubblesReborn::normalCallback(engine::Node*, Widget* button) {
    // Closing and buying take the dialog off its parent, which may drop the last reference while
    // this method is still running.
    engine::RefGuard<BubblesReborn> keep(this);
    // Unlocked before the action, because the dialog may stay open afterwards and must take
    // presses again.
    m_Piece.unlock();
    switch (button->getTag()) {
        case kFreeTag:
            // The flag and the wait are both set before the video starts, so they already hold if
            // its payment comes back quickly.
            GlobalData::sharedGlobalData()->setfreeFuhuo(true);
            waitForVideo();
            OpJni::callVideoPlay();
            break;
        case kCloseTag: closeToResult(); break;
        case kBuyTag: buyShots(); break;
        case kCoinsTag: openFreeCoins(); break;
        default: break;
    }
}

// Tries the parent first, then looks the screen up by tag in the running scene. The result can be
// null, so each caller checks it.
PastimeLayer* BubblesReborn::gameScreen() const {
    if (auto* screen = dynamic_cast<PastimeLayer*>(getParent())) return screen;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* gameLayer = scene ? scene->getChildByTag(PlatformCallbacks::kGameSceneLayerTag) : nullptr;
    return gameLayer ? dynamic_cast<PastimeLayer*>(gameLayer->getChildByTag(PastimeLayer::kTag)) : nullptr;
}

// The close shows it waits (faded, untouchable) until the video pays or the wait is over.
void BubblesReborn::waitForVideo() {
    m_WaitingForVideo = true;
    m_CloseBtn->setEnabled(false);
    m_CloseBtn->setOpacity(kWaitingOpacity);
    // A second request replaces the pending timer, otherwise the first one would end the new wait
    // too early.
    unschedule("videoWait");
    scheduleOnce(
        [this](float) {
            m_WaitingForVideo = false;
            m_CloseBtn->setEnabled(true);
            m_CloseBtn->setOpacity(255);
        },
        kVideoWaitSeconds, "videoWait");
}

// Either the game screen already has a revive coming, or this dialog is still waiting and the
// free-revive flag has not been cleared. The timer's end alone therefore does not allow closing
// while the screen reports a revive.
bool BubblesReborn::videoReviveUnderWay() const {
    if (PastimeLayer* screen = gameScreen(); screen && screen->reviveOnItsWay()) return true;
    return m_WaitingForVideo && GlobalData::sharedGlobalData()->getfreeFuhuo();
}

void BubblesReborn::giveUpVideoRevive() {
    m_WaitingForVideo = false;
    GlobalData::sharedGlobalData()->setfreeFuhuo(false);
}

void BubblesReborn::closeToResult() {
    if (m_CloseLock || videoReviveUnderWay()) return;
    // Set only after the check above, so a refused close can be tried again; once set it also
    // blocks all further touches.
    m_CloseLock = true;
    giveUpVideoRevive();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The tag keeps a second result dialog from being stacked on one that is already there.
    if (scene && !scene->getChildByTag(PastimeLayer::kResultTag)) {
        if (FinallyGame* result = FinallyGame::create()) scene->addChild(result, PastimeLayer::kResultZ, PastimeLayer::kResultTag);
    }
    removeFromParentAndCleanup(true);
}

void BubblesReborn::buyShots() {
    PastimeLayer* screen = gameScreen();
    // The button is only enabled from 10 coins on; coins spent meanwhile must not go negative.
    if (!screen || GlobalData::sharedGlobalData()->GetUserGold() < kPrice) {
        shuaxin();
        return;
    }
    // Must come before the dialog goes, since nothing would clear the flag afterwards.
    giveUpVideoRevive();
    screen->add3Bubble(false);
    playEffect("buy");
    removeFromParentAndCleanup(true);
}

void BubblesReborn::openFreeCoins() {
    PastimeLayer* screen = gameScreen();
    // A child with this tag means the free-coins dialog is already open.
    if (!screen || screen->getChildByTag(kFreeCoinsTag)) return;
    engine::Layer* dialog = Navigator::current().freeCoinsDialog(nullptr);
    // Hidden with nothing on top, the dialog would never come back.
    if (!dialog) {
        engine::logLine("REVIVE", "no free-coins dialog to open");
        return;
    }
    playEffect("btn");
    setVisible(false);
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    for (const char* name : kShopNotifications) {
        centre->addObserver(this, name, [this](engine::Ref* obj) { add3LayerHade(obj); });
    }
    // Added to the game screen and not to this dialog, which has just been hidden.
    screen->addChild(dialog, kFreeCoinsZ, kFreeCoinsTag);
}

// Whichever of the six messages comes first brings the dialog back and drops all six observers, so
// the next opening registers them afresh without duplicates.
void BubblesReborn::add3LayerHade(engine::Ref*) {
    setVisible(true);
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    for (const char* name : kShopNotifications) centre->removeObserver(this, name);
}
