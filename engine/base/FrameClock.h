#pragma once

#include <chrono>
#include <functional>

namespace engine {

// The time a host measures between its frames, from a clock a test can set: at most
// kMostStep (a dragged window, a debugger's stop), and the director holds the first frame
// after a stay in the background to one step whatever this says.
class FrameClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Now = std::function<TimePoint()>;
    static constexpr double kMostStep = 0.25;

    explicit FrameClock(Now now = [] { return std::chrono::steady_clock::now(); })
        : m_now(std::move(now)), m_last(m_now()) {}

    // Seconds since the last call (or since the clock was made).
    double step() {
        const TimePoint now = m_now();
        const double seconds = std::chrono::duration<double>(now - m_last).count();
        m_last = now;
        return seconds < 0 ? 0 : seconds > kMostStep ? kMostStep : seconds;
    }
    TimePoint now() const { return m_now(); }

private:
    Now m_now;
    TimePoint m_last;
};

}  // namespace engine
