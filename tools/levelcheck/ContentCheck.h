#pragma once

#include <string>

#include "AutoPlayer.h"
#include "LevelPlay.h"
#include "LevelReport.h"

namespace levelcheck {

// Which levels to check; first 0 means 1 up to the larger of "levelCount" and the number
// of level files.
struct LevelRange {
    int first = 0;
    int last = 0;
};

// Whether and how the levels are played.
struct PlayPlan {
    bool play = false;
    SeedRange seeds;
    AutoPlayer::Style style = AutoPlayer::Style::Skilled;
};

// Checks the content under the asset folder: the tables, the level count, each level of the
// range and the rules over runs of levels (SequenceRules.h). Points the engine's asset root
// at the folder. With `plan.play` each valid level is also played by the built-in player in
// the plan's style once per seed of the plan, in up to `jobs` processes at once (1: in this
// one); the report is the same either way.
ContentReport checkContent(const std::string& assetFolder, LevelRange range, const PlayPlan& plan = {}, int jobs = 1);

}  // namespace levelcheck
