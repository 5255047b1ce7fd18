#include "engine/base/FramePacer.h"

#include <gtest/gtest.h>

using engine::FramePacer;
using namespace std::chrono_literals;

// Each step: when the frame ended (ms after the start), and when the next one must start.
TEST(FramePacerTest, AShortOverrunKeepsTheBeatAndAStallStartsANewOne) {
    const FramePacer::TimePoint t0{};
    FramePacer pacer(10ms, t0);
    const struct {
        int endedMs, nextMs;
    } steps[] = {
        {3, 10},    // on time: sleep to the beat
        {14, 20},
        {36, 30},   // started at 20, ran 16 ms: the next starts at once
        {38, 40},   // and the beat holds
        {85, 85},   // a stall of 35 ms past the beat of 50: a new beat from now
        {87, 95},
        {115, 105}, // exactly an interval over: at once
        {116, 115}, // still behind the beat: at once again, never more than one
        {117, 125},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.endedMs);
        EXPECT_EQ(pacer.next(t0 + std::chrono::milliseconds(step.endedMs)), t0 + std::chrono::milliseconds(step.nextMs));
    }
}
