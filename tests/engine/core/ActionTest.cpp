/*
 * Runs actions on a node in the scene with a fixed frame step and checks the values they reach,
 * the frame their callbacks fire in and when they leave the node. The durations are in seconds and
 * the fixture steps 60 frames for each, so frames(30) stands for half a second. Each test gets a
 * new node from SetUp, and state set on it by one action carries over to the next within the same
 * test.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Node.h"

using namespace engine;

class ActionTest : public EngineFixture {
protected:
    Node* node = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        node = Node::create();
        scene()->addChild(node);
    }
};

TEST_F(ActionTest, IntervalActionsReachTheirEndValuesOnTime) {
    // `make` is a factory so that an action is created only when its case runs. `mid` is read
    // after 30 frames and `end` after 60; an action of half a second therefore has its end value
    // in both.
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<float(Node*)> read;
        float start, mid, end;
    };
    // The eased and curved midpoints come from the formulas at t = 0.5: 100 * sin 45° = 70.71, 100
    // * (1 - cos 45°) = 29.29, and for the bezier's y, 3 * 0.125 * 100 taken twice = 75.
    const Case cases[] = {
        {"move to", [] { return MoveTo::create(1.0f, Vec2(120, 0)); }, [](Node* n) { return n->getPositionX(); }, 0, 60, 120},
        {"move by", [] { return MoveBy::create(0.5f, Vec2(0, -40)); }, [](Node* n) { return n->getPositionY(); }, 0, -40, -40},
        {"scale to x", [] { return ScaleTo::create(1.0f, 3.0f, 1.0f); }, [](Node* n) { return n->getScaleX(); }, 1, 2, 3},
        {"scale by", [] { return ScaleBy::create(1.0f, 0.5f); }, [](Node* n) { return n->getScale(); }, 1, 0.75f, 0.5f},
        {"fade out", [] { return FadeOut::create(1.0f); }, [](Node* n) { return float(n->getOpacity()); }, 255, 128, 0},
        {"rotate to", [] { return RotateTo::create(1.0f, 90.0f); }, [](Node* n) { return n->getRotation(); }, 0, 45, 90},
        {"ease sine out", [] { return EaseSineOut::create(MoveTo::create(1.0f, Vec2(100, 0))); },
         [](Node* n) { return n->getPositionX(); }, 0, 70.71f, 100},
        {"ease sine in", [] { return EaseSineIn::create(MoveTo::create(1.0f, Vec2(100, 0))); },
         [](Node* n) { return n->getPositionX(); }, 0, 29.29f, 100},
        {"bezier", [] { return BezierTo::create(1.0f, {Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)}); },
         [](Node* n) { return n->getPositionY(); }, 0, 75, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one node, and actions start from its current values, so what the
        // previous case left must be undone.
        node->stopAllActions();
        node->setPosition(0, 0);
        node->setScale(1.0f);
        node->setOpacity(255);
        node->setRotation(0);
        node->runAction(c.make());
        // Read before any frame has run: starting an action may not change the node yet.
        EXPECT_NEAR(c.read(node), c.start, 0.01f);
        frames(30);
        // The wide tolerance leaves room for opacity, which is a whole number while half of 255 is
        // 127.5.
        EXPECT_NEAR(c.read(node), c.mid, 1.0f);
        frames(30);
        EXPECT_NEAR(c.read(node), c.end, 0.01f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "finished actions leave the node";
    }
}

TEST_F(ActionTest, RotateToTurnsTheShorterWay) {
    // 360 is the same direction as 0, so the short way to 90 is a quarter turn forward, 45 at the
    // halfway point; turning back from 360 would pass 225 there.
    node->setRotation(360.0f);
    node->runAction(RotateTo::create(0.5f, 90.0f));
    frames(15);
    EXPECT_NEAR(node->getRotation(), 45.0f, 1.0f);
    // From 10 to 350 the short way goes back 20 degrees through 0; the long way would climb
    // towards 180.
    node->setRotation(10.0f);
    node->runAction(RotateTo::create(0.5f, 350.0f));
    frames(15);
    EXPECT_LT(node->getRotation(), 10.0f);
}

TEST_F(ActionTest, SequenceRunsStepsInOrderAndCallsBackOnce) {
    std::vector<std::string> log;
    node->runAction(Sequence::create({
        CallFunc::create([&] { log.push_back("start@" + std::to_string(director()->getTotalFrames())); }),
        MoveBy::create(0.5f, Vec2(50, 0)),
        DelayTime::create(0.5f),
        CallFuncN::create([&](Node* n) { log.push_back("moved " + std::to_string(int(n->getPositionX()))); }),
        ScaleTo::create(0.25f, 2.0f),
        CallFunc::create([&] { log.push_back("end@" + std::to_string(director()->getTotalFrames())); }),
    }));
    // Taken after runAction but before the first frame. The first callback is expected at start +
    // 1, so it runs in the first step and not inside runAction.
    const auto start = director()->getTotalFrames();
    // The sequence needs 75 frames; the other 45 would expose a callback that fires again.
    frames(120);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "start@" + std::to_string(start + 1));
    EXPECT_EQ(log[1], "moved 50");
    // 0.5 + 0.5 + 0.25 s is 1.25 s, or 75 frames: callbacks between the steps cost no frame of
    // their own.
    EXPECT_EQ(log[2], "end@" + std::to_string(start + 75));
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
}

TEST_F(ActionTest, SpawnRunsTogetherAndEndsWithTheLongest) {
    int done = 0;
    node->runAction(Sequence::create({Spawn::create({MoveTo::create(0.5f, Vec2(10, 0)), ScaleTo::create(1.0f, 4.0f)}),
                                      CallFunc::create([&] { ++done; })}));
    // The move is complete at its 0.5 s, while the scale is halfway from 1 to 4, at 2.5. The
    // callback has to wait for the longer of the two.
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    EXPECT_NEAR(node->getScale(), 2.5f, 0.05f);
    EXPECT_EQ(done, 0);
    frames(30);
    EXPECT_EQ(done, 1);
    frames(30);
    EXPECT_EQ(done, 1);
}

TEST_F(ActionTest, ZeroDelayStepRunsAtOnce) {
    int calls = 0;
    node->runAction(Sequence::create({DelayTime::create(0.0f), CallFunc::create([&] { ++calls; })}));
    // A delay of zero must not use up a frame before the step behind it.
    frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, RepeatForeverKeepsTimeAcrossRounds) {
    int rounds = 0;
    node->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++rounds; })})));
    // 5 s hold ten rounds of 0.5 s. If each round lost a frame at its end it would last 31 frames,
    // and only nine would fit.
    frames(300);
    EXPECT_EQ(rounds, 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, TaggedActionIsFoundUntilItEnds) {
    Action* a = MoveBy::create(0.2f, Vec2(1, 1));
    a->setTag(999999);
    node->runAction(a);
    EXPECT_EQ(node->getActionByTag(999999), a);
    // 0.2 s is 12 frames, so the action ends in the last of them and its tag can no longer be
    // found.
    frames(12);
    EXPECT_EQ(node->getActionByTag(999999), nullptr);
    node->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsOfARemovedNodeDoNotRun) {
    int calls = 0;
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}));
    node->removeFromParentAndCleanup(true);
    // The callback was due after 6 frames, so 30 leave no doubt that it was dropped with the node.
    frames(30);
    EXPECT_EQ(calls, 0);
}

// Each node's actions are looked up on their own: one node's changes leave another's alone,
// and of two actions with one tag the older is found and stopped first.
TEST_F(ActionTest, EachNodesActionsStayItsOwn) {
    Node* other = Node::create();
    scene()->addChild(other);
    Action* first = MoveBy::create(1.0f, Vec2(1, 0));
    Action* second = MoveBy::create(1.0f, Vec2(0, 1));
    first->setTag(7);
    second->setTag(7);
    node->runAction(first);
    node->runAction(second);
    Action* theirs = RotateBy::create(1.0f, 90);
    // The same tag on another node, to show that lookup and stopping go by node first and by tag
    // second.
    theirs->setTag(7);
    other->runAction(theirs);
    EXPECT_EQ(node->getActionByTag(7), first);
    EXPECT_EQ(other->getActionByTag(7), theirs);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), second);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    // Half of the one-second turn by 90 gives 45 below. The moves on the first node were stopped
    // before any frame ran, so it has not left the origin.
    frames(30);
    EXPECT_FLOAT_EQ(other->getRotation(), 45.0f);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
}

// Stopping a node's actions also lets go of its pause in the manager, whether or not it ran
// any; a node asked about actions it never had finds none.
TEST_F(ActionTest, StoppingActionsEndsThePauseEvenWithoutActions) {
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    node->pause();
    // There is nothing to stop, yet the pause must end here too, or the action started next would
    // stand still.
    node->stopAllActions();
    node->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
    frames(10);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    node->pause();
    // An action added during a pause is held as well: it needs 6 frames, and ten pass without
    // moving the node.
    node->runAction(MoveBy::create(0.1f, Vec2(0, 10)));
    frames(10);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0)) << "paused";
    node->resume();
    frames(10);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
}

// The board's shot preview counts on this: the steps a removal wait still takes are the frames
// after which its callback has run, for the delays the game uses, none at all included.
TEST_F(ActionTest, StepsToFinishCountTheFramesTheActionStillTakes) {
    // The delays include none at all, exactly one frame, and lengths that fall between frames,
    // such as 0.07 s = 4.2 frames, where rounding decides the count.
    for (float delay : {0.0f, 0.07f, 0.14f, 0.1f, 1.0f / 60.0f, 0.35f, 1.33f}) {
        bool called = false;
        Action* wait = node->runAction(Sequence::create({DelayTime::create(delay), CallFunc::create([&] { called = true; })}));
        // The cast relies on a sequence being an ActionInterval. The count is taken before the
        // first frame, so it covers the whole action.
        const int expected = static_cast<ActionInterval*>(wait)->stepsToFinish(kDt);
        int ran = 0;
        // The limit ends the loop if the callback never comes; the comparison after it then fails.
        while (!called && ran < 1000) {
            frames(1);
            ++ran;
            // Once the callback has run the action is finished and may be gone, so its pointer is
            // not used again. Until then each frame takes one off the count: of 21 steps, 16 are
            // left after 5.
            if (!called) {
                EXPECT_EQ(static_cast<ActionInterval*>(wait)->stepsToFinish(kDt), expected - ran) << delay;
            }
        }
        EXPECT_EQ(ran, expected) << "delay " << delay;
    }
}
