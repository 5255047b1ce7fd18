#pragma once

#include <chrono>
#include <mutex>
#include <string>

namespace engine {

// Lines of one kind that outside input may repeat without end (a platform calling with
// refused ids): the first `lines` of each interval are written, the rest only counted, and
// one line says how many were left out: at the first call after the interval, or at flush().
// Any thread.
class LogBudget {
public:
    using Clock = std::chrono::steady_clock;

    // `what` names the lines in the summary: "TAG: N more <what> in the last S s".
    LogBudget(const char* tag, const char* what, int lines, Clock::duration interval);

    // True when a line may be written now (the caller writes it); false when it is counted.
    bool take(Clock::time_point now = Clock::now());
    // Writes the summary of what was left out, if anything; the next line starts an interval.
    void flush(Clock::time_point now = Clock::now());

private:
    void summarise(Clock::time_point now);

    std::mutex m_lock;
    std::string m_tag;
    std::string m_what;
    int m_lines;
    Clock::duration m_interval;
    bool m_started = false;
    Clock::time_point m_start;
    int m_written = 0;
    long long m_leftOut = 0;
};

}  // namespace engine
