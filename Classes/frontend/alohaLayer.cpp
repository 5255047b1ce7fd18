/*
 * Builds the welcome page and turns its taps into actions. init stacks the background, the bubbles
 * and the layout, and keeps the buttons untouchable until onEnter enables them. A finished tap
 * takes the lock in m_Piece, plays the grow effect and then reaches normalCallback, which picks
 * the action by tag and unlocks again. The play button is the exception: it ends the page through
 * the delegate. The two notifications observed while the page is on stage also release the lock.
 */
#include "frontend/alohaLayer.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "engine/render/Backdrop.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/LayoutPictures.h"
#include "engine/ui/TouchGroup.h"
#include "frontend/FloatingBubbles.h"
#include "frontend/IdleMotion.h"
#include "frontend/UiDelegate.h"
#include "platform/MobClickCpp.h"
#include "platform/OpJni.h"
#include "state/SoundControl.h"
#include "state/UserData.h"

using engine::ui::TouchEventType;

namespace {
constexpr const char* kAnalyticsPage = "03";
constexpr float kTitleBob = 12.0f;
constexpr float kTitleBobSeconds = 3.2f;
// Either one leads to cleanActFlag. The second is posted by TaskLayer when it closes, so the two
// spellings must stay equal.
constexpr const char* kObserved[] = {"set_close_msg", "free_coins_close_msg"};

// Gives null when the name is missing or the widget is of another type, so callers must check. The
// tag is what normalCallback later switches on.
template <typename T>
T* findWidget(engine::ui::TouchGroup* ui, const char* name, int tag) {
    auto* widget = dynamic_cast<T*>(ui->getWidgetByName(name));
    if (widget) widget->setTag(tag);
    return widget;
}
}  // namespace

// Names the pictures that addBackground and loadLayout put to use; a picture added there outside
// the layout or the bubbles has to be added here too.
std::vector<std::string> alohaLayer::pictures() {
    std::vector<std::string> paths{kBackground};
    for (const std::string& path : FloatingBubbles::pictures()) paths.push_back(path);
    for (const std::string& path : engine::ui::LayoutPictures::ofAsset(kLayoutPath)) paths.push_back(path);
    return paths;
}

alohaLayer* alohaLayer::create() { return engine::createWithInit<alohaLayer>(); }

void alohaLayer::prerenderTexts() { engine::ui::LayoutPictures::prerenderTexts(kLayoutPath); }

alohaLayer::alohaLayer() = default;

// onExit returns early for a page that is not running, so the observers, which capture this, are
// also removed here.
alohaLayer::~alohaLayer() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

bool alohaLayer::init() {
    if (!Layer::init()) return false;
    umeng::MobClickCpp::startLevel(kAnalyticsPage);
    addBackground();
    loadLayout();
    // Has to follow loadLayout, since the icon's place is worked out from the like button.
    showPromotionIcon();
    setButtonsTouchable(false);
    // The level map then scrolls to the unlocked level.
    UserData::sharedUserData()->currentLevel = 0;
    return true;
}

void alohaLayer::addBackground() {
    engine::Backdrop* bg = engine::Backdrop::create(kBackground, engine::Director::getInstance()->getScreenShape());
    if (bg) addChild(bg);
    if (FloatingBubbles* bubbles = FloatingBubbles::create(engine::Director::getInstance()->getVisibleSize())) {
        addChild(bubbles);
    }
}

void alohaLayer::loadLayout() {
    m_Ui = engine::ui::TouchGroup::create();
    addChild(m_Ui);
    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kLayoutPath);
    // The page still opens without its layout, which is why later code checks every button for
    // null.
    if (!root) return;
    m_Ui->addWidget(root);
    engine::Director::getInstance()->getScreenShape().centreLayout(root);
    m_PlayBtn = findWidget<engine::ui::Button>(m_Ui, "btn_play", kPlayTag);
    m_SoundBox = findWidget<engine::ui::CheckBox>(m_Ui, "CheckBox_sound", kSoundBoxTag);
    m_MusicBox = findWidget<engine::ui::CheckBox>(m_Ui, "CheckBox_music", kMusicBoxTag);
    m_LikeBtn = findWidget<engine::ui::Button>(m_Ui, "btn_like", kLikeTag);
    m_ShareBtn = findWidget<engine::ui::Button>(m_Ui, "btn_share", kShareTag);
    IdleMotion::bob(m_Ui->getWidgetByName("main_title"), kTitleBob, kTitleBobSeconds);
    // The casts give the list one element type, as it mixes buttons and check boxes.
    for (engine::ui::Widget* w : {static_cast<engine::ui::Widget*>(m_PlayBtn), static_cast<engine::ui::Widget*>(m_SoundBox),
                                  static_cast<engine::ui::Widget*>(m_MusicBox), static_cast<engine::ui::Widget*>(m_LikeBtn),
                                  static_cast<engine::ui::Widget*>(m_ShareBtn)}) {
        if (!w) continue;
        w->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { welcomeBtCallback(sender, type); });
    }
    syncSwitchBoxes();
}

