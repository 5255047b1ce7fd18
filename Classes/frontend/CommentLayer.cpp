/*
 * Builds a two-button rating dialog and turns one answer into the game's next step. mainBtCallback
 * locks the buttons, plays the press animation and passes on to normalCallback, which accepts the
 * answer. The rate button opens the market and ends in CloseRate a second later; the close button
 * ends in CloseRate1 at once. Both call the PastimeLayer of the running scene, if there is one,
 * before the dialog removes itself.
 */
#include "frontend/CommentLayer.h"

#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TouchGroup.h"
#include "frontend/IdleMotion.h"
#include "play/PastimeLayer.h"
#include "platform/OpJni.h"
#include "platform/PlatformCallbacks.h"
#include "state/GlobalData.h"
#include "state/SoundControl.h"

using engine::ui::TouchEventType;

namespace {
constexpr float kUnlockDelay = 0.5f;
constexpr float kRateCloseDelay = 1.0f;
constexpr int kStars = 5;
constexpr float kStarSwell = 1.14f;
constexpr float kStarBreath = 1.6f;
constexpr float kStarStagger = 0.16f;

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
}  // namespace

CommentLayer* CommentLayer::create() { return engine::createWithInit<CommentLayer>(); }

bool CommentLayer::init() { return Layer::init(); }

void CommentLayer::onEnter() {
    Layer::onEnter();
    // A layer can enter the scene more than once; the flag keeps a second entry from adding
    // another dim and another set of buttons.
    if (m_Built) return;
    m_Built = true;
    buildUi();
}

void CommentLayer::onEnterTransitionDidFinish() { Layer::onEnterTransitionDidFinish(); }

void CommentLayer::onExit() { Layer::onExit(); }

void CommentLayer::buildUi() {
    DialogPiece::addDim(this);
    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kLayoutPath);
    if (!root) return;
    m_Ui = engine::ui::TouchGroup::create();
    m_Ui->setTouchPriority(kTouchPriority);
    m_Ui->addWidget(root);
    engine::Director::getInstance()->getScreenShape().centreLayout(root);
    addChild(m_Ui);
    for (auto [name, tag] : {std::pair{"btn_rate", kRateTag}, std::pair{"btn_close", kCloseTag}}) {
        if (engine::ui::Widget* button = m_Ui->getWidgetByName(name)) {
            // normalCallback tells the buttons apart by these tags, not by their layout names.
            button->setTag(tag);
            button->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { mainBtCallback(sender, type); });
        }
    }
    // "rate" and "reborn" are alternatives: exactly one of them is made visible, depending on the
    // level's outcome.
    const bool won = GlobalData::sharedGlobalData()->getGameWin();
    if (engine::ui::Widget* rate = m_Ui->getWidgetByName("rate")) rate->setVisible(won);
    if (engine::ui::Widget* reborn = m_Ui->getWidgetByName("reborn")) reborn->setVisible(!won);
    twinkleStars();
}

// The five stars swell one after another, a slow wave along the row.
void CommentLayer::twinkleStars() {
    // The offsets for star_0 to star_4 are 0, 0.16, 0.32, 0.48 and 0.64.
    for (int i = 0; i < kStars; ++i) {
        IdleMotion::breathe(m_Ui->getWidgetByName("star_" + std::to_string(i)), kStarSwell, kStarBreath,
                            kStarStagger * static_cast<float>(i));
    }
}

void CommentLayer::mainBtCallback(engine::Ref* sender, TouchEventType type) {
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    // The lock is temporary, while m_Answered stays set for good, so a press after the unlock
    // still cannot give a second answer.
    if (m_Piece.isLocked() || m_Answered || !button) return;
    // Every event type drives the press scaling, but only a touch that ends on the button counts
    // as an answer.
    scaleAction(type, button);
    if (type != TouchEventType::ENDED) return;
    m_Piece.lock();
    m_Piece.growThen(button, [this, button] { normalCallback(button, button); });
}

void CommentLayer::scaleAction(TouchEventType type, engine::ui::Widget* widget) { m_Piece.scaleAction(type, widget); }

void CommentLayer::normalCallback(engine::Node*, engine::ui::Widget* button) {
    // CloseRate1 removes the dialog from its parent inside this call, so the guard keeps `this`
    // valid until it returns.
    engine::RefGuard<CommentLayer> keep(this);
    m_Answered = true;
    if (button->getTag() == kRateTag) {
        toRateNoGold();
    } else if (button->getTag() == kCloseTag) {
        // Closing moves the stored level up by 5: from the default 6 to 11, then to 16.
        store()->setIntegerForKey(kRateLevelKey, store()->getIntegerForKey(kRateLevelKey, kRateLevelDefault) + 5);
        CloseRate1(0.0f);
        // The dialog has already left the scene, so no unlock timer is started on it.
        return;
    }
    scheduleOnce([this](float dt) { wait_update_actisRuning(dt); }, kUnlockDelay, "wait_update_actisRuning");
}

void CommentLayer::toRateNoGold() {
    OpJni::callToMarket();
    store()->setBoolForKey(kHaveRateKey, true);
    // Rating doubles the stored level instead of adding to it: the default 6 becomes 12, and an 11
    // left by one earlier close becomes 22.
    store()->setIntegerForKey(kRateLevelKey, 2 * store()->getIntegerForKey(kRateLevelKey, kRateLevelDefault));
    scheduleOnce([this](float dt) { CloseRate(dt); }, kRateCloseDelay, "CloseRate");
}

void CommentLayer::wait_update_actisRuning(float) { m_Piece.unlock(); }

// Walks from the running scene through the game layer to the screen by tag. Any missing step, or a
// node of another class, gives null, and the callers then just close the dialog.
PastimeLayer* CommentLayer::gameScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* gameLayer = scene ? scene->getChildByTag(PlatformCallbacks::kGameSceneLayerTag) : nullptr;
    engine::Node* screen = gameLayer ? gameLayer->getChildByTag(PastimeLayer::kTag) : nullptr;
    return dynamic_cast<PastimeLayer*>(screen);
}

// After a loss the rating pays a free revive; after a win it goes on to the result.
void CommentLayer::CloseRate(float) {
    engine::RefGuard<CommentLayer> keep(this);
    if (PastimeLayer* screen = gameScreen()) {
        if (GlobalData::sharedGlobalData()->getGameWin()) screen->toWinlayer();
        else screen->GameResurrection(nullptr);
    }
    closeSelf();
}

// Unlike CloseRate this does not look at the outcome: declining calls toWinlayer after a loss too,
// and no revive is given.
void CommentLayer::CloseRate1(float) {
    engine::RefGuard<CommentLayer> keep(this);
    if (PastimeLayer* screen = gameScreen()) screen->toWinlayer();
    closeSelf();
}

void CommentLayer::closeSelf() {
    // Removal may drop the last reference, so the guard holds the layer until both calls are done.
    engine::RefGuard<CommentLayer> keep(this);
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
}
