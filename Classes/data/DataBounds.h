#pragma once

#include <string>

// Bounds on the numbers of the data files that size a list or a loop, far above anything a
// real game reaches (docs/data-formats.md). A reader clamps to them and logs once per file.
class DataBounds {
public:
    static constexpr const char* kLogTag = "DATA";

    // "levelCount", rows of the map-point table, level files counted (we ship 100).
    static constexpr int kMaxLevels = 1000;
    // "animCount" of an element table row (animation files per element).
    static constexpr int kMaxAnimationFiles = 100;
    // "BallNumber" of a level (shots; we ship at most 170).
    static constexpr int kMaxBallNumber = 999;

    // `value` clamped into [least, most]; the first clamp for a `logged` flag logs one line
    // naming the file and the field.
    static int clamp(int value, int least, int most, const std::string& file, const char* field, bool& logged);
};
