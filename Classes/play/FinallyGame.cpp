/*
 * Shows the outcome of a level as a victory or a fail dialog and passes the player's choice on as
 * a notification. init reads the outcome once, builds the matching layout and prepares four
 * retained callbacks; the entry animations start when the enter transition has finished. A
 * released button stores its tag and plays the "Remove" action, at whose end the notification is
 * posted and the dialog taken away. Music is muted from init on and comes back with the first
 * button touch, on a failed build or on exit. The callbacks are released in onExit, so the dialog
 * is meant to be entered once.
 */
#include "play/FinallyGame.h"

#include <algorithm>
#include <string>

#include "board/BoardUnits.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/render/LabelTTF.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutPictures.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TouchGroup.h"
#include "platform/MobClickCpp.h"
#include "platform/OpJni.h"
#include "state/GlobalData.h"
#include "state/SoundControl.h"
#include "state/UserData.h"

using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

constexpr float kDesignHeight = units::kDesignHeight;
constexpr float kAbovePanelMiddle = 30.0f;
constexpr const char* kOpenPage = "PAGE_MIAN";
constexpr const char* kAfterPage = "PAGE_MAIN";
constexpr const char* const kStarAnchors[3] = {"win_1star_2", "win_2star_2", "win_3star_2"};
constexpr const char* const kStarImages[3] = {"win_1star", "win_2star", "win_3star"};
constexpr const char* const kStarSounds[3] = {"star1", "star2", "star3"};
constexpr const char* kCelebrateAction = "celebrate";
// Between the score and the Next button; "New best!" pops in once the stars have landed.
const engine::Vec2 kBestAt(0.0f, -46.0f);
constexpr float kNewBestDelay = 1.5f;

SoundControl* sound() { return SoundControl::sharedSoundControl(); }
engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }
int currentLevel() { return UserData::sharedUserData()->currentLevel; }

template <typename T>
T* seek(engine::Node* root, const char* name) {
    return dynamic_cast<T*>(engine::ui::Helper::seekWidgetByName(root, name));
}

}  // namespace

FinallyGame* FinallyGame::create() { return engine::createWithInit<FinallyGame>(); }

// Null for a tag that is none of the three buttons; resultOverCallBack then posts nothing.
const char* FinallyGame::notificationFor(int tag) {
    switch (tag) {
        case kMenuTag: return "result_menu_msg";
        case kRestartTag: return "result_replay_msg";
        case kContinueTag: return "result_next_msg";
        default: return nullptr;
    }
}

// Lists the pictures of both outcomes. The armature file is registered first, so that "win_star"
// is known when its pictures are asked for.
std::vector<std::string> FinallyGame::pictures() {
    std::vector<std::string> paths = engine::ui::LayoutPictures::ofAsset(kVictoryPath);
    for (const std::string& path : engine::ui::LayoutPictures::ofAsset(kFailPath)) paths.push_back(path);
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kWinStarFile);
    for (const std::string& path : engine::ArmatureDataManager::getInstance()->picturesOf("win_star")) paths.push_back(path);
    return paths;
}

// Loads both layouts, since either outcome may be the one shown.
void FinallyGame::preloadPictures() {
    engine::ui::LayoutPictures::preload(kVictoryPath);
    engine::ui::LayoutPictures::preload(kFailPath);
    // The stars' light, made as each star lands.
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kWinStarFile);
    engine::ArmatureDataManager::getInstance()->preloadPictures("win_star");
}

bool FinallyGame::init() {
    if (!Layer::init()) return false;
    OpJni::callShowInterstitial(kOpenPage);
    // The dialog is quiet, but the player's music switch stays as stored.
    sound()->setMusicMuted(true);
    sound()->playEffect("target");
    DialogPiece::addDim(this);
    m_Ui = engine::ui::TouchGroup::create();
    addChild(m_Ui);
    m_Won = GlobalData::sharedGlobalData()->getGameWin();
    // findCommon needs the root and the restart button that the build step finds, so it runs only
    // when that step has succeeded.
    if (!(m_Won ? buildVictory() : buildFail()) || !findCommon()) {
        // No dialog after all: the music goes back as it was.
        sound()->setMusicMuted(false);
        return false;
    }
    makeCallbacks();
    refreshShow();
    GlobalData* global = GlobalData::sharedGlobalData();
    // Counted last, so a dialog that could not be built does not add to the number of results.
    global->setGameResut(global->getGameResut() + 1);
    return true;
}

