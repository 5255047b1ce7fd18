/*
 * Runs the loading screen as a tick counter that ends by replacing the scene. onEnter puts up the
 * picture, starts decoding the game's pictures when the game comes next, and schedules the ticks;
 * the last tick calls leave(). The shared giftOrGame flag is read on entry to decide about
 * decoding and again in leave() to pick the next scene, and is cleared only after that.
 */
#include "frontend/StressingLayer.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/menu/Menu.h"
#include "engine/render/Backdrop.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "frontend/GameApplication.h"
#include "frontend/MajorScene.h"
#include "platform/OpJni.h"
#include "play/Navigator.h"
#include "play/PastimeLayer.h"
#include "state/GlobalData.h"
#include "state/UserData.h"

namespace {

const char* const kTickKey = "loadTick";
const char* const kDecodeKey = "decodePictures";

// Four quarter turns of 0.5 s each, so one round takes 2 s.
engine::Action* spinForever() {
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::RotateTo::create(0.5f, 90.0f), engine::RotateTo::create(0.5f, 180.0f),
         engine::RotateTo::create(0.5f, 270.0f), engine::RotateTo::create(0.5f, 360.0f)}));
}

}  // namespace

StressingLayer* StressingLayer::create() { return engine::createWithInit<StressingLayer>(); }

engine::Scene* StressingLayer::scene() {
    // A window resized during the last screen takes its new shape from here on.
    GameApplication::applyPendingFrame();
    engine::Scene* holder = engine::Scene::create();
    if (StressingLayer* layer = create()) holder->addChild(layer);
    return holder;
}

StressingLayer::~StressingLayer() {
    if (menuButton) menuButton->release();
}

bool StressingLayer::init() {
    if (!engine::Layer::init()) return false;
    menuButton = engine::Menu::create();
    menuButton->setPosition(0.0f, 0.0f);
    // The menu has no parent until onEnter, and none at all if the background fails to load, so
    // this layer holds its own reference and the destructor gives it back.
    menuButton->retain();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setPosition(visible.width * 0.5f, visible.height * 0.5f);
    return true;
}

// Adds the background to the parent and returns it, or returns null and adds nothing when the
// background cannot be made. A missing picture or spinner is just left out. With a fill height of
// 960 the picture sits at 240 and the spinner at 310.
engine::Node* StressingLayer::addLoadingPicture(engine::Node* parent, const engine::Size& fill) {
    const engine::ScreenShape& shape = engine::Director::getInstance()->getScreenShape();
    engine::Backdrop* background = engine::Backdrop::create("other/bg_level.jpg", shape);
    if (!background) return nullptr;
    background->setContentSize(fill);
    parent->addChild(background);
    // The picture and the spinner sit in the middle of the play area, a quarter up the frame.
    const float middle = shape.playArea().origin.x + shape.playArea().size.width * 0.5f;
    const float windowHeight = fill.height;
    if (engine::Sprite* picture = engine::Sprite::create("other/loading.png")) {
        picture->setPosition(middle, windowHeight * 0.25f);
        background->addChild(picture);
    }
    if (engine::Sprite* spinner = engine::Sprite::create("other/load_imge.png")) {
        spinner->setPosition(middle, windowHeight * 0.25f + 70.0f);
        spinner->runAction(spinForever());
        background->addChild(spinner);
    }
    return background;
}

void StressingLayer::onEnter() {
    engine::Layer::onEnter();
    OpJni::showNativeAdByUp();
    engine::Node* background = addLoadingPicture(this, engine::Director::getInstance()->getVisibleSize());
    if (background) background->addChild(menuButton);
    loadNum = 0;
    // With the flag set the level map comes next, and the game's pictures are not needed.
    if (!GlobalData::sharedGlobalData()->getGiftOrGame()) {
        // Ready by the last tick, which builds the game screen.
        m_Pictures.start(PastimeLayer::picturesFor(UserData::sharedUserData()->currentLevel),
                         (kTicksShown - 1) * kTickSeconds);
        schedule([this](float dt) {
            // Once decodeShare returns 0 the per-frame callback takes itself off the schedule.
            if (m_Pictures.decodeShare(dt) == 0) unschedule(kDecodeKey);
        }, kDecodeKey);
    }
    schedule([this](float dt) { loadTick(dt); }, kTickKey, kTickSeconds);
}

void StressingLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool StressingLayer::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

void StressingLayer::loadTick(float) {
    ++loadNum;
    // The count goes up first, so the test holds at 20 and the twentieth tick leaves.
    if (loadNum > kTicksShown - 1) leave();
}

void StressingLayer::leave() {
    // Leaving the scene inside our own tick must not free us before the tick returns.
    retain();
    // Hands the extra reference to the autorelease pool, which drops it later, so the members can
    // still be used to the end of this method.
    autorelease();
    // Stops the ticks and any decoding still under way, so leave() is not started again by a
    // further tick.
    unscheduleAllCallbacks();
    removeFromParentAndCleanup(true);
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    onExit();
    GlobalData* global = GlobalData::sharedGlobalData();
    engine::Scene* next = global->getGiftOrGame() ? MajorScene::scene(1) : Navigator::current().levelScene();
    if (next) {
        engine::Director::getInstance()->replaceScene(next);
    } else {
        engine::logLine("FRONTEND", "no game scene to go on to; the scene is left empty");
    }
    // Cleared after the choice above; the next loading screen leads to the game unless the flag is
    // set again.
    global->setGiftOrGame(false);
    OpJni::hiddenNativeAd();
}
