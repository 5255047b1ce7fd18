#pragma once

#include <chrono>

namespace engine {

// When a window's next frame starts, on a steady beat of one interval: a frame that ran
// over by less than an interval is followed at once and the beat holds (resetting it there
// pushed every later frame back by the overrun); a longer stall starts a new beat from
// now, so no burst of frames follows it.
class FramePacer {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    FramePacer(Duration interval, TimePoint start) : m_interval(interval), m_next(start) {}

    // The start of the next frame, given the time now; at or before now means at once.
    TimePoint next(TimePoint now) {
        m_next += m_interval;
        if (now - m_next > m_interval) m_next = now;
        return m_next;
    }

private:
    Duration m_interval;
    TimePoint m_next;
};

}  // namespace engine
