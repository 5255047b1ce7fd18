/*
 * Plays idle animations in simulated frames and measures position, scale and opacity at chosen
 * moments. The fixture runs an empty scene, the tests add nodes or bubbles to it, and seconds()
 * converts a time into frames of a sixtieth of a second. The bubble tests compare values taken at
 * different times index by index, so they rely on the children keeping their order.
 */
#include <algorithm>
#include <vector>

#include "engine/base/Random48.h"
#include "frontend/FloatingBubbles.h"
#include "frontend/IdleMotion.h"
#include "game/frontend/FrontendSandbox.h"

namespace {

class IdleMotionTest : public FrontendSandbox {
protected:
    void SetUp() override {
        FrontendSandbox::SetUp();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        frames(1);
    }
    engine::Node* addNode(float x, float y, float scale = 1.0f) {
        engine::Node* node = engine::Node::create();
        node->setPosition(x, y);
        node->setScale(scale);
        scene->addChild(node);
        return node;
    }
    // Rounds to the nearest frame, so 0.8 s plays 48 frames; without the added half, a product
    // just under a whole number would lose one.
    static void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    static std::vector<engine::Vec2> places(const FloatingBubbles* bubbles) {
        std::vector<engine::Vec2> at;
        for (const engine::Node* b : bubbles->getChildren()) at.push_back(b->getPosition());
        return at;
    }

    engine::Scene* scene = nullptr;
};

TEST_F(IdleMotionTest, ABobWaitsForItsDelayRisesAndComesBackWithoutDrifting) {
    engine::Node* node = addNode(50.0f, 100.0f);
    // A rise of 10 in a round of 2 s after a wait of 0.5 s: the top, 110, comes 1.5 s in and the
    // node is back at 100 after 2.5 s.
    IdleMotion::bob(node, 10.0f, 2.0f, 0.5f);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 100.0f) << "still during the delay";
    seconds(1.0f);
    EXPECT_NEAR(node->getPositionY(), 110.0f, 0.1f);
    seconds(1.0f);
    EXPECT_NEAR(node->getPositionY(), 100.0f, 0.1f);
    // Sixty seconds are whole rounds, so the node is measured at the same point of its path and
    // even a small error per round would have added up.
    seconds(60.0f);
    EXPECT_NEAR(node->getPositionY(), 100.0f, 0.1f) << "thirty rounds later";
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
}

TEST_F(IdleMotionTest, ABreathSwellsFromTheNodesOwnScaleAndReturnsToIt) {
    engine::Node* node = addNode(0.0f, 0.0f, 0.9f);
    IdleMotion::breathe(node, 1.2f, 1.6f);
    seconds(0.8f);
    EXPECT_NEAR(node->getScaleX(), 1.08f, 0.01f);
    // The first 0.8 s is half a breath and ends at 0.9 * 1.2 = 1.08. With 21 more halves it makes
    // 11 whole breaths, which end at 0.9 again.
    seconds(0.8f * 21);
    EXPECT_NEAR(node->getScaleY(), 0.9f, 0.01f);
}

TEST_F(IdleMotionTest, FloatingBubblesRiseThroughTheAreaComeRoundAndFollowAFixedPattern) {
    const engine::Size area(720.0f, 1280.0f);
    FloatingBubbles* a = FloatingBubbles::create(area);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->getChildrenCount(), static_cast<size_t>(FloatingBubbles::kBubbleCount));
    scene->addChild(a);
    // Taken before the minute of movement and compared after it, so a draw from the shared
    // generator in between would show.
    const uint64_t stream = engine::Random48::shared().state();
    const std::vector<engine::Vec2> start = places(a);
    bool cameRound = false;
    std::vector<engine::Vec2> before = start;
    for (int second = 0; second < 60; ++second) {
        seconds(1.0f);
        const std::vector<engine::Vec2> now = places(a);
        for (size_t i = 0; i < now.size(); ++i) {
            EXPECT_GE(now[i].x, 0.0f);
            EXPECT_LE(now[i].x, area.width);
            EXPECT_GT(now[i].y, -70.0f);
            EXPECT_LT(now[i].y, area.height + 70.0f);
            // Bubbles rise, so a height lower than a second earlier means this one has started
            // again from below.
            cameRound = cameRound || now[i].y < before[i].y;
        }
        before = now;
    }
    EXPECT_TRUE(cameRound) << "a bubble past the top starts again below";
    EXPECT_NE(places(a), start);
    EXPECT_EQ(engine::Random48::shared().state(), stream) << "the game's random stream is left alone";
    // Another set in the same area starts in the same places.
    FloatingBubbles* b = FloatingBubbles::create(area);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(places(b), start);
}

// A bubble inside a kept area is hidden, one far from every area keeps its own opacity, and
// one close by is on its way between.
TEST_F(IdleMotionTest, FloatingBubblesFadeOutOverKeptAreas) {
    const engine::Size area(720.0f, 1280.0f);
    FloatingBubbles* bubbles = FloatingBubbles::create(area);
    ASSERT_NE(bubbles, nullptr);
    scene->addChild(bubbles);
    std::vector<int> before;
    for (engine::Node* b : bubbles->getChildren()) before.push_back(b->getOpacity());
    const engine::Vec2 first = bubbles->getChildren()[0]->getPosition();
    // A square of 20 points centred on the first bubble. No frame runs before the checks, so the
    // bubbles still stand where they stood when the area was set.
    bubbles->keepClearOf({engine::Rect(first.x - 10.0f, first.y - 10.0f, 20.0f, 20.0f)});
    EXPECT_EQ(bubbles->getChildren()[0]->getOpacity(), 0);
    int kept = 0;
    for (size_t i = 1; i < before.size(); ++i) {
        const engine::Vec2 at = bubbles->getChildren()[i]->getPosition();
        // Nearer bubbles may be partly faded, so only those more than 200 points away are held to
        // their old opacity.
        if (at.distance(first) > 200.0f) {
            EXPECT_EQ(bubbles->getChildren()[i]->getOpacity(), before[i]) << i;
            ++kept;
        }
    }
    // Makes sure the loop compared at least one bubble.
    EXPECT_GT(kept, 0);
    // The whole page kept clear: every bubble hidden, and still after they move on.
    bubbles->keepClearOf({engine::Rect(-100.0f, -100.0f, 920.0f, 1480.0f)});
    seconds(1.0f);
    for (engine::Node* b : bubbles->getChildren()) EXPECT_EQ(b->getOpacity(), 0);
}

}  // namespace
