/*
 * Shows the free-coins dialog and carries its taps from touch to action. The three buttons share
 * one listener, which plays the press effect and then lets normalCallback choose by tag. Closing
 * runs in a chain: the "Remove" animation ends in setOverCallBack, which posts the close
 * notification; the dialog's own observer answers in guanBilayer by telling the shop's observers
 * and detaching the dialog, and then the delegate hears of it. DialogPiece holds the lock that
 * drops taps meanwhile.
 */
#include "frontend/TaskLayer.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/TouchGroup.h"
#include "frontend/UiDelegate.h"
#include "platform/OpJni.h"
#include "state/SoundControl.h"

using engine::ui::TouchEventType;

TaskLayer* TaskLayer::create() { return engine::createWithInit<TaskLayer>(); }

TaskLayer::TaskLayer() = default;

TaskLayer::~TaskLayer() = default;

bool TaskLayer::init() {
    if (!Layer::init()) return false;
    setTag(kTag);
    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kLayoutPath);
    if (!root) return false;
    DialogPiece::addDim(this);
    SoundControl::sharedSoundControl()->playEffect("target");
    m_Ui = engine::ui::TouchGroup::create();
    m_Ui->setTouchPriority(kTouchPriority);
    m_Ui->addWidget(root);
    engine::Director::getInstance()->getScreenShape().centreLayout(root);
    addChild(m_Ui, kUiZ);
    if (!findButtons()) return false;
    // Video and close wait for "Add" to finish.
    m_FreeBtn->setTouchEnabled(false);
    m_CloseBtn->setTouchEnabled(false);
    // Called after findButtons because it uses the buttons without a null check. It is virtual, so
    // a subclass's own version runs here.
    refreshShow();
    return true;
}

// Looks the buttons up by their layout names and gives each the tag that normalCallback switches
// on. A missing button, or a widget of another type, gives false and makes init fail.
bool TaskLayer::findButtons() {
    auto find = [this](const char* name, int tag) {
        auto* button = dynamic_cast<engine::ui::Button*>(m_Ui->getWidgetByName(name));
        if (button) {
            button->setTag(tag);
            button->addTouchEventListener(
                [this](engine::Ref* sender, TouchEventType type) { freeCoinsLayerBtCallback(sender, type); });
        }
        return button;
    };
    m_FreeBtn = find("btn_free", kFreeTag);
    m_OfferBtn = find("btn_offer", kOfferTag);
    m_CloseBtn = find("btn_close", kCloseTag);
    return m_FreeBtn && m_OfferBtn && m_CloseBtn;
}

void TaskLayer::refreshShow() {
    m_FreeBtn->setEnabled(OpJni::callIsVideoReady());
    m_OfferBtn->setEnabled(OpJni::hasOffer());
}

void TaskLayer::onEnter() {
    Layer::onEnter();
    // The observer captures this, so onExit takes it off again before the dialog leaves the stage.
    engine::NotificationCenter::getInstance()->addObserver(this, kCloseNotification,
                                                           [this](engine::Ref* obj) { guanBilayer(obj); });
}

void TaskLayer::onEnterTransitionDidFinish() {
    // Read before the base call, which may change the flag, so a repeated call does not play "Add"
    // again.
    const bool first = !m_transitionFinished;
    Layer::onEnterTransitionDidFinish();
    if (first) playUiAction("Add", &TaskLayer::enterOkCallBack);
}

void TaskLayer::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    Layer::onExit();
}

// The callback runs only while this dialog still exists.
void TaskLayer::playUiAction(const char* name, void (TaskLayer::*callback)()) {
    m_Piece.playAction(kActionFile, name, [this, callback] { (this->*callback)(); });
}

void TaskLayer::enterOkCallBack() {
    m_FreeBtn->setTouchEnabled(true);
    m_CloseBtn->setTouchEnabled(true);
}

void TaskLayer::freeCoinsLayerBtCallback(engine::Ref* sender, TouchEventType type) {
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (m_Piece.isLocked() || !button) return;
    scaleAction(type, button);
    // Every touch phase reaches the scale effect above, but only a finished tap goes on to the
    // action.
    if (type != TouchEventType::ENDED) return;
    SoundControl::sharedSoundControl()->playEffect("btn");
    m_Piece.growThen(button, [this, button] { normalCallback(button, button); });
}

void TaskLayer::scaleAction(TouchEventType type, engine::ui::Widget* widget) { m_Piece.scaleAction(type, widget); }

void TaskLayer::normalCallback(engine::Node*, engine::ui::Widget* button) {
    switch (button->getTag()) {
        case kFreeTag:
            // The dialog stays open behind the video or the offer wall, so its buttons must answer
            // again.
            m_Piece.unlock();
            OpJni::callVideoPlay();
            break;
        case kOfferTag:
            m_Piece.unlock();
            OpJni::callOfferWall();
            break;
        case kCloseTag:
            // The first close takes the lock; a second one arriving during "Remove" finds it held
            // and does not restart the animation. setOverCallBack unlocks.
            if (m_Piece.isLocked()) return;
            m_Piece.lock();
            playUiAction("Remove", &TaskLayer::setOverCallBack);
            break;
        default:
            break;
    }
}

void TaskLayer::setOverCallBack() {
    // Our own observer removes this dialog from its parent during the post.
    engine::RefGuard<TaskLayer> keep(this);
    engine::NotificationCenter::getInstance()->postNotification(kCloseNotification);
    m_Piece.unlock();
    if (m_Delegate) {
        UiDelegate* delegate = m_Delegate;
        // Cleared before the call, so the delegate is told of this closing once, even if the call
        // leads back here.
        m_Delegate = nullptr;
        delegate->removeThisNode(kCloseTag, this);
    } else {
        removeFromParentAndCleanup(true);
    }
}

// Runs for whoever posts the close notification, not just for this dialog's own close button. The
// guard keeps the dialog alive until the method returns, as the removal may drop the last other
// reference.
void TaskLayer::guanBilayer(engine::Ref*) {
    engine::RefGuard<TaskLayer> keep(this);
    engine::NotificationCenter::getInstance()->postNotification(kShopCloseNotification,
                                                                reinterpret_cast<engine::Ref*>(kShopCloseMarker));
    removeFromParentAndCleanup(true);
}
