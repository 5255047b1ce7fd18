/*
 * Checks that a running game scene shares one physics world with its board and passes frames,
 * touches and the back key on to the screen it holds. The tests start a level through the sandbox,
 * drive the scene with ticks or the engine's own dispatchers, and then read counters kept by the
 * screen and calls noted by the audio stand. The last test goes through the director directly.
 */
#include <algorithm>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Sprite.h"
#include "game/board/PhysicsSceneSandbox.h"

namespace {

class PhysicsSceneTest : public PhysicsSceneSandbox {};

TEST_F(PhysicsSceneTest, TheSceneMakesTheWorldAndHoldsTheScreen) {
    startLevel(4);
    b2World* world = gameScene->getWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(board->getWorld(), world);
    EXPECT_EQ(world->GetGravity(), b2Vec2(0.0f, -15.0f));
    EXPECT_TRUE(world->GetContinuousPhysics());
    EXPECT_TRUE(world->GetAllowSleeping());
    EXPECT_EQ(gameScene->getTag(), 41);
    EXPECT_EQ(gameScene->getChildByTag(39), screen);
    ASSERT_NE(gameScene->getEffectHolder(), nullptr);
    EXPECT_EQ(gameScene->getEffectHolder()->getPosition(), engine::Vec2(0.0f, 0.0f));
}

TEST_F(PhysicsSceneTest, EveryFrameUpdatesTheScreenOnce) {
    startLevel(4);
    // Starting the level may already have updated the screen, so only the difference over the five
    // ticks counts.
    const int before = screen->updates;
    tick(5);
    EXPECT_EQ(screen->updates, before + 5);
}

TEST_F(PhysicsSceneTest, TouchesAndTheBackKeyReachTheScreen) {
    startLevel(4);
    engine::Director* director = engine::Director::getInstance();
    auto* touches = director->getTouchDispatcher();
    using Phase = engine::TouchDispatcher::Phase;
    touches->handleTouch(Phase::Began, 1, engine::Vec2(300, 600));
    touches->handleTouch(Phase::Moved, 1, engine::Vec2(310, 620));
    touches->handleTouch(Phase::Ended, 1, engine::Vec2(310, 620));
    EXPECT_EQ(screen->touchesBegan, 1);
    EXPECT_EQ(screen->touchesMoved, 1);
    EXPECT_EQ(screen->touchesEnded, 1);

    // A touch the screen does not claim is not the scene's either: no later phases.
    screen->claimTouches = false;
    touches->handleTouch(Phase::Began, 2, engine::Vec2(300, 600));
    touches->handleTouch(Phase::Ended, 2, engine::Vec2(300, 600));
    // The refused touch is still offered once, taking the count from 1 to 2, but its end is not
    // delivered, so that count stays at 1.
    EXPECT_EQ(screen->touchesBegan, 2);
    EXPECT_EQ(screen->touchesEnded, 1);

    // Emptied first, so that a button sound found below can only come from this key press.
    audio->calls.clear();
    EXPECT_TRUE(director->getKeypadDispatcher()->dispatchKey(engine::KeypadDispatcher::Key::Back));
    EXPECT_EQ(screen->backKeys, 1);
    EXPECT_NE(std::find(audio->calls.begin(), audio->calls.end(), "playEffect voice/btn.mp3"), audio->calls.end());
}

TEST_F(PhysicsSceneTest, WithoutAScreenMakerTheSceneRunsAlone) {
    engine::Director* director = engine::Director::getInstance();
    director->end();
    director->runWithScene(PastimeScene::scene());
    director->mainLoop(kDt);
    auto* layer = dynamic_cast<PastimeScene*>(director->getRunningScene()->getChildByTag(41));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getGameScreen(), nullptr);
    EXPECT_NE(layer->getWorld(), nullptr);
    // One more frame runs while the screen is null, which the scene's update has to cope with.
    director->mainLoop(kDt);
}

}  // namespace
