#pragma once

namespace engine {

// One line to the engine log (stderr by default), prefixed by a subsystem tag:
// "FILEIO: [Level/Level_9.json] cannot be read".
void logLine(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Log lines are counted and can be silenced, so tests can check what was logged.
void setLogQuiet(bool quiet);
unsigned long logLineCount();

}  // namespace engine
