/*
 * Runs the pause dialog from its opening animation to the notification that tells the game how to
 * go on. Buttons are disabled in init and enabled by enterOkCallBack when the "Add" animation
 * ends. A touch goes through pauseBtCallback and scaleAction to released, which locks m_Piece and
 * acts on the widget's tag. Resume plays the "Remove" animation and notifies from
 * pauseOverCallBack, while menu and restart notify and leave at once through leaveWith. The two
 * retained callbacks live from init to onExit.
 */
#include "LullGame.h"

#include "PastimeLayer.h"
#include "board/BoardUnits.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/render/Autoreleased.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/TouchGroup.h"
#include "platform/OpJni.h"
#include "state/SoundControl.h"
#include "state/UserData.h"

using engine::ui::TouchEventType;

namespace {

constexpr float kPressTime = 0.03f;
constexpr float kDesignHeight = units::kDesignHeight;
constexpr const char* kAdPage = "PAGE_PAUSE";

SoundControl* sound() { return SoundControl::sharedSoundControl(); }

// Gives null both for a missing widget and for one of another type, so findWidgets can test the
// two cases together.
template <typename T>
T* seek(engine::Node* root, const char* name) {
    return dynamic_cast<T*>(engine::ui::Helper::seekWidgetByName(root, name));
}

}  // namespace

LullGame* LullGame::create() {
    return engine::makeAutoreleased<LullGame>([](LullGame* layer) { return layer->init(); });
}

// Moves the panel to 30 units above the middle of the visible area. c is the panel's height after
// the layout has been centred. Taking a design height of 1000, a visible height of 800 and panelY
// 500 as an example, c is 500 - 100 = 400 and the result is -(400 - 400) + 30 = 30, which puts the
// panel at 430.
float LullGame::groupOffsetY(float panelY, float visibleHeight) {
    const float c = panelY - (kDesignHeight - visibleHeight) * 0.5f;
    return -(c - visibleHeight * 0.5f) + 30.0f;
}

bool LullGame::init() {
    if (!Layer::init()) return false;
    OpJni::callShowInterstitial(kAdPage);
    DialogPiece::addDim(this);
    sound()->playEffect("target");
    m_Ui = engine::ui::TouchGroup::create();
    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kLayoutPath);
    if (!m_Ui || !root) return false;
    m_Ui->addWidget(root);
    engine::Director::getInstance()->getScreenShape().centreLayout(root);
    addChild(m_Ui, kUiZ);
    if (!findWidgets(root)) return false;
    placePanel(root);
    OpJni::onEvent("into_pause", "into_pause", 1);
    // A selected box means "off". The sound box goes with the IsMusicOn flag and the music box
    // with IsSoundOn; released uses the same pairing, so change both places together.
    m_SoundBox->setSelectedState(!UserData::sharedUserData()->GetIsMusicOn());
    m_MusicBox->setSelectedState(!UserData::sharedUserData()->GetIsSoundOn());
    makeCallbacks();
    refreshShow();
    // A press during the opening animation would start leaving before the dialog is in place;
    // enterOkCallBack lifts this.
    setAllWidgetTouchEable(false);
    return true;
}

// Succeeds only if all five controls and the panel exist. The other methods rely on this and use
// the members, and placePanel the panel, without null checks.
bool LullGame::findWidgets(engine::ui::Widget* root) {
    m_MenuButton = seek<engine::ui::Button>(root, "btn_menu");
    m_RestartButton = seek<engine::ui::Button>(root, "btn_restart");
    m_ResumeButton = seek<engine::ui::Button>(root, "btn_resume");
    m_SoundBox = seek<engine::ui::CheckBox>(root, "CheckBox_sound");
    m_MusicBox = seek<engine::ui::CheckBox>(root, "CheckBox_music");
    if (!m_MenuButton || !m_RestartButton || !m_ResumeButton || !m_SoundBox || !m_MusicBox ||
        !engine::ui::Helper::seekWidgetByName(root, "paused_panel")) {
        engine::logLine("PAUSE", "%s lacks a widget the dialog needs", kLayoutPath);
        return false;
    }
    const std::pair<engine::ui::Widget*, int> tagged[] = {{m_MenuButton, kMenuTag},
                                                          {m_RestartButton, kRestartTag},
                                                          {m_ResumeButton, kResumeTag},
                                                          {m_SoundBox, kSoundBoxTag},
                                                          {m_MusicBox, kMusicBoxTag}};
    for (const auto& [widget, tag] : tagged) {
        widget->setTag(tag);
        widget->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { pauseBtCallback(s, t); });
    }
    return true;
}

// With a native ad ready the dialog stays put and the ad is placed relative to the menu button;
// otherwise the dialog itself is shifted. For the ad, y lies half a button height below the menu
// panel's position. With c 400, m 100, h 80, both scales 1 and a visible height of 800, y is 400 +
// 100 - 40 = 460, passed on as the fraction 0.575.
void LullGame::placePanel(engine::ui::Widget* root) {
    engine::ui::Widget* panel = engine::ui::Helper::seekWidgetByName(root, "paused_panel");
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    const float c = panel->getPositionY() - (kDesignHeight - visibleHeight) * 0.5f;
    engine::ui::Widget* menuPanel = engine::ui::Helper::seekWidgetByName(root, "Panel_btn_menu");
    if (OpJni::isNativeAdsAvailable() && menuPanel) {
        const float m = menuPanel->getPositionY();
        const float h = m_MenuButton->getContentSize().height;
        const float y = c + m * panel->getScale() - h * menuPanel->getScale() * 0.5f;
        OpJni::showNativeAdByPosin(y / visibleHeight);
        return;
    }
    m_Ui->setPositionY(m_Ui->getPositionY() + groupOffsetY(panel->getPositionY(), visibleHeight));
}

