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
    std::string rule;  // "win-rate", "too-easy", "band", "milestone-dip", "cat-losses", "stars"
    std::string what;
};

// Whose play the rules judge: the skilled player (the built-in player as the game has it)
// or the casual one (AutoPlayer::Style::Casual).
enum class Player { Skilled, Casual };

// The rules the levels keep when played, for the seeds played:
// - win-rate: the skilled player wins every level on at least kSkilledWins of the seeds, the
//   casual player on at least kCasualWins (kCasualTeachingWins on the teaching levels 1-10);
// - too-easy (skilled): after the tutorial levels (1-15, each introduces an element) no
//   level is won on every seed with over half its shots left on average;
// - band: the mean difficulty of each band of ten levels (1-10, 11-20, ...) is not below
//   the band before by more than kBandSlack, and the last band is harder than the first;
// - milestone-dip: the level after a milestone (10, 20, ...) is easier than the milestone
//   (by more than nothing: the levels are built with a wide gap);
// - cat-losses (skilled): the losses on a cat level free on average at least half the cats
//   the goal asks for, so a loss is a near miss and not a lottery ticket that never came up;
//   judged from level kCatLossesFrom (the teaching levels before it are hand-made) on a
//   level lost at least kCatLossesJudged times (one or two losses tell nothing of how it is
//   lost);
// - stars: the skilled player earns 3 stars on 5-25 % of its wins, the casual one on at most
//   5 %, and at least half of the casual wins earn 1 star only. Per level a share is broken
//   only when chance (a binomial of the level's wins) makes it less likely than
//   kStarChance under the nearest edge; over all the levels played together the shares
//   themselves must hold.
// Bands and milestones are judged only where all their levels were played.
constexpr double kSkilledWins = 0.6;
constexpr double kCasualWins = 0.3;
constexpr double kCasualTeachingWins = 0.6;
// Twice the chance spread of a band mean against the band before over twenty seeds, as
// measured for the casual player (docs/levelcheck.md).
constexpr double kBandSlack = 4.0;
constexpr double kStarChance = 0.05;
constexpr int kCatLossesFrom = 16;
constexpr int kCatLossesJudged = 3;
std::vector<CurveFault> checkCurve(const std::vector<LevelReport>& levels, Player player = Player::Skilled);

// The chance that k or fewer of n tries succeed, each with chance p.
double binomialAtMost(int k, int n, double p);

}  // namespace levelcheck
