#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

// Counts the frames drawn.
class CountingRenderer : public Renderer {
public:
    void beginFrame(const Color4B&) override { ++drawn; }
    void endFrame() override {}
    void drawSolidRect(const AffineTransform&, const Size&, const Color4B&) override {}
    void drawTexture(Texture2D*, const Rect&, const AffineTransform&, const Size&, const Color4B&) override {}
    int drawn = 0;
};

class StepsPerFrameTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        director()->setRenderer(&renderer);
    }
    void TearDown() override {
        director()->setRenderer(nullptr);
        EngineFixture::TearDown();
    }
    CountingRenderer renderer;
};

// A hurried stretch runs the very steps of an unhurried one (same timers on the same step
// numbers), draws fewer frames, and a step that ends the hurry ends its frame.
TEST_F(StepsPerFrameTest, TheSameStepsFewerDrawnFrames) {
    Node* node = Node::create();
    scene()->addChild(node);
    std::vector<unsigned long long> fired;
    const unsigned long long start = director()->getTotalFrames();
    node->schedule([&](float) {
        fired.push_back(director()->getTotalFrames() - start);
        if (fired.size() == 3) director()->setStepsPerFrame(1);
    }, "t", 0.1f);
    director()->setStepsPerFrame(4);
    frames(5);  // 4 steps a frame until the third firing, on step 18, ends the hurry and its frame
    EXPECT_EQ(fired, (std::vector<unsigned long long>{6, 12, 18}));
    EXPECT_EQ(director()->getTotalFrames() - start, 18u);
    EXPECT_EQ(renderer.drawn, 5);

    director()->setStepsPerFrame(100);
    EXPECT_EQ(director()->getStepsPerFrame(), Director::kMaxStepsPerFrame);
    director()->setStepsPerFrame(0);
    EXPECT_EQ(director()->getStepsPerFrame(), 1);
    director()->setStepsPerFrame(3);
    director()->end();
    EXPECT_EQ(director()->getStepsPerFrame(), 1) << "a new run starts unhurried";
}

}  // namespace
