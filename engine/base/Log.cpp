/*
 * Formats each line into a fixed buffer and writes it to stderr.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
std::atomic<bool> g_quiet{false};
std::atomic<unsigned long> g_count{0};
}  // namespace

void logLine(const char* tag, const char* format, ...) {
    // Counted before the quiet check, so silenced lines count too.
    ++g_count;
    if (g_quiet) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 1023 characters.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(stderr, "%s: %s\n", tag, text);
}

void setLogQuiet(bool quiet) { g_quiet = quiet; }

unsigned long logLineCount() { return g_count; }

}  // namespace engine
