#pragma once

#include <initializer_list>
#include <string>

// Fills a pattern taken from a data file ("FX_Bubble/gem_%d/gem_%d.ExportJson") with numbers.
// Only %d and %% are understood; a pattern with any other conversion, or with more %d than
// numbers given, comes back unchanged, so a bad data file can never make us read stray memory.
class NumberPattern {
public:
    static std::string format(const std::string& pattern, std::initializer_list<int> numbers);
    // Whether every conversion in the pattern is %d or %%; counts the %d.
    static bool isSafe(const std::string& pattern, int* numberCount = nullptr);
};
