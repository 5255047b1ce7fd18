/*
 * Time comes from the installed source when there is one, else from the summed frame steps.
 */
#include "engine/base/Clock.h"

#include <cmath>

namespace engine {

namespace {
double g_elapsed = 0.0;
}

Clock::Source& Clock::source() {
    static Source s;
    return s;
}

Clock::Reading Clock::now() {
    if (source()) return source()();
    Reading r;
    // 2.25 elapsed seconds read as 2 seconds and 250000 microseconds.
    double whole = std::floor(g_elapsed);
    r.seconds = static_cast<long long>(whole);
    r.micros = static_cast<long long>((g_elapsed - whole) * 1e6);
    return r;
}

void Clock::setSource(Source s) { source() = std::move(s); }

void Clock::advance(double seconds) { g_elapsed += seconds; }

double Clock::elapsedSeconds() { return g_elapsed; }

}  // namespace engine
