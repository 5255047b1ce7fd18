/*
 * Writes a CSV row for each beginFrame/endFrame pair, combining its own wall-clock total with the
 * counters of the shared FrameProbe. The probe is enabled only while the file is open.
 */
#include "FrameStats.h"

#include "engine/base/FrameProbe.h"

using engine::FrameProbe;

FrameStats::FrameStats(const std::string& path) : m_path(path) {
    if (path.empty()) return;
    m_file = std::fopen(path.c_str(), "w");
    m_ok = m_file && std::fprintf(m_file, "%s\n", kHeader) > 0;
    if (!m_file) std::fprintf(stderr, "bubblejars: cannot write frame statistics to %s\n", path.c_str());
    FrameProbe::setEnabled(m_file != nullptr);
}

FrameStats::~FrameStats() { close(); }


void FrameStats::beginFrame() {
    if (!m_file) return;
    // Clears the counters so each row holds its own frame's times and not a running sum.
    FrameProbe::clear();
    m_start = std::chrono::steady_clock::now();
}

void FrameStats::endFrame() {
    if (!m_file) return;
    const auto total = std::chrono::steady_clock::now() - m_start;
    const long long totalUs = std::chrono::duration_cast<std::chrono::microseconds>(total).count();
    // Rows count from 0. A failed write is remembered and reported by close.
    if (std::fprintf(m_file, "%llu,%lld,%lld,%lld,%lld,%d\n", m_frame++, totalUs,
                     FrameProbe::micros(FrameProbe::Step), FrameProbe::micros(FrameProbe::Player),
                     FrameProbe::micros(FrameProbe::Draw), FrameProbe::bodies()) < 0)
        m_ok = false;
}

bool FrameStats::close() {
    if (!m_file) return m_ok;
    // Buffered rows may reach the disk only here, so a full disk can first show up in fclose.
    // Later calls just return the same result.
    if (std::fclose(m_file) != 0) m_ok = false;
    m_file = nullptr;
    FrameProbe::setEnabled(false);
    if (!m_ok) std::fprintf(stderr, "bubblejars: frame statistics not fully written to %s\n", m_path.c_str());
    return m_ok;
}
