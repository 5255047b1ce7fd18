/*
 * Names the rules for reports and counts faults across a whole content check.
 */
#include "LevelReport.h"

#include <algorithm>

namespace levelcheck {

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// newly added rule.
const char* ruleName(Rule rule) {
    switch (rule) {
        case Rule::Parse:
            return "parse";
        case Rule::Cell:
            return "cell";
        case Rule::DuplicateCell:
            return "duplicate-cell";
        case Rule::UnknownKey:
            return "unknown-key";
        case Rule::Chance:
            return "chance";
        case Rule::Goal:
            return "goal";
        case Rule::Shots:
            return "shots";
        case Rule::Stars:
            return "stars";
        case Rule::Board:
            return "board";
        case Rule::Gem:
            return "gem";
        case Rule::LevelCount:
            return "level-count";
        case Rule::Repetition:
            return "repetition";
        case Rule::Motif:
            return "motif";
        case Rule::Table:
            return "table";
    }
    return "unknown";
}

// Adds the faults of the content itself to those of its levels: 2 of its own and levels with 1 and
// 3 give 6.
int ContentReport::faultCount() const {
    int count = static_cast<int>(faults.size());
    for (const LevelReport& level : levels) count += static_cast<int>(level.faults.size());
    return count;
}

// A level that was not parsed counts too, even with an empty fault list.
int ContentReport::invalidLevels() const {
    return static_cast<int>(std::count_if(levels.begin(), levels.end(),
                                          [](const LevelReport& level) { return !level.valid(); }));
}

}  // namespace levelcheck
