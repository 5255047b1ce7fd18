/*
 * Rations repeated log lines per interval, with the counters and the summary line handled under
 * one lock.
 */
#include "engine/base/LogBudget.h"

#include "engine/base/Log.h"

namespace engine {

LogBudget::LogBudget(const char* tag, const char* what, int lines, Clock::duration interval)
    : m_tag(tag), m_what(what), m_lines(lines), m_interval(interval) {}

bool LogBudget::take(Clock::time_point now) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Summarising clears m_started, so this same call opens the next interval: with 3 lines
    // allowed and 10 calls made, it reports 7 more and is itself granted.
    if (m_started && now - m_start >= m_interval) summarise(now);
    if (!m_started) {
        m_started = true;
        m_start = now;
    }
    if (m_written < m_lines) {
        ++m_written;
        return true;
    }
    ++m_leftOut;
    return false;
}

void LogBudget::flush(Clock::time_point now) {
    std::lock_guard<std::mutex> guard(m_lock);
    summarise(now);
}

// The caller must hold m_lock, which is not recursive.
void LogBudget::summarise(Clock::time_point now) {
    if (m_leftOut > 0) {
        const double seconds = std::chrono::duration<double>(now - m_start).count();
        logLine(m_tag.c_str(), "%lld more %s in the last %.0f s", m_leftOut, m_what.c_str(), seconds);
    }
    m_started = false;
    m_written = 0;
    m_leftOut = 0;
}

}  // namespace engine
