/*
 * Builds the welcome page from a background, floating bubbles and a widget layout, and answers its
 * buttons and switches. init creates the content with the buttons disabled; onEnter enables them
 * and registers the observers, which onExit removes. A tap goes through welcomeBtCallback, which
 * locks m_Piece and plays the grow animation, and then normalCallback acts on the widget's tag.
 * The lock keeps a second tap from acting before the first is finished. Play hands the page to the
 * delegate, while the other actions stay on the page and unlock it.
 */
#include "frontend/alohaLayer.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/LayerColor.h"
#include "engine/render/Backdrop.h"
#include "engine/render/LabelTTF.h"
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
// Either of these notifications unlocks the page again through cleanActFlag.
constexpr const char* kObserved[] = {"set_close_msg", "free_coins_close_msg"};
constexpr const char* kKeptClear[] = {"main_title", "btn_play", "btn_like", "btn_share", "CheckBox_music",
                                      "CheckBox_music_label", "CheckBox_sound", "CheckBox_sound_label"};
// Between the Like and Share row and the switches' words... above the play button's row.
constexpr float kNoteHeight = 0.58f;
constexpr int kNoteZ = 50;

// Gives null when the name is missing or the widget is of another type, so callers must test the
// result. The tag set here is what normalCallback later switches on.
template <typename T>
T* findWidget(engine::ui::TouchGroup* ui, const char* name, int tag) {
    auto* widget = dynamic_cast<T*>(ui->getWidgetByName(name));
    if (widget) widget->setTag(tag);
    return widget;
}
}  // namespace

std::vector<std::string> alohaLayer::pictures() {
    std::vector<std::string> paths{kBackground};
    for (const std::string& path : FloatingBubbles::pictures()) paths.push_back(path);
    for (const std::string& path : engine::ui::LayoutPictures::ofAsset(kLayoutPath)) paths.push_back(path);
    return paths;
}

alohaLayer* alohaLayer::create() { return engine::createWithInit<alohaLayer>(); }

void alohaLayer::prerenderTexts() { engine::ui::LayoutPictures::prerenderTexts(kLayoutPath); }

alohaLayer::alohaLayer() = default;

// onExit returns early when the layer is not running, so the observers are removed here as well:
// their callbacks hold a bare pointer to this page.
alohaLayer::~alohaLayer() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

bool alohaLayer::init() {
    if (!Layer::init()) return false;
    umeng::MobClickCpp::startLevel(kAnalyticsPage);
    addBackground();
    loadLayout();
    // Must follow loadLayout, because the icon is placed from the like button's size and position.
    showPromotionIcon();
    // The buttons stay dead until onEnter calls enterOkCallBack. The two switch boxes are not
    // covered by this.
    setButtonsTouchable(false);
    // The level map then scrolls to the unlocked level.
    UserData::sharedUserData()->currentLevel = 0;
    return true;
}

void alohaLayer::addBackground() {
    engine::Backdrop* bg = engine::Backdrop::create(kBackground, engine::Director::getInstance()->getScreenShape());
    if (bg) addChild(bg);
    // Added between the background and the layout, so the bubbles float over the one and under the
    // other.
    if (FloatingBubbles* bubbles = FloatingBubbles::create(engine::Director::getInstance()->getVisibleSize())) {
        addChild(bubbles);
        m_Bubbles = bubbles;
    }
}

void alohaLayer::loadLayout() {
    m_Ui = engine::ui::TouchGroup::create();
    addChild(m_Ui);
    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kLayoutPath);
    // Without the layout the widget pointers stay null, and the code that uses them tests for
    // that.
    if (!root) return;
    m_Ui->addWidget(root);
    engine::Director::getInstance()->getScreenShape().centreLayout(root);
    m_PlayBtn = findWidget<engine::ui::Button>(m_Ui, "btn_play", kPlayTag);
    m_SoundBox = findWidget<engine::ui::CheckBox>(m_Ui, "CheckBox_sound", kSoundBoxTag);
    m_MusicBox = findWidget<engine::ui::CheckBox>(m_Ui, "CheckBox_music", kMusicBoxTag);
    m_LikeBtn = findWidget<engine::ui::Button>(m_Ui, "btn_like", kLikeTag);
    m_ShareBtn = findWidget<engine::ui::Button>(m_Ui, "btn_share", kShareTag);
    IdleMotion::bob(m_Ui->getWidgetByName("main_title"), kTitleBob, kTitleBobSeconds);
    // The five widgets share one listener; their tags tell them apart later.
    for (engine::ui::Widget* w : {static_cast<engine::ui::Widget*>(m_PlayBtn), static_cast<engine::ui::Widget*>(m_SoundBox),
                                  static_cast<engine::ui::Widget*>(m_MusicBox), static_cast<engine::ui::Widget*>(m_LikeBtn),
                                  static_cast<engine::ui::Widget*>(m_ShareBtn)}) {
        if (!w) continue;
        w->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { welcomeBtCallback(sender, type); });
    }
    syncSwitchBoxes();
    // Has to come after centreLayout, since the areas are measured from where the widgets finally
    // stand on screen.
    keepBubblesOffTheLayout();
}

