#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "engine/scene/Node.h"

using namespace engine;

using SchedulerTest = EngineFixture;

namespace {
// Records the frame numbers at which a callback ran.
struct FrameLog {
    std::vector<unsigned long long> frames;
    void hit() { frames.push_back(Director::getInstance()->getTotalFrames()); }
};
}  // namespace

TEST_F(SchedulerTest, IntervalsAndDelaysFireOnTheRightFrames) {
    struct Case {
        const char* name;
        float interval;
        unsigned int repeat;
        float delay;
        bool once;
        std::vector<unsigned long long> expected;
    };
    const Case cases[] = {
        {"every 0.5 s", 0.5f, 0, 0.0f, false, {30, 60, 90}},
        {"every 0.1 s", 0.1f, 0, 0.0f, false, {6, 12, 18, 24, 30, 36, 42, 48, 54, 60, 66, 72, 78, 84, 90}},
        {"once after 1 s", 0.0f, 0, 1.0f, true, {60}},
        {"once after 0.3 s", 0.0f, 0, 0.3f, true, {18}},
        {"0.2 s, three runs, after 0.5 s", 0.2f, 2, 0.5f, false, {30, 42, 54}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        scene()->addChild(node);
        FrameLog log;
        const unsigned long long start = director()->getTotalFrames();
        if (c.once) {
            node->scheduleOnce([&](float) { log.hit(); }, c.delay, "t");
        } else {
            node->schedule([&](float) { log.hit(); }, "t", c.interval, c.repeat, c.delay);
        }
        frames(90);
        for (auto& f : log.frames) f -= start;
        EXPECT_EQ(log.frames, c.expected);
        node->removeFromParent();
    }
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItselfAndFreeItsNode) {
    Node* node = Node::create();
    scene()->addChild(node);
    int calls = 0;
    node->schedule(
        [&](float) {
            ++calls;
            node->unschedule("check");
            node->removeFromParent();
        },
        "check", 0.2f);
    frames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, SchedulesMadeBeforeEnteringWaitForTheScene) {
    Node* node = Node::create();
    RefGuard<Node> keep(node);
    int calls = 0;
    node->scheduleOnce([&](float) { ++calls; }, 0.1f, "load");
    node->scheduleUpdate();
    frames(30);
    EXPECT_EQ(calls, 0) << "not running yet";
    scene()->addChild(node);
    frames(6);
    EXPECT_EQ(calls, 1);
    // Paused while out of the scene, resumed when back.
    node->schedule([&](float) { ++calls; }, "tick", 0.0f);
    node->removeFromParentAndCleanup(false);
    frames(10);
    EXPECT_EQ(calls, 1);
    scene()->addChild(node);
    frames(3);
    EXPECT_EQ(calls, 4);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenAge) {
    std::vector<int> order;
    struct Updater : Node {
        std::vector<int>* order = nullptr;
        int id = 0;
        void update(float) override { order->push_back(id); }
    };
    const int priorities[] = {5, -3, 0, 5, -3};
    for (int i = 0; i < 5; ++i) {
        auto* u = new Updater();
        u->order = &order;
        u->id = i;
        u->autorelease();
        scene()->addChild(u);
        u->scheduleUpdateWithPriority(priorities[i]);
    }
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 4, 2, 0, 3}));
}
