#pragma once

#include <string>

#include "LevelReport.h"

namespace levelcheck {

// Which levels to check; first 0 means 1 up to the larger of "levelCount" and the number
// of level files.
struct LevelRange {
    int first = 0;
    int last = 0;
};

// Checks the content under the asset folder: the tables, the level count and each level of
// the range. Points the engine's asset root at the folder. With `playSeeds` above 0 each
// valid level is also played by the built-in player once per seed 1..playSeeds, in up to
// `jobs` processes at once (1: in this one); the report is the same either way.
ContentReport checkContent(const std::string& assetFolder, LevelRange range, int playSeeds = 0, int jobs = 1);

}  // namespace levelcheck
