/*
 * Judges how hard the levels are from the runs a built-in player made of them. figuresOf condenses
 * one level's runs into win rate, shots left and a difficulty from 0 to 100. checkCurve first
 * applies the rules for single levels, keeping each level's figures by number and adding up its
 * stars, then uses those for the rules over all levels, bands of ten and milestones. Star shares
 * are tested twice: per level with a binomial allowance for chance, and over the whole run without
 * it.
 */
#include "CurveRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "play/PastimeLayer.h"

namespace levelcheck {

namespace {

// Both the width of a band and the distance between milestones.
constexpr int kBand = 10;
constexpr int kEasyFrom = 10;      // levels up to this one teach: the casual player must win them
constexpr int kTutorialTo = 15;    // levels up to this one introduce an element and may be won easily

// The arguments are doubles whatever the caller passes, so formats must print counts with %.0f,
// not %d. Text beyond 199 characters is cut off.
std::string formatted(const char* format, double a, double b = 0.0, double c = 0.0) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Stars of each win of a level: ones, threes and all wins.
struct StarCounts {
    int ones = 0;
    int threes = 0;
    int wins = 0;
    void add(const StarCounts& o) {
        ones += o.ones;
        threes += o.threes;
        wins += o.wins;
    }
};

StarCounts starCounts(const LevelReport& level) {
    StarCounts counts;
    for (const PlayRun& run : level.play.runs) {
        if (!run.won) continue;
        const int stars = PastimeLayer::starsFor(run.score, level.stars[0], level.stars[1], level.stars[2]);
        // A win below the first threshold, if starsFor gives 0, counts in `wins` only.
        counts.ones += stars == 1;
        counts.threes += stars >= 3;
        ++counts.wins;
    }
    return counts;
}

// Whether `k` of `n` is clearly (beyond chance, for one level) or plainly (over the whole
// run) below `low` or above `high`.
bool outside(int k, int n, double low, double high, bool byChance) {
    if (n == 0) return false;
    if (!byChance) return k < low * n - 1e-9 || k > high * n + 1e-9;
    // The cheap comparison comes first for a reason: with low 0 or high 1 it is false, so
    // binomialAtMost is never called with p of 0 or 1, where its logarithms would be infinite.
    const bool tooFew = k < low * n && binomialAtMost(k, n, low) < kStarChance;
    // The chance of k or more is one minus that of k-1 or fewer. With a 5 % limit and 12 wins, 3
    // three-star wins have a chance of about 0.02 and break the rule; 2 have about 0.12 and pass.
    const bool tooMany = k > high * n && 1.0 - binomialAtMost(k - 1, n, high) < kStarChance;
    return tooFew || tooMany;
}

void checkStars(const StarCounts& c, Player player, bool byChance, int level, std::vector<CurveFault>& faults) {
    const char* who = player == Player::Casual ? "casual" : "skilled";
    auto report = [&](const char* what) {
        // Fixed order of threes, ones, wins: each format given to `report` must name them in that
        // order.
        faults.push_back({level, "stars",
                          formatted(what, c.threes, c.ones, c.wins) + std::string(" (") + who + ")"});
    };
    if (player == Player::Skilled) {
        if (outside(c.threes, c.wins, 0.05, 0.25, byChance)) report("3 stars on %.0f wins (1 star on %.0f) of %.0f, not 5-25 %%");
        return;
    }
    if (outside(c.threes, c.wins, 0.0, 0.05, byChance)) report("3 stars on %.0f wins (1 star on %.0f) of %.0f, over 5 %%");
    if (outside(c.ones, c.wins, 0.5, 1.0, byChance))
        faults.push_back({level, "stars",
                          formatted("1 star on %.0f of %.0f wins, fewer than half", c.ones, c.wins) + " (casual)"});
}

}  // namespace

double binomialAtMost(int k, int n, double p) {
    if (k < 0) return 0.0;
    if (k >= n) return 1.0;
    double sum = 0.0;
    // Each term is C(n,i) p^i (1-p)^(n-i), built from logarithms because the factorials would
    // overflow for large n; lgamma(n + 1) is log n!. p must lie strictly between 0 and 1.
    for (int i = 0; i <= k; ++i)
        sum += std::exp(std::lgamma(n + 1.0) - std::lgamma(i + 1.0) - std::lgamma(n - i + 1.0) + i * std::log(p) +
                        (n - i) * std::log1p(-p));
    return std::min(1.0, sum);
}

LevelFigures figuresOf(const LevelReport& level) {
    LevelFigures f;
    f.level = level.level;
    f.seeds = static_cast<int>(level.play.runs.size());
    if (f.seeds == 0) return f;
    double left = 0.0;
    int lowest = 0;
    int highest = 0;
    for (const PlayRun& run : level.play.runs) {
        if (!run.won) continue;
        const int stars = PastimeLayer::starsFor(run.score, level.stars[0], level.stars[1], level.stars[2]);
        // The first win sets the starting values; with the initial zeros the minimums would stay
        // at 0.
        if (f.wins == 0) {
            f.fewestStars = f.mostStars = stars;
            lowest = highest = run.score;
        }
        f.fewestStars = std::min(f.fewestStars, stars);
        f.mostStars = std::max(f.mostStars, stars);
        lowest = std::min(lowest, run.score);
        highest = std::max(highest, run.score);
        // A run that used more shots than the level gives counts as none left, not as a negative
        // number.
        left += std::max(0, level.shots - run.shotsUsed);
        ++f.wins;
    }
    f.winRate = static_cast<double>(f.wins) / f.seeds;
    f.scoreSpread = highest - lowest;
    if (f.wins > 0) {
        f.shotsLeft = left / f.wins;
        f.leftFraction = level.shots > 0 ? f.shotsLeft / level.shots : 0.0;
    }
    const double usedFraction = f.wins > 0 ? 1.0 - f.leftFraction : 1.0;
    // Won on 8 of 10 seeds with a fifth of the shots left: 50 * 0.2 + 50 * 0.8 = 50. Without a win
    // both halves are full, giving 100.
    f.difficulty = 50.0 * (1.0 - f.winRate) + 50.0 * usedFraction;
    return f;
}

std::vector<CurveFault> checkCurve(const std::vector<LevelReport>& levels, Player player) {
    std::vector<CurveFault> faults;
    std::map<int, LevelFigures> played;
    StarCounts allStars;
    const bool skilled = player == Player::Skilled;
    for (const LevelReport& level : levels) {
        // A level can be marked played and have no runs, when playing in parallel failed; it is
        // left out of every rule.
        if (!level.played || level.play.runs.empty()) continue;
        const LevelFigures f = figuresOf(level);
        played[f.level] = f;
        const double needed = skilled ? kSkilledWins : f.level <= kEasyFrom ? kCasualTeachingWins : kCasualWins;
        if (f.wins < needed * f.seeds - 1e-9)
            faults.push_back({f.level, "win-rate",
                              formatted("won on %.0f of %.0f seeds, fewer than %.0f %%", f.wins, f.seeds, needed * 100.0)});
        if (skilled && f.level > kTutorialTo && f.wins == f.seeds && f.leftFraction > 0.5)
            faults.push_back({f.level, "too-easy",
                              formatted("won on every seed with %.1f of %.0f shots left on average", f.shotsLeft,
                                        level.shots)});
        if (skilled && level.goal.type == 1 && f.level >= kCatLossesFrom) {
            double freed = 0.0;
            int losses = 0;
            for (const PlayRun& run : level.play.runs) {
                // A target of 0 would divide by zero, so such a run isn't counted as a loss here.
                if (run.won || run.goalTarget <= 0) continue;
                freed += static_cast<double>(run.goalGained) / run.goalTarget;
                ++losses;
            }
            // The mean is over each loss's own share: 2, 4 and 5 cats of 8 give 0.25, 0.5 and
            // 0.625, a mean of 0.46, which is a fault.
            if (losses >= kCatLossesJudged && freed / losses < 0.5)
                faults.push_back({f.level, "cat-losses",
                                  formatted("its %.0f losses freed %.0f %% of the cats needed on average", losses,
                                            100.0 * freed / losses)});
        }
        const StarCounts stars = starCounts(level);
        checkStars(stars, player, true, f.level, faults);
        allStars.add(stars);
    }
    // With a single level the total would be that level again, judged without the allowance for
    // chance.
    if (played.size() > 1) checkStars(allStars, player, false, 0, faults);
    // Band means, for the bands played in full.
    std::map<int, double> bands;
    for (const auto& [number, figures] : played) {
        // Level 10 falls in band 0 and level 11 in band 1. One unplayed level leaves the whole
        // band out.
        const int band = (number - 1) / kBand;
        if (bands.count(band)) continue;
        double sum = 0.0;
        bool whole = true;
        for (int n = band * kBand + 1; n <= (band + 1) * kBand && whole; ++n) {
            auto found = played.find(n);
            whole = found != played.end();
            if (whole) sum += found->second.difficulty;
        }
        if (whole) bands[band] = sum / kBand;
    }
    for (const auto& [band, mean] : bands) {
        // Only direct neighbours are compared; a band whose predecessor is incomplete is skipped.
        auto before = bands.find(band - 1);
        if (before != bands.end() && mean < before->second - kBandSlack)
            faults.push_back({0, "band",
                              formatted("levels %.0f-%.0f: mean difficulty %.1f", band * kBand + 1.0,
                                        (band + 1.0) * kBand, mean) +
                                  formatted(", below %.1f of the band before", before->second)});
    }
    // The map is sorted, so these are the lowest and highest complete bands. Equal means are a
    // fault too.
    if (bands.size() >= 2 && bands.rbegin()->second <= bands.begin()->second)
        faults.push_back({0, "band", formatted("the last band (mean difficulty %.1f) is not harder than the first (%.1f)",
                                               bands.rbegin()->second, bands.begin()->second)});
    for (const auto& [number, figures] : played) {
        if (number % kBand != 0) continue;
        auto next = played.find(number + 1);
        // Equal difficulty is a fault as well, and it is reported on the level after the
        // milestone.
        if (next == played.end() || next->second.difficulty < figures.difficulty) continue;
        faults.push_back({number + 1, "milestone-dip",
                          formatted("difficulty %.1f is not below milestone %.0f's %.1f", next->second.difficulty,
                                    number, figures.difficulty)});
    }
    return faults;
}

}  // namespace levelcheck
