#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/FrameClock.h"
#include "engine/base/Scheduler.h"
#include "engine/core/EngineFixture.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

class FrameStepTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        director()->getScheduler()->scheduleUpdate(this, 0, [this](float dt) { steps.push_back(dt); }, false);
    }
    void TearDown() override {
        director()->getScheduler()->unscheduleUpdate(this);
        director()->startAnimation();
        EngineFixture::TearDown();
    }
    std::vector<float> steps;
};

// Stopped, no frame runs; started again after any stay, the first step is one interval at
// most and the next ones are the host's own.
TEST_F(FrameStepTest, TheFirstFrameAfterAStayInTheBackgroundTakesNoGiantStep) {
    const unsigned long long before = director()->getTotalFrames();
    director()->stopAnimation();
    director()->mainLoop(kDt);
    EXPECT_EQ(director()->getTotalFrames(), before);
    EXPECT_TRUE(steps.empty());

    director()->startAnimation();
    EXPECT_FLOAT_EQ(director()->stepFor(10.0f), kDt);
    director()->mainLoop(10.0f);
    director()->mainLoop(0.05f);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_LE(steps[0], static_cast<float>(director()->getAnimationInterval()));
    EXPECT_FLOAT_EQ(steps[1], 0.05f);
    // A start while running holds nothing.
    director()->startAnimation();
    EXPECT_FLOAT_EQ(director()->stepFor(0.05f), 0.05f);
}

TEST_F(FrameStepTest, AStepThatIsNoNumberOrNegativeIsNone) {
    for (float dt : {-1.0f, std::nanf(""), -INFINITY}) EXPECT_EQ(director()->stepFor(dt), 0.0f) << dt;
}

// A host's measured time: a stall is cut to a quarter second, a clock going back gives none.
TEST(FrameClockTest, StepsFollowTheClockWithinBounds) {
    FrameClock::TimePoint now{};
    FrameClock clock([&] { return now; });
    now += 16ms;
    EXPECT_NEAR(clock.step(), 0.016, 1e-9);
    now += 10s;
    EXPECT_DOUBLE_EQ(clock.step(), FrameClock::kMostStep);
    now -= 1s;
    EXPECT_DOUBLE_EQ(clock.step(), 0.0);
}

}  // namespace