bool FinallyGame::buildVictory() {
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kWinStarFile);
    m_Root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kVictoryPath);
    if (!m_Root) return false;
    m_Ui->addWidget(m_Root);
    engine::Director::getInstance()->getScreenShape().centreLayout(m_Root);
    m_ContinueBtn = seek<engine::ui::Button>(m_Root, "btn_continue");
    m_RestartBtn = seek<engine::ui::Button>(m_Root, "btn_restart");
    m_Panel = seek<Widget>(m_Root, "win_panel");
    m_StarPanel = seek<Widget>(m_Root, "Panel_star");
    bool found = m_ContinueBtn && m_RestartBtn && m_Panel && m_StarPanel;
    // Each star has a picture to show or hide and an anchor that tells where its light appears;
    // all six widgets are required.
    for (int i = 0; i < 3; ++i) {
        m_Stars[i] = seek<Widget>(m_Root, kStarImages[i]);
        m_StarAnchors[i] = seek<Widget>(m_Root, kStarAnchors[i]);
        found = found && m_Stars[i] && m_StarAnchors[i];
    }
    if (!found) {
        engine::logLine("RESULT", "[%s] a required widget is missing", kVictoryPath);
        return false;
    }
    m_ContinueBtn->setTag(kContinueTag);
    m_RestartBtn->setTag(kRestartTag);
    // The victory layout has to contain this button, but it is kept disabled here.
    m_RestartBtn->setEnabled(false);
    placeVictoryPanel();
    return true;
}

void FinallyGame::placeVictoryPanel() {
    const float height = visibleSize().height;
    // Half of the height missing against the design is taken off: on a screen 100 units shorter,
    // the panel's y drops by 50.
    m_PanelY = m_Panel->getPositionY() - (kDesignHeight - height) * 0.5f;
    // With a native ad the panel stays where the layout puts it and the ad goes under its button;
    // the shift below is skipped.
    if (OpJni::isNativeAdsAvailable()) {
        requestNativeAd(m_Panel, "Panel_btn_continue", m_ContinueBtn);
        return;
    }
    // Moves the panel to 30 above the middle of the screen. With a height of 900 and the panel at
    // 520 the shift is 520 - 450 - 30 = 40, and the panel ends at 480. showStarEffect needs the
    // same shift later.
    m_Shift = m_PanelY - height * 0.5f - kAbovePanelMiddle;
    m_Ui->setPositionY(m_Ui->getPositionY() - m_Shift);
}

// Asks for the native ad under the lower edge of the panel's main button.
void FinallyGame::requestNativeAd(Widget* panel, const char* buttonPanel, Widget* button) {
    Widget* holder = seek<Widget>(m_Root, buttonPanel);
    if (!holder || !button) return;
    const float height = visibleSize().height;
    const float py = panel->getPositionY() - (kDesignHeight - height) * 0.5f;
    // A panel at 500, a holder at -200 and a button 100 high, all at scale 1, give 500 - 200 - 50
    // = 250. The position is passed on as a fraction of the visible height, so 0.25 for a height
    // of 1000.
    const float edge = py + holder->getPositionY() * panel->getScale() -
                       button->getContentSize().height * holder->getScale() * 0.5f;
    OpJni::showNativeAdByPosin(edge / height);
}

// Looks up neither the Next button nor the star widgets, so code that serves both outcomes has to
// check those pointers or m_Won first.
bool FinallyGame::buildFail() {
    m_Root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kFailPath);
    if (!m_Root) return false;
    m_Ui->addWidget(m_Root);
    engine::Director::getInstance()->getScreenShape().centreLayout(m_Root);
    m_RestartBtn = seek<engine::ui::Button>(m_Root, "btn_restart");
    m_Panel = seek<Widget>(m_Root, "lose_panel");
    if (!m_RestartBtn || !m_Panel) {
        engine::logLine("RESULT", "[%s] a required widget is missing", kFailPath);
        return false;
    }
    m_RestartBtn->setTag(kRestartTag);
    if (OpJni::isNativeAdsAvailable()) requestNativeAd(m_Panel, "Panel_btn_restart", m_RestartBtn);
    return true;
}

// Besides the shared widgets this fetches the star count, which refreshShow and
// scheduleStarEffects rely on.
bool FinallyGame::findCommon() {
    m_ScoreLabel = seek<engine::ui::TextAtlas>(m_Root, "AtlasLabel_score");
    m_MenuBtn = seek<engine::ui::Button>(m_Root, "btn_menu");
    if (!m_ScoreLabel || !m_MenuBtn) {
        engine::logLine("RESULT", "[%s] a required widget is missing", m_Won ? kVictoryPath : kFailPath);
        return false;
    }
    int score = 0;
    GlobalData::sharedGlobalData()->getCurrentGainScoreandStar(score, m_StarCount);
    m_ScoreLabel->setStringValue(std::to_string(score));
    m_MenuBtn->setTag(kMenuTag);
    for (engine::ui::Button* button : {m_MenuBtn, m_RestartBtn, m_ContinueBtn}) {
        if (button)
            button->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { resultCallback(s, t); });
    }
    return true;
}