void LullGame::makeCallbacks() {
    auto make = [this](void (LullGame::*method)()) {
        engine::CallFunc* call = engine::CallFunc::create(m_Piece.whileAlive([this, method] {
            // pauseOverCallBack removes the dialog from its parent, so the guard holds it until
            // the call has returned.
            engine::RefGuard<LullGame> keep(this);
            (this->*method)();
        }));
        // The action is created now but played later, so it needs a reference of its own; onExit
        // gives it back.
        call->retain();
        return call;
    };
    m_CloseCall = make(&LullGame::pauseOverCallBack);
    m_OpenCall = make(&LullGame::enterOkCallBack);
}

void LullGame::onEnterTransitionDidFinish() {
    const bool first = !m_transitionFinished;
    Layer::onEnterTransitionDidFinish();
    // m_OpenCall is null once onExit has released it, so there is nothing left to play.
    if (!first || !m_OpenCall) return;
    DialogPiece::playRetained(kActionFile, "Add", m_OpenCall);
}

void LullGame::onExit() {
    // Iterates over the addresses of the members so that each is also nulled, which makes a second
    // onExit harmless for them.
    for (engine::CallFunc** call : {&m_CloseCall, &m_OpenCall}) {
        if (*call) (*call)->release();
        *call = nullptr;
    }
    // Covers leaveWith, which removes the dialog without clearing the game screen's pointer
    // itself.
    forgetMe();
    Layer::onExit();
}

void LullGame::enterOkCallBack() {
    setAllWidgetTouchEable(true);
    scheduleOnce([this](float dt) { callAd(dt); }, kAdDelay, "pause_call_ad");
}

void LullGame::callAd(float) { OpJni::callShowInterstitialByAfter(kAdPage); }

// Covers the three buttons only; the two check boxes keep their touch state.
void LullGame::setAllWidgetTouchEable(bool on) {
    m_MenuButton->setTouchEnabled(on);
    m_RestartButton->setTouchEnabled(on);
    m_ResumeButton->setTouchEnabled(on);
}

void LullGame::pauseBtCallback(engine::Ref* sender, TouchEventType type) {
    if (m_Piece.isLocked()) return;
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(sender)) scaleAction(type, widget);
}

void LullGame::scaleAction(TouchEventType type, engine::ui::Widget* widget) {
    m_Piece.scaleAction(type, widget);
    if (type == TouchEventType::ENDED) released(widget);
}

void LullGame::released(engine::ui::Widget* widget) {
    sound()->playEffect("btn");
    // Locked before anything else happens, so a second tap cannot send another notification while
    // the dialog closes. Branches that keep the dialog open must unlock again, as the check boxes
    // and the default do.
    m_Piece.lock();
    widget->runAction(engine::ScaleTo::create(kPressTime, 1.0f));
    switch (widget->getTag()) {
        case kResumeTag: {
            OpJni::hiddenNativeAd();
            m_PressedTag = kResumeTag;
            DialogPiece::playRetained(kActionFile, "Remove", m_CloseCall);
            break;
        }
        case kMenuTag: leaveWith("pause_menu_msg"); break;
        case kRestartTag: leaveWith("pause_replay_msg"); break;
        case kMusicBoxTag:
            sound()->SetIsSoundOn(!sound()->GetIsSoundOn());
            m_Piece.unlock();
            break;
        case kSoundBoxTag:
            sound()->SetIsMusicOn(!sound()->GetIsMusicOn());
            m_Piece.unlock();
            break;
        default: m_Piece.unlock(); break;
    }
}

void LullGame::leaveWith(const char* notification) {
    // An observer may drop the dialog while the notification is being posted, and removeFromParent
    // still needs a live object afterwards.
    engine::RefGuard<LullGame> keep(this);
    OpJni::hiddenNativeAd();
    engine::NotificationCenter::getInstance()->postNotification(notification);
    removeFromParent();
}

void LullGame::pauseOverCallBack() {
    // Any tag other than restart or menu, including the initial -1, means the game continues.
    const char* notification = m_PressedTag == kRestartTag ? "pause_replay_msg"
                               : m_PressedTag == kMenuTag  ? "pause_menu_msg"
                                                           : "pause_continue_msg";
    engine::NotificationCenter::getInstance()->postNotification(notification);
    m_PressedTag = kResumeTag;
    forgetMe();
    removeFromParent();
}

// Runs twice when resuming, once from pauseOverCallBack and again from onExit, so
// pauseDialogClosed has to accept a repeated call. Without a setGameLayer call there is no screen
// to tell.
void LullGame::forgetMe() {
    if (m_GameLayer) m_GameLayer->pauseDialogClosed(this);
}
