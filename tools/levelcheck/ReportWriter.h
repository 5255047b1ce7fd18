#pragma once

#include <string>

#include "LevelReport.h"

namespace levelcheck {

// A table with one line per level, each fault under its level, and a summary line.
std::string writeTextReport(const ContentReport& report);

// The same as one JSON object: {"levels": [...], "faults": [...], "summary": {...}}.
std::string writeJsonReport(const ContentReport& report);

// "60 levels checked: 60 valid, 0 invalid; 0 faults"
std::string summaryLine(const ContentReport& report);

}  // namespace levelcheck