// Each callback is wrapped twice: whileAlive turns it into nothing once the dialog is gone, and
// the guard keeps the dialog in memory until the method returns, since resultOverCallBack removes
// it.
void FinallyGame::makeCallbacks() {
    auto make = [this](void (FinallyGame::*method)()) {
        engine::CallFunc* call = engine::CallFunc::create(m_Piece.whileAlive([this, method] {
            engine::RefGuard<FinallyGame> keep(this);
            (this->*method)();
        }));
        // Keeps the call alive until its animation is played; onExit gives this reference back.
        call->retain();
        return call;
    };
    m_RemoveCall = make(&FinallyGame::resultOverCallBack);
    m_AddCall = make(&FinallyGame::enterOkCallBack);
    m_StarCall = make(&FinallyGame::enterCallback);
    m_OnCall = make(&FinallyGame::ADEnterCallback);
}

// Adds the best-score line to the victory panel, once at most because of the tag. bestBefore is
// the best from before this attempt, and the new score must already be stored. With 5000 before
// and 6000 now, stored as 6000, it reads "New best!"; with 4000 now it reads "Best 5000".
void FinallyGame::showBest(int level, int bestBefore) {
    if (!m_Won || !m_Panel || m_Panel->getChildByTag(kBestTag)) return;
    int score = 0;
    int stars = 0;
    GlobalData::sharedGlobalData()->getCurrentGainScoreandStar(score, stars);
    const int best = UserData::sharedUserData()->GetLevelScore(level);
    const bool beaten = score > bestBefore && best == score;
    const std::string words = beaten ? "New best!" : "Best " + std::to_string(best);
    auto* line = engine::Node::create();
    auto* shade = engine::LabelTTF::create(words, "DejaVuSans-Bold", beaten ? 30.0f : 24.0f);
    auto* text = engine::LabelTTF::create(words, "DejaVuSans-Bold", beaten ? 30.0f : 24.0f);
    if (!line || !shade || !text) return;
    if (beaten) {
        // Gold over a dark copy, as the encouragement words.
        shade->setColor(engine::Color3B(120, 60, 10));
        shade->setPosition(1.5f, -2.0f);
        text->setColor(engine::Color3B(255, 196, 40));
        line->addChild(shade);
    } else {
        text->setColor(engine::Color3B(120, 90, 80));
    }
    line->addChild(text);
    line->setPosition(kBestAt);
    m_Panel->addChild(line, 1, kBestTag);
    if (beaten) {
        // Starts at zero scale so that the line stays unseen during the delay; it then overshoots
        // to 1.15 and settles at 1.
        line->setScale(0.0f);
        line->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kNewBestDelay), engine::EaseSineOut::create(engine::ScaleTo::create(0.2f, 1.15f)), engine::ScaleTo::create(0.1f, 1.0f)}));
    }
}

// Two stars, for example, show the first and second picture and hide the third.
void FinallyGame::refreshShow() {
    if (m_Won) setStarVisible(m_StarCount >= 1, m_StarCount >= 2, m_StarCount >= 3);
}

void FinallyGame::setStarVisible(bool first, bool second, bool third) {
    const bool shown[3] = {first, second, third};
    for (int i = 0; i < 3; ++i) {
        if (m_Stars[i]) m_Stars[i]->setVisible(shown[i]);
    }
}

void FinallyGame::onEnter() {
    Layer::onEnter();
    // The level is read at this moment, so currentLevel must still be the one just played.
    const std::string level = std::to_string(currentLevel());
    if (m_Won) {
        umeng::MobClickCpp::finishLevel(level.c_str());
        OpJni::onEvent("win_level", "level_id", currentLevel());
    } else {
        umeng::MobClickCpp::failLevel(level.c_str());
        OpJni::onEvent("fail_level", "level_id", currentLevel());
    }
}

void FinallyGame::onEnterTransitionDidFinish() {
    // Read before the base call, so that it tells the state before this entry; the animations and
    // sounds run only the first time. m_AddCall is null once onExit has released it.
    const bool first = !m_transitionFinished;
    Layer::onEnterTransitionDidFinish();
    if (!first || !m_AddCall) return;
    playUiAction("Add", m_AddCall);
    if (!m_Won) {
        sound()->playEffect("lose");
        return;
    }
    playUiAction("star", m_StarCall);
    // Ribbon, confetti and coins run beside the actions above; nothing waits for their end.
    engine::ui::ActionManagerEx::getInstance()->playActionByName(actionFile(), kCelebrateAction, nullptr);
    sound()->playEffect("win");
    scheduleStarEffects();
}

