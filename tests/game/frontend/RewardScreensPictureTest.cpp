/*
 * Renders the reward screens without a window and checks that each one visibly changes the middle
 * of the picture. A test first shoots the bare background, then adds a screen, lets its opening
 * run and compares the two middle pixels. The sandbox supplies the scene and the frame loop. The
 * renderer is attached to the director only for the one frame that is shot, so the frames spent
 * settling are not drawn.
 */
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Sprite.h"
#include "frontend/CoinsFreeLayer.h"
#include "frontend/CommentLayer.h"
#include "frontend/TaskLayer.h"
#include "frontend/alohaLayer.h"
#include "frontend/givingLayer.h"
#include "game/frontend/RewardTestSupport.h"

namespace {

// Draws each reward screen over a level background. With BJ_REWARD_SHOTS set to a folder,
// the frames are written there as PNGs to look at.
class RewardScreensPictureTest : public RewardSandbox {
protected:
    void SetUp() override {
        RewardSandbox::SetUp();
        // The picture is half the 720 by 1280 frame on each axis, which makes (180, 320) in shoot
        // its middle.
        renderer = engine::HeadlessRenderer::create(360, 640);
        ASSERT_NE(renderer, nullptr);
        renderer->setVisibleSize(director()->getVisibleSize());
        engine::Sprite* bg = engine::Sprite::create("other/bg_level.jpg");
        bg->setPosition(360, 640);
        scene->addChild(bg, -10);
    }
    void TearDown() override {
        // The director is given a bare pointer, so it must let go before the renderer member is
        // destroyed.
        director()->setRenderer(nullptr);
        RewardSandbox::TearDown();
    }
    // Draws one frame after `settle` seconds and returns the middle pixel.
    engine::Color4B shoot(const std::string& name, float settle) {
        seconds(settle);
        director()->setRenderer(renderer.get());
        step();
        director()->setRenderer(nullptr);
        if (const char* folder = std::getenv("BJ_REWARD_SHOTS")) renderer->saveLastFrame(std::string(folder) + "/" + name + ".png");
        return renderer->readPixel(180, 320);
    }
    engine::Color4B background() { return shoot("background", 0.0f); }
    // Alpha is left out. For example (10, 20, 30) against (30, 20, 55) gives 20 + 0 + 25 = 45,
    // just over the limit of 40 used below.
    static int difference(engine::Color4B a, engine::Color4B b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

    std::unique_ptr<engine::HeadlessRenderer> renderer;
};

TEST_F(RewardScreensPictureTest, EveryScreenDrawsItsPanelOverTheBackground) {
    const engine::Color4B plain = background();
    struct Screen {
        const char* name;
        engine::Node* (*make)();
        float settle;
    };
    const Screen screens[] = {
        {"welcome", []() -> engine::Node* { return alohaLayer::create(); }, 0.2f},
        {"gift", []() -> engine::Node* { return givingLayer::create(); }, 0.5f},
        {"free_coins", []() -> engine::Node* { return TaskLayer::create(); }, 0.5f},
        {"rating", []() -> engine::Node* { return CommentLayer::create(); }, 0.2f},
    };
    for (const Screen& s : screens) {
        engine::Node* node = s.make();
        ASSERT_NE(node, nullptr) << s.name;
        scene->addChild(node, 500);
        EXPECT_GT(difference(shoot(s.name, s.settle), plain), 40) << s.name;
        // Each screen has to leave before the next is shot, or the next comparison would see both.
        node->removeFromParentAndCleanup(true);
    }
}

TEST_F(RewardScreensPictureTest, PopupShowsItsPlateOverTheMainScene) {
    scene->addChild(FakeMainScene::create());
    const engine::Color4B plain = background();
    OpJni::_coinsReward = 25;
    scene->addChild(CoinsFreeLayer::create(), PlatformCallbacks::kPopupZOrder);
    EXPECT_GT(difference(shoot("popup", 1.2f), plain), 40);
}

}  // namespace
