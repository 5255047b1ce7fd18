/*
 * Tests the timed transition screen that leads to the level map or to a game. Each test runs the
 * transition scene and feeds it frames of 0.1 s, so that one frame makes one tick and the
 * twentieth replaces the scene. A flag in the global data, set before the scene is made, picks the
 * destination. Meanwhile the screen decodes pictures in advance and takes all input tried here.
 */
#include "board/PastimeScene.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "frontend/StressingLayer.h"
#include "game/frontend/FrontendSandbox.h"
#include "play/PastimeLayer.h"

namespace {

class StressingLayerTest : public FrontendSandbox {
protected:
    StressingLayer* runTransition() {
        director()->runWithScene(StressingLayer::scene());
        auto* layer = dynamic_cast<StressingLayer*>(director()->getRunningScene()->getChildren().front());
        // An assertion cannot be used in a function that returns a value, so a failed cast is
        // reported and null is returned.
        EXPECT_NE(layer, nullptr);
        return layer;
    }
};

// The screen lasts 20 ticks of 0.1 s whatever the frame rate; `toMap` picks where it leads.
TEST_F(StressingLayerTest, ReplacesTheSceneOnTheTwentiethTick) {
    for (bool toMap : {true, false}) {
        GlobalData::sharedGlobalData()->setGiftOrGame(toMap);
        StressingLayer* layer = runTransition();
        engine::Scene* transition = director()->getRunningScene();
        frames(19, 0.1f);
        ASSERT_EQ(director()->getRunningScene(), transition);
        // The layer is read while its scene is still running; the next frame replaces that scene.
        EXPECT_EQ(layer->loadNum, 19);
        frames(1, 0.1f);
        ASSERT_NE(director()->getRunningScene(), transition);
        EXPECT_EQ(runningChild(MajorScene::kTag) != nullptr, toMap);
        EXPECT_EQ(runningChild(PastimeScene::kTag) != nullptr, !toMap);
        // The flag is cleared on the way out, even in the round that set it to true.
        EXPECT_FALSE(GlobalData::sharedGlobalData()->getGiftOrGame());
        director()->end();
    }
}

// With no game scene to open, the transition says so and leaves nothing running behind it.
TEST_F(StressingLayerTest, WithoutAGameSceneTheTransitionEndsWithOneLine) {
    navigator.level = nullptr;
    GlobalData::sharedGlobalData()->setGiftOrGame(false);
    runTransition();
    engine::Scene* transition = director()->getRunningScene();
    engine::setLogQuiet(true);
    // Only the growth of the count matters, as earlier steps may have logged lines too.
    const unsigned long logged = engine::logLineCount();
    frames(20, 0.1f);
    EXPECT_EQ(engine::logLineCount(), logged + 1);
    engine::setLogQuiet(false);
    EXPECT_EQ(director()->getRunningScene(), transition);
    EXPECT_TRUE(transition->getChildren().empty());
    // Further frames pass over the emptied scene, where a tick left scheduled would still fire.
    frames(5, 0.1f);
}

// On the way to the game the frames decode the game screen's pictures a share at a time, so
// that building the game screen on the last tick decodes none.
TEST_F(StressingLayerTest, DecodesTheGameScreensPicturesBeforeItIsBuilt) {
    MajorScene::loadTablesAndAnimations();
    navigator.level = [] { return PastimeLayer::levelScene(); };
    GlobalData::sharedGlobalData()->setGiftOrGame(false);
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    cache->removeAllTextures();
    runTransition();
    // A frame of no length lets the scene start without using up a tick, so the counting begins
    // cleanly.
    frames(1, 0.0f);
    int framesThatDecoded = 0;
    unsigned long before = cache->getDecodeCount();
    const unsigned long first = before;
    for (int tick = 0; tick < StressingLayer::kTicksShown - 1; ++tick) {
        frames(1, 0.1f);
        if (cache->getDecodeCount() > before) ++framesThatDecoded;
        before = cache->getDecodeCount();
    }
    EXPECT_GT(before - first, 40u) << "the game screen shows more pictures than that";
    // A total alone would allow everything in one frame; this demands that decoding is spread over
    // at least half as many frames as there are ticks.
    EXPECT_GE(framesThatDecoded, StressingLayer::kTicksShown / 2);
    // The loop stopped one tick short, so the first of these frames builds the game screen and the
    // second is spare.
    frames(2, 0.1f);
    ASSERT_NE(runningChild(PastimeScene::kTag), nullptr);
    EXPECT_EQ(cache->getDecodeCount(), before) << "the game screen decoded pictures as it was built";
    director()->end();
    engine::ArmatureDataManager::getInstance()->removeAll();
}

struct TouchProbe : engine::TouchDelegate {
    // The comma counts the touch first and then returns true, which claims it.
    bool ccTouchBegan(engine::Touch*, engine::Event*) override { return ++began, true; }
    int began = 0;
};

TEST_F(StressingLayerTest, SwallowsEveryTouchAndKey) {
    runTransition();
    frames(1);
    TouchProbe below;
    director()->getTouchDispatcher()->addTargetedDelegate(&below, 0, true);
    tap(engine::Vec2(360, 640));
    // The probe lives on the stack, so the dispatcher must forget it before the test returns.
    director()->getTouchDispatcher()->removeDelegate(&below);
    EXPECT_EQ(below.began, 0);
    EXPECT_TRUE(director()->getKeypadDispatcher()->dispatchKey(engine::KeypadDispatcher::Key::Back));
    EXPECT_TRUE(director()->getKeypadDispatcher()->dispatchKey(engine::KeypadDispatcher::Key::Menu));
}

}  // namespace
