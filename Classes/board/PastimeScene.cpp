/*
 * Builds the layer a level is played on, then passes the frame and the input on to the game screen
 * it holds. init makes the physics world, the pictures and the effect holder before it asks the
 * factory for the screen, and turns input on last. The world begins in m_OwnedWorld and is moved
 * into the factory, while m_World stays behind as a plain pointer for reading. From then on
 * update, touches and the back key reach the screen only if one was built.
 */
#include "board/PastimeScene.h"

#include <string>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Backdrop.h"
#include "engine/render/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "state/GlobalData.h"
#include "state/SoundControl.h"
#include "state/UserData.h"

namespace {

int currentLevel() { return UserData::sharedUserData()->currentLevel; }

}  // namespace

engine::Scene* PastimeScene::scene(ScreenFactory factory) {
    engine::Scene* holder = engine::Scene::create();
    // If create fails, the caller still gets a scene, only without this layer in it.
    if (PastimeScene* layer = PastimeScene::create(std::move(factory))) holder->addChild(layer);
    return holder;
}

PastimeScene* PastimeScene::create(ScreenFactory factory) {
    auto* layer = new PastimeScene();
    // Must be set before init, because init already calls the factory through addGameScreen.
    layer->m_ScreenFactory = std::move(factory);
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

std::unique_ptr<b2World> PastimeScene::createWorld() {
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, kGravityY));
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);
    return world;
}

PastimeScene::~PastimeScene() = default;

bool PastimeScene::init() {
    if (!engine::Layer::init()) return false;
    // This game's tutorial, if the level has one, has not been followed yet.
    UserData::sharedUserData()->setIsYingdaoEnd(false);
    m_OwnedWorld = createWorld();
    // Taken now, since addGameScreen moves m_OwnedWorld away and leaves it empty.
    m_World = m_OwnedWorld.get();
    addBackground();
    addSideStrips();
    m_EffectHolder = engine::Sprite::create();
    m_EffectHolder->setPosition(0.0f, 0.0f);
    m_EffectHolder->setScale(1.0f);
    addChild(m_EffectHolder);
    addGameScreen();
    enableInput();
    setTag(kTag);
    return true;
}

void PastimeScene::addBackground() {
    engine::Backdrop* background =
        engine::Backdrop::create(kBackgroundPicture, engine::Director::getInstance()->getScreenShape());
    if (background) addChild(background);
    // The cloud floor under the jars, across the whole frame at every shape.
    if (engine::Sprite* ground = engine::Sprite::create(kGroundPicture)) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        ground->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        ground->setPosition(0.0f, 0.0f);
        // Only the width is stretched: a picture 640 wide in a frame 800 wide gets a scale of
        // 1.25, and its height stays as it is.
        ground->setScaleX(visible.width / ground->getContentSize().width);
        addChild(ground);
    }
}

void PastimeScene::addSideStrips() {
    GlobalData* global = GlobalData::sharedGlobalData();
    if (!global->wideScreen) return;
    const engine::ScreenShape& shape = engine::Director::getInstance()->getScreenShape();
    const engine::Size visible = shape.visible();
    const float stripWidth = shape.offsetX();
    const engine::Color4B dim(0, 0, 0, kSideStripOpacity);
    // One strip at each edge: in a frame 1000 wide with an offset of 100 they start at 0 and at
    // 900.
    for (float x : {0.0f, visible.width - stripWidth}) {
        engine::LayerColor* strip = engine::LayerColor::create(dim, stripWidth, visible.height);
        strip->setPosition(x, 0.0f);
        addChild(strip, 1);
    }
}

void PastimeScene::addGameScreen() {
    if (!m_ScreenFactory) return;
    // The factory receives this layer while init is still running: the world and the effect holder
    // can be read, but m_GameScreen, the input and the tag are not set yet.
    m_GameScreen = m_ScreenFactory(currentLevel(), this, std::move(m_OwnedWorld));
    if (!m_GameScreen) {
        // The failed screen took the world down with it.
        m_World = nullptr;
        engine::logLine("PLAY", "the game screen for level %d could not be built", currentLevel());
        return;
    }
    addChild(m_GameScreen);
}

void PastimeScene::enableInput() {
    scheduleUpdate();
    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
}

void PastimeScene::update(float dt) {
    if (m_GameScreen) m_GameScreen->update(dt);
    SoundControl::sharedSoundControl()->upPlayEffect();
}

bool PastimeScene::ccTouchBegan(engine::Touch* touch, engine::Event* event) {
    // Without a screen the touch is refused here.
    return m_GameScreen ? m_GameScreen->ccTouchBegan(touch, event) : false;
}

void PastimeScene::ccTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (m_GameScreen) m_GameScreen->ccTouchMoved(touch, event);
}

void PastimeScene::ccTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (m_GameScreen) m_GameScreen->ccTouchEnded(touch, event);
}

void PastimeScene::ccTouchCancelled(engine::Touch* touch, engine::Event* event) {
    if (m_GameScreen) m_GameScreen->ccTouchCancelled(touch, event);
}

void PastimeScene::keyBackClicked() {
    SoundControl::sharedSoundControl()->playEffect("btn");
    if (m_GameScreen) m_GameScreen->keyBackClicked();
}