// "CheckBox_music" stands for the background music ("SOUND_ON"), "CheckBox_sound" for the
// effects ("MUSIC_ON").
void alohaLayer::syncSwitchBoxes() {
    UserData* user = UserData::sharedUserData();
    // A selected box means off: with the setting on, the box gets false.
    if (m_SoundBox) m_SoundBox->setSelectedState(!user->GetIsMusicOn());
    if (m_MusicBox) m_MusicBox->setSelectedState(!user->GetIsSoundOn());
}

void alohaLayer::showPromotionIcon() {
    if (!m_LikeBtn || !OpJni::hasIcon()) return;
    const float h = m_LikeBtn->getContentSize().height;
    const float s = m_LikeBtn->getScale();
    const float y = m_LikeBtn->getPositionY();
    const float screenH = engine::Director::getInstance()->getVisibleSize().height;
    // The button's scaled height as a share of the screen height, used for both icon sizes. With h
    // = 100, s = 1, y = 200 and a screen height of 1000, t is 0.1 and the last argument below is 1
    // - 0.31 - 0.15 = 0.54, measured down from the top.
    const float t = h * s / screenH;
    OpJni::showIcon(t, t, 0.75f, 1.0f - (y + h * s + 10.0f) / screenH - 1.5f * t);
}

// Covers the three push buttons only; the two switch boxes are left as they are.
void alohaLayer::setButtonsTouchable(bool on) {
    for (engine::ui::Button* button : {m_PlayBtn, m_LikeBtn, m_ShareBtn}) {
        if (button) button->setTouchEnabled(on);
    }
}

void alohaLayer::onEnter() {
    Layer::onEnter();
    for (const char* name : kObserved) {
        engine::NotificationCenter::getInstance()->addObserver(this, name, [this](engine::Ref* obj) { cleanActFlag(obj); });
    }
    enterOkCallBack();
    scheduleOnce([this](float dt) { callStartRewardAwaken(dt); }, 1.0f, "callStartRewardAwaken");
}

void alohaLayer::onExit() {
    // A page that is not running sends no finishLevel and passes nothing on to the base class.
    if (!isRunning()) return;
    umeng::MobClickCpp::finishLevel(kAnalyticsPage);
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    Layer::onExit();
}

void alohaLayer::enterOkCallBack() { setButtonsTouchable(true); }

void alohaLayer::callStartRewardAwaken(float) { OpJni::callStartRewardAwaken(); }

void alohaLayer::cleanActFlag(engine::Ref*) { m_Piece.unlock(); }

void alohaLayer::welcomeBtCallback(engine::Ref* sender, TouchEventType type) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    if (m_Piece.isLocked()) {
        // A locked tap changes no switch, so its box must not look changed either.
        if (type == TouchEventType::ENDED) syncSwitchBoxes();
        return;
    }
    scaleAction(type, widget);
    if (type != TouchEventType::ENDED) return;
    SoundControl::sharedSoundControl()->playEffect("btn");
    // Locked before the effect starts, so a second tap during it is dropped; normalCallback
    // unlocks when the action is done.
    m_Piece.lock();
    m_Piece.growThen(widget, [this, widget] { normalCallback(widget, widget); });
}

void alohaLayer::scaleAction(TouchEventType type, engine::ui::Widget* widget) { m_Piece.scaleAction(type, widget); }

void alohaLayer::normalCallback(engine::Node*, engine::ui::Widget* button) {
    SoundControl* sound = SoundControl::sharedSoundControl();
    switch (button->getTag()) {
        case kPlayTag:
            if (m_Delegate) {
                m_Delegate->removeThisNode(kPlayTag, this);
            } else {
                removeFromParentAndCleanup(true);
            }
            // Returns without unlocking: the page is on its way out and may already be destroyed,
            // so m_Piece must not be touched after the removal.
            return;
        case kLikeTag:
            OpJni::callToMarket();
            break;
        case kShareTag:
            OpJni::callShare();
            break;
        case kMusicBoxTag:
            // The names cross over here just as in syncSwitchBoxes: the music box flips the sound
            // setting and the sound box the music setting. Change both places together, or a box
            // will show the state of the other switch.
            sound->SetIsSoundOn(!sound->GetIsSoundOn());
            break;
        case kSoundBoxTag:
            sound->SetIsMusicOn(!sound->GetIsMusicOn());
            break;
        default:
            break;
    }
    // Reached by every tag but the play button's, an unknown one included, so no tap leaves the
    // page locked.
    m_Piece.unlock();
}
