#pragma once

#include <string>
#include <vector>

#include "LevelReport.h"

namespace levelcheck {

// Where a motif first shows and how often.
struct MotifUse {
    std::string motif;
    int firstLevel = 0;  // 0: on no checked level
    int levels = 0;      // checked levels that show it
};

// The motifs of Motifs.h in their order, over the checked levels.
std::vector<MotifUse> motifTable(const std::vector<LevelReport>& levels);

// Rules over runs of levels (faults of the content as a whole):
// - repetition: no kRepeatRun levels in a row share the launcher's kind count, the set of
//   special elements and a row count within kRepeatRows (the longest at most that much
//   above the shortest);
// - motif: each band of ten from level kMotifBandsFrom opens with a motif that no earlier
//   level shows, and no other motif beside it. Judged where the checked levels start at 1.
constexpr int kRepeatRun = 5;
constexpr double kRepeatRows = 0.2;
constexpr int kMotifBandsFrom = 21;
std::vector<Fault> checkSequence(const std::vector<LevelReport>& levels);

}  // namespace levelcheck
