#include "board/PastimeScene.h"
#include "engine/base/Log.h"
#include "frontend/StressingLayer.h"
#include "game/frontend/FrontendSandbox.h"

namespace {

class StressingLayerTest : public FrontendSandbox {
protected:
    StressingLayer* runTransition() {
        director()->runWithScene(StressingLayer::scene());
        auto* layer = dynamic_cast<StressingLayer*>(director()->getRunningScene()->getChildren().front());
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
        EXPECT_EQ(layer->loadNum, 19);
        frames(1, 0.1f);
        ASSERT_NE(director()->getRunningScene(), transition);
        EXPECT_EQ(runningChild(MajorScene::kTag) != nullptr, toMap);
        EXPECT_EQ(runningChild(PastimeScene::kTag) != nullptr, !toMap);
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
    const unsigned long logged = engine::logLineCount();
    frames(20, 0.1f);
    EXPECT_EQ(engine::logLineCount(), logged + 1);
    engine::setLogQuiet(false);
    EXPECT_EQ(director()->getRunningScene(), transition);
    EXPECT_TRUE(transition->getChildren().empty());
    frames(5, 0.1f);
}

struct TouchProbe : engine::TouchDelegate {
    bool ccTouchBegan(engine::Touch*, engine::Event*) override { return ++began, true; }
    int began = 0;
};

TEST_F(StressingLayerTest, SwallowsEveryTouchAndKey) {
    runTransition();
    frames(1);
    TouchProbe below;
    director()->getTouchDispatcher()->addTargetedDelegate(&below, 0, true);
    tap(engine::Vec2(360, 640));
    director()->getTouchDispatcher()->removeDelegate(&below);
    EXPECT_EQ(below.began, 0);
    EXPECT_TRUE(director()->getKeypadDispatcher()->dispatchKey(engine::KeypadDispatcher::Key::Back));
    EXPECT_TRUE(director()->getKeypadDispatcher()->dispatchKey(engine::KeypadDispatcher::Key::Menu));
}

}  // namespace
