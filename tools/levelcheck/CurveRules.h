#pragma once

#include <string>
#include <vector>

#include "LevelReport.h"

namespace levelcheck {

// What the built-in player's attempts say about one level.
struct LevelFigures {
    int level = 0;
    int seeds = 0;
    int wins = 0;
    double winRate = 0.0;
    double shotsLeft = 0.0;      // mean shots left on a win
    double leftFraction = 0.0;   // the same as a fraction of the level's shots
    int fewestStars = 0;         // over the wins; 0 without a win
    int mostStars = 0;
    int scoreSpread = 0;         // highest minus lowest winning score
    // 0 (won on every seed with every shot left) to 100 (never won): half from the seeds
    // lost, half from the shots a win uses.
    double difficulty = 100.0;
};

LevelFigures figuresOf(const LevelReport& level);

// A broken rule of the difficulty curve; level 0 for the curve as a whole.
struct CurveFault {
    int level = 0;
    std::string rule;  // "win-rate", "too-easy", "band", "milestone-dip"
    std::string what;
};

// The rules the levels keep when played:
// - win-rate: every level is won on at least 6 of 10 seeds (60 %);
// - too-easy: after level 10 no level is won on every seed with over half its shots left
//   on average;
// - band: the mean difficulty of each band of ten levels (1-10, 11-20, ...) is not below
//   the band before by more than kBandSlack, and the last band is harder than the first;
// - milestone-dip: the level after a milestone (10, 20, ...) is easier than the milestone.
// Bands and milestones are judged only where all their levels were played.
constexpr double kBandSlack = 3.0;
std::vector<CurveFault> checkCurve(const std::vector<LevelReport>& levels);

}  // namespace levelcheck
