/*
 * Fills number patterns without handing them to printf: isSafe checks the whole pattern first, and
 * format then copies it, taking the numbers in order.
 */
#include "data/NumberPattern.h"

#include <vector>

bool NumberPattern::isSafe(const std::string& pattern, int* numberCount) {
    int count = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        // Refusing a lone % at the end is what lets format read the character after a % without a
        // bounds check.
        if (i + 1 >= pattern.size()) return false;
        char conversion = pattern[++i];
        if (conversion == 'd') {
            ++count;
        } else if (conversion != '%') {
            return false;
        }
    }
    if (numberCount) *numberCount = count;
    return true;
}

std::string NumberPattern::format(const std::string& pattern, std::initializer_list<int> numbers) {
    int wanted = 0;
    // Spare numbers are ignored: "a_%d" with {4, 4} gives "a_4".
    if (!isSafe(pattern, &wanted) || wanted > static_cast<int>(numbers.size())) return pattern;
    std::vector<int> values(numbers);
    std::string out;
    out.reserve(pattern.size() + 8);
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        char conversion = pattern[++i];
        if (conversion == '%') {
            out += '%';
        } else {
            out += std::to_string(values[next++]);
        }
    }
    return out;
}
