/*
 * Logs a broken grid to stderr; in debug builds brokenGridInDebug then aborts.
 */
#include "board/BubbleGrid.h"

#include <cstdio>
#include <cstdlib>

void reportBrokenGrid(const char* what) { std::fprintf(stderr, "BOARD: bubble grid broken: %s\n", what); }

void brokenGridInDebug(const char* what) {
    reportBrokenGrid(what);
#ifndef NDEBUG
    std::abort();
#endif
}
