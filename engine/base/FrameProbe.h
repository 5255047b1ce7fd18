#pragma once

#include <chrono>

namespace engine {

// Where a frame's time goes, summed over the current frame: the parts that a frame
// statistics writer reads and clears once a frame. Off until enabled; then two clock reads
// per timed part.
class FrameProbe {
public:
    enum Part { Step, Player, Draw, kParts };

    static void setEnabled(bool enabled) { s_enabled = enabled; }
    static bool enabled() { return s_enabled; }

    static void add(Part part, long long nanos) { s_nanos[part] += nanos; }
    static long long micros(Part part) { return s_nanos[part] / 1000; }
    // The physics world's body count after its last step this frame.
    static void setBodies(int bodies) { s_bodies = bodies; }
    static int bodies() { return s_bodies; }
    static void clear() {
        for (long long& n : s_nanos) n = 0;
        s_bodies = 0;
    }

private:
    static inline bool s_enabled = false;
    static inline long long s_nanos[kParts] = {};
    static inline int s_bodies = 0;
};

// Adds the time from its making to its end to one part.
class FrameProbeTimer {
public:
    explicit FrameProbeTimer(FrameProbe::Part part) : m_part(part), m_on(FrameProbe::enabled()) {
        if (m_on) m_start = std::chrono::steady_clock::now();
    }
    ~FrameProbeTimer() {
        if (!m_on) return;
        const auto spent = std::chrono::steady_clock::now() - m_start;
        FrameProbe::add(m_part, std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count());
    }
    FrameProbeTimer(const FrameProbeTimer&) = delete;
    FrameProbeTimer& operator=(const FrameProbeTimer&) = delete;

private:
    FrameProbe::Part m_part;
    bool m_on;
    std::chrono::steady_clock::time_point m_start;
};

}  // namespace engine
