/*
 * Forces a number into an inclusive range and reports only the first correction per flag: with
 * 0..100, 250 becomes 100 and -3 becomes 0.
 */
#include "data/DataBounds.h"

#include "engine/base/Log.h"

int DataBounds::clamp(int value, int least, int most, const std::string& file, const char* field, bool& logged) {
    if (value >= least && value <= most) return value;
    const int bounded = value < least ? least : most;
    if (!logged) {
        engine::logLine(kLogTag, "[%s] %s %d outside %d..%d, read as %d", file.c_str(), field, value, least, most,
                        bounded);
        logged = true;
    }
    return bounded;
}
