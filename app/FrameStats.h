#pragma once

#include <chrono>
#include <cstdio>
#include <string>

// --frame-stats FILE: one CSV row per frame with where its time went (see
// docs/performance.md). Inactive without a file; the run's results do not depend on it.
class FrameStats {
public:
    static constexpr const char* kHeader = "frame,total_us,step_us,player_us,draw_us,bodies";

    explicit FrameStats(const std::string& path);
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    // False when a file was asked for and could not be opened.
    bool ok() const { return m_ok; }
    bool active() const { return m_file != nullptr; }
    // Around one whole frame: the built-in player, the engine's frame and its drawing.
    void beginFrame();
    void endFrame();
    // False (and said on stderr) when the file could not be opened or fully written.
    bool close();

private:
    std::string m_path;
    FILE* m_file = nullptr;
    bool m_ok = true;
    unsigned long long m_frame = 0;
    std::chrono::steady_clock::time_point m_start;
};
