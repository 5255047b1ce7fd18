#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "engine/base/Scheduler.h"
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

// A target's entries are kept apart from the run order: what is asked about one target must
// stay true after the entries of others come and go, and a finished or removed timer must
// be replaceable under its key.
TEST(SchedulerTargetsTest, OneTargetsEntriesFollowEveryChange) {
    Scheduler scheduler;
    int a = 0, b = 0;
    std::vector<std::string> runs;
    auto note = [&](const char* what) { return [&runs, what](float) { runs.push_back(what); }; };
    scheduler.schedule(&a, "once", note("a-once"), 0.0f, 1, 0.0f, false);
    scheduler.schedule(&a, "loop", note("a-loop"), 0.0f, Scheduler::kRepeatForever, 0.0f, false);
    scheduler.schedule(&b, "loop", note("b-loop"), 0.0f, Scheduler::kRepeatForever, 0.0f, false);
    scheduler.scheduleUpdate(&b, 0, note("b-update"), false);
    scheduler.update(0.1f);
    EXPECT_EQ(runs, (std::vector<std::string>{"b-update", "a-once", "a-loop", "b-loop"}));
    // The one-run timer is gone and its key free again; the loop is still there.
    EXPECT_FALSE(scheduler.isScheduled(&a, "once"));
    EXPECT_TRUE(scheduler.isScheduled(&a, "loop"));
    scheduler.schedule(&a, "once", note("a-once-again"), 0.0f, 1, 0.0f, false);
    scheduler.pauseTarget(&b);
    EXPECT_TRUE(scheduler.isTargetPaused(&b));
    runs.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(runs, (std::vector<std::string>{"a-loop", "a-once-again"}));
    // A paused target's new entries wait too; resuming releases all of them.
    scheduler.schedule(&b, "late", note("b-late"), 0.0f, 1, 0.0f, false);
    scheduler.resumeTarget(&b);
    runs.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(runs, (std::vector<std::string>{"b-update", "a-loop", "b-loop", "b-late"}));
    // Unscheduling everything of one target leaves the other untouched; the update can come
    // back in the same frame it was removed.
    scheduler.unscheduleAllForTarget(&b);
    EXPECT_FALSE(scheduler.isScheduled(&b, "loop"));
    scheduler.scheduleUpdate(&b, 0, note("b-update-again"), false);
    scheduler.unscheduleUpdate(&a);
    runs.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(runs, (std::vector<std::string>{"b-update-again", "a-loop"}));
    scheduler.unschedule(&a, "loop");
    runs.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(runs, (std::vector<std::string>{"b-update-again"}));
}

TEST(SchedulerTargetsTest, CallbacksMayUnscheduleOthersMidFrame) {
    Scheduler scheduler;
    int a = 0, b = 0;
    std::vector<std::string> runs;
    scheduler.scheduleUpdate(&a, 0, [&](float) {
        runs.push_back("a");
        scheduler.unscheduleAllForTarget(&b);
        scheduler.scheduleUpdate(&b, 0, [&](float) { runs.push_back("b-new"); }, false);
    }, false);
    scheduler.scheduleUpdate(&b, 0, [&](float) { runs.push_back("b-old"); }, false);
    scheduler.update(0.1f);
    // The removed update is skipped, the new one waits for the next frame.
    EXPECT_EQ(runs, (std::vector<std::string>{"a"}));
    runs.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(runs, (std::vector<std::string>{"a"}));
}