// The floating bubbles fade out behind the title, the buttons, the switches and their words.
void alohaLayer::keepBubblesOffTheLayout() {
    if (!m_Bubbles || !m_Ui) return;
    std::vector<engine::Rect> areas;
    for (const char* name : kKeptClear) {
        engine::ui::Widget* widget = m_Ui->getWidgetByName(name);
        if (!widget) continue;
        const engine::Size size = widget->getContentSize();
        // Both corners go through world space, so the offsets of the centred layout are included
        // and the result is in the bubbles' own coordinates.
        const engine::Vec2 low = m_Bubbles->convertToNodeSpace(widget->convertToWorldSpace(engine::Vec2(0, 0)));
        const engine::Vec2 high =
            m_Bubbles->convertToNodeSpace(widget->convertToWorldSpace(engine::Vec2(size.width, size.height)));
        // The title bobs: its whole travel is kept clear.
        const float margin = std::string(name) == "main_title" ? kTitleBob : 0.0f;
        // For a title reaching from y = 700 to 780 the margin of 12 gives an area starting at 688
        // with height 104, that is 688 to 792. Other widgets get their plain rectangle.
        areas.emplace_back(low.x, low.y - margin, high.x - low.x, high.y - low.y + 2.0f * margin);
    }
    m_Bubbles->keepClearOf(std::move(areas));
}

const char* alohaLayer::noteFor(int buttonTag) {
    if (buttonTag == kLikeTag) return "Thank you for the like!";
    if (buttonTag == kShareTag) return "Thank you for sharing!";
    return nullptr;
}

void alohaLayer::showNote(const char* words) {
    // A quick second tap replaces the note instead of stacking another on top, and its display
    // time starts afresh.
    if (engine::Node* old = getChildByTag(kNoteTag)) old->removeFromParent();
    auto* note = engine::Node::create();
    auto* text = engine::LabelTTF::create(words, "DejaVuSans-Bold", 28.0f);
    if (!note || !text) return;
    const engine::Size size = text->getContentSize();
    // The band is 24 wider than the text on each side and 10 taller above and below. A text of 300
    // by 34 gets a band of 348 by 54 placed at (-174, -27), which centres it on the note's origin.
    if (auto* band = engine::LayerColor::create(engine::Color4B(60, 30, 70, 200), size.width + 48.0f, size.height + 20.0f)) {
        band->setPosition(-(size.width + 48.0f) * 0.5f, -(size.height + 20.0f) * 0.5f);
        note->addChild(band);
    }
    note->addChild(text);
    // Lets the fades, which run on the note alone, reach the band and the text too.
    note->setCascadeOpacityEnabled(true);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    note->setPosition(visible.width * 0.5f, visible.height * kNoteHeight);
    note->setOpacity(0);
    addChild(note, kNoteZ, kNoteTag);
    // The note lasts 0.15 + 1.6 + 0.4 = 2.15 seconds and then removes itself.
    note->runAction(engine::Sequence::create({engine::FadeTo::create(0.15f, 255), engine::DelayTime::create(1.6f),
                                              engine::FadeTo::create(0.4f, 0), engine::RemoveSelf::create()}));
}

// "CheckBox_music" stands for the background music ("SOUND_ON"), "CheckBox_sound" for the
// effects ("MUSIC_ON").
void alohaLayer::syncSwitchBoxes() {
    // The values are negated because a ticked box means off.
    UserData* user = UserData::sharedUserData();
    if (m_SoundBox) m_SoundBox->setSelectedState(!user->GetIsMusicOn());
    if (m_MusicBox) m_MusicBox->setSelectedState(!user->GetIsSoundOn());
}

void alohaLayer::showPromotionIcon() {
    if (!m_LikeBtn || !OpJni::hasIcon()) return;
    const float h = m_LikeBtn->getContentSize().height;
    const float s = m_LikeBtn->getScale();
    const float y = m_LikeBtn->getPositionY();
    const float screenH = engine::Director::getInstance()->getVisibleSize().height;
    // Sizes and places are passed as shares of the screen height. With h = 80, s = 1, y = 100 and
    // a screen height of 960, t is about 0.083 and the last argument is 1 - 190/960 - 0.125, about
    // 0.68. The subtraction from 1 turns a height counted from the bottom into one counted from
    // the top.
    const float t = h * s / screenH;
    OpJni::showIcon(t, t, 0.75f, 1.0f - (y + h * s + 10.0f) / screenH - 1.5f * t);
}

void alohaLayer::setButtonsTouchable(bool on) {
    for (engine::ui::Button* button : {m_PlayBtn, m_LikeBtn, m_ShareBtn}) {
        if (button) button->setTouchEnabled(on);
    }
}

void alohaLayer::onEnter() {
    Layer::onEnter();
    // Registered on each entry because onExit drops them.
    for (const char* name : kObserved) {
        engine::NotificationCenter::getInstance()->addObserver(this, name, [this](engine::Ref* obj) { cleanActFlag(obj); });
    }
    enterOkCallBack();
    scheduleOnce([this](float dt) { callStartRewardAwaken(dt); }, 1.0f, "callStartRewardAwaken");
}

void alohaLayer::onExit() {
    // A call while the layer is not running does nothing, so the analytics page is not finished a
    // second time.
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
    // Runs for each touch phase, so the widget can follow press and release; only a finished tap
    // goes on to the action.
    scaleAction(type, widget);
    if (type != TouchEventType::ENDED) return;
    SoundControl::sharedSoundControl()->playEffect("btn");
    // Locked before the animation starts. normalCallback runs when the growing is done and decides
    // whether to unlock.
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
            // Returns without unlocking: the page is on its way out and may already be destroyed
            // here, so no member may be touched after the removal.
            return;
        case kLikeTag:
            showNote(noteFor(kLikeTag));
            OpJni::callToMarket();
            break;
        case kShareTag:
            showNote(noteFor(kShareTag));
            OpJni::callShare();
            break;
        // The names cross over here: the music box flips SoundControl's sound setting and the
        // sound box flips its music setting, matching syncSwitchBoxes.
        case kMusicBoxTag:
            sound->SetIsSoundOn(!sound->GetIsSoundOn());
            break;
        case kSoundBoxTag:
            sound->SetIsMusicOn(!sound->GetIsMusicOn());
            break;
        default:
            break;
    }
    m_Piece.unlock();
}