// The running action holds its own reference to the callback, so the release in onExit cannot free
// it halfway.
void FinallyGame::playUiAction(const char* name, engine::CallFunc* callback) {
    DialogPiece::playRetained(actionFile(), name, callback);
}

void FinallyGame::scheduleStarEffects() {
    void (FinallyGame::*const effects[3])() = {&FinallyGame::musicStar, &FinallyGame::musicStar1,
                                               &FinallyGame::musicStar2};
    // The tables of effects, sounds and anchors hold three entries, so a larger count is cut to 3.
    const int stars = std::min(m_StarCount, 3);
    for (int i = 1; i <= stars; ++i) {
        auto effect = effects[i - 1];
        // The effects start 0.2, 0.7 and 1.2 seconds after this call, the last one before
        // kNewBestDelay would have run out.
        runAction(engine::Sequence::create({engine::DelayTime::create(0.5f * i - 0.3f),
                                            engine::CallFunc::create([this, effect] { (this->*effect)(); })}));
    }
}

void FinallyGame::musicStar() { showStarEffect(1); }
void FinallyGame::musicStar1() { showStarEffect(2); }
void FinallyGame::musicStar2() { showStarEffect(3); }

// k runs from 1 to 3. The sound plays even when the light cannot be made.
void FinallyGame::showStarEffect(int k) {
    sound()->playEffect(kStarSounds[k - 1]);
    Widget* anchor = m_StarAnchors[k - 1];
    if (!anchor || !m_Panel || !m_StarPanel) return;
    engine::Armature* light = engine::Armature::create("win_star");
    if (!light) return;
    engine::Node* holder = engine::Node::create();
    // The light hangs on the dialog itself and not on m_Ui, so it does not follow the move made in
    // placeVictoryPanel; that is why m_Shift is subtracted here.
    holder->setPosition(visibleSize().width * 0.5f + anchor->getPositionX() * m_Panel->getScale(),
                        m_PanelY + anchor->getPositionY() + m_StarPanel->getPositionY() - m_Shift);
    holder->addChild(light);
    addChild(holder, kStarZ);
    light->getAnimation()->play("star_Light");
}

void FinallyGame::enterOkCallBack() {
    // A loss has no further animation to wait for, so its ad is timed from the end of "Add". A win
    // gets there by way of "star", then "on", then ADEnterCallback.
    if (!m_Won) scheduleOnce([this](float dt) { callWin(dt); }, kAdDelay, "callWin");
}

void FinallyGame::enterCallback() { playUiAction("on", m_OnCall); }

void FinallyGame::ADEnterCallback() { scheduleOnce([this](float dt) { callWin(dt); }, kAdDelay, "callWin"); }

void FinallyGame::callWin(float) { OpJni::callShowInterstitialByAfter(kAfterPage); }

void FinallyGame::resultCallback(engine::Ref* sender, TouchEventType type) {
    auto* widget = dynamic_cast<Widget*>(sender);
    // After the first release the lock keeps the other buttons from changing the choice while the
    // dialog leaves.
    if (m_Piece.isLocked() || !widget) return;
    sound()->setMusicMuted(false);
    scaleAction(type, widget);
}

void FinallyGame::scaleAction(TouchEventType type, Widget* widget) {
    if (type == TouchEventType::ENDED) sound()->playEffect("btn");
    m_Piece.scaleAction(type, widget);
    if (type != TouchEventType::ENDED) return;
    m_Piece.lock();
    // Stored before "Remove" starts, because resultOverCallBack reads it at the end of that
    // action. The lock is not opened again here, as the dialog is on its way out.
    m_PressedTag = widget->getTag();
    playUiAction("Remove", m_RemoveCall);
}

void FinallyGame::resultOverCallBack() {
    engine::RefGuard<FinallyGame> keep(this);
    OpJni::hiddenNativeAd();
    // Posted before the removal, so the observers run while the dialog is still in the scene; the
    // guard above keeps it valid through both steps.
    if (const char* name = notificationFor(m_PressedTag)) engine::NotificationCenter::getInstance()->postNotification(name);
    removeFromParentAndCleanup(true);
}

void FinallyGame::onExit() {
    // Covers leaving without a button having been touched.
    sound()->setMusicMuted(false);
    // The pointers are cleared after the release, so a second exit cannot release them again.
    for (engine::CallFunc** call : {&m_RemoveCall, &m_AddCall, &m_StarCall, &m_OnCall}) {
        if (*call) (*call)->release();
        *call = nullptr;
    }
    Layer::onExit();
}