// An idle update keeps its place: woken by an earlier callback, it runs in the same frame and
// in its old turn; an update scheduled afresh starts busy.
TEST(SchedulerTargetsTest, IdleUpdatesKeepTheirTurn) {
    Scheduler scheduler;
    int a = 0, b = 0, c = 0;
    std::vector<std::string> runs;
    bool wake = false;
    scheduler.scheduleUpdate(&a, 0, [&](float) {
        runs.push_back("a");
        if (wake) scheduler.setUpdateIdle(&c, false);
    }, false);
    scheduler.scheduleUpdate(&b, 0, [&](float) { runs.push_back("b"); }, false);
    scheduler.scheduleUpdate(&c, 0, [&](float) { runs.push_back("c"); }, false);
    scheduler.setUpdateIdle(&b, true);
    scheduler.setUpdateIdle(&c, true);
    scheduler.setUpdateIdle(&runs, true);  // no entry: nothing happens
    scheduler.update(0.1f);
    EXPECT_EQ(runs, (std::vector<std::string>{"a"}));
    wake = true;
    runs.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(runs, (std::vector<std::string>{"a", "c"}));
    scheduler.setUpdateIdle(&b, false);
    runs.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(runs, (std::vector<std::string>{"a", "b", "c"}));
    scheduler.unscheduleUpdate(&b);
    scheduler.scheduleUpdate(&b, 0, [&](float) { runs.push_back("b-new"); }, false);
    runs.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(runs, (std::vector<std::string>{"a", "c", "b-new"}));
    // Idled and woken again in one frame it runs once; an update scheduled during the frame
    // waits for the next one, even when it is idled and woken before the walk reaches its place.
    int d = 0;
    scheduler.unscheduleUpdate(&a);
    scheduler.scheduleUpdate(&a, -1, [&](float) {
        runs.push_back("a2");
        scheduler.setUpdateIdle(&c, true);
        scheduler.setUpdateIdle(&c, false);
        scheduler.scheduleUpdate(&d, 0, [&](float) { runs.push_back("d"); }, false);
        scheduler.setUpdateIdle(&d, true);
        scheduler.setUpdateIdle(&d, false);
    }, false);
    runs.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(runs, (std::vector<std::string>{"a2", "c", "b-new"}));
    scheduler.unscheduleUpdate(&a);
    runs.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(runs, (std::vector<std::string>{"c", "b-new", "d"}));
    // Woken after its turn has passed, it waits for the next frame.
    scheduler.setUpdateIdle(&c, true);
    scheduler.unscheduleUpdate(&d);
    scheduler.scheduleUpdate(&d, 0, [&](float) {
        runs.push_back("d2");
        scheduler.setUpdateIdle(&c, false);
    }, false);
    runs.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(runs, (std::vector<std::string>{"b-new", "d2"}));
    runs.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(runs, (std::vector<std::string>{"c", "b-new", "d2"}));
}

// Removed updates are swept from the owners' list only now and then: many coming and going
// must still run each live update once a frame, in priority order, and never a removed one.
TEST(SchedulerTargetsTest, UpdatesComingAndGoingRunInOrderUntilRemoved) {
    Scheduler scheduler;
    int targets[40] = {};
    std::vector<int> runs;
    auto add = [&](int i) {
        scheduler.scheduleUpdate(&targets[i], i % 3, [&runs, i](float) { runs.push_back(i); }, false);
    };
    for (int i = 0; i < 20; ++i) add(i);
    for (int round = 0; round < 10; ++round) {
        // One removed and one added a frame: fewer than an eighth of the list each time.
        scheduler.unscheduleUpdate(&targets[round]);
        add(20 + round);
        runs.clear();
        scheduler.update(0.1f);
        std::vector<int> expected;
        for (int priority = 0; priority < 3; ++priority)
            for (int i = round + 1; i < 21 + round; ++i)
                if (i % 3 == priority) expected.push_back(i);
        EXPECT_EQ(runs, expected) << "round " << round;
    }
    for (int i = 10; i < 30; ++i) scheduler.unscheduleUpdate(&targets[i]);
    runs.clear();
    scheduler.update(0.1f);
    EXPECT_TRUE(runs.empty());
}

namespace {

// A wake-up asked for from many threads takes one place in the main-thread queue at a time,
// and is queued again once it has run (or the queue was emptied by the director's end).
class MainThreadQueueTest : public EngineFixture {};

TEST_F(MainThreadQueueTest, ACoalescedCallTakesOnePlaceUntilItRuns) {
    static const int key = 0;
    int woken = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i)
                EXPECT_TRUE(director()->runOnMainThreadOnce(&key, [&woken] { ++woken; }));
        });
    for (std::thread& thread : threads) thread.join();
    int others = 0;
    for (size_t i = 1; i < Director::kMainThreadQueueLimit; ++i)
        EXPECT_TRUE(director()->runOnMainThread([&others] { ++others; }));
    frames(1);
    EXPECT_EQ(woken, 1);
    EXPECT_EQ(others, static_cast<int>(Director::kMainThreadQueueLimit) - 1);
    director()->runOnMainThreadOnce(&key, [&woken] { ++woken; });
    director()->end();
    director()->runWithScene(engine::Scene::create());
    director()->runOnMainThreadOnce(&key, [&woken] { ++woken; });
    frames(1);
    EXPECT_EQ(woken, 2) << "a call the end emptied away does not block the next";
}

}  // namespace
