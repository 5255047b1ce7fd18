/*
 * Turns the built-in player's runs into figures for each level and judges the difficulty curve by
 * them. checkCurve tests win rate and ease while it gathers the figures; bands and milestones
 * follow in passes of their own, because they compare levels with one another. The figures are
 * kept by level number, so those passes do not depend on the order of the reports, and a level
 * that was not played shows up as a failed lookup.
 */
#include "CurveRules.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "play/PastimeLayer.h"

namespace levelcheck {

namespace {

constexpr int kBand = 10;
constexpr int kEasyFrom = 10;  // levels up to this one teach and may be won easily

// Takes doubles throughout, so a format has to print counts with %.0f as well. Values that the
// format does not use are ignored, and text beyond 199 characters is cut off.
std::string formatted(const char* format, double a, double b = 0.0, double c = 0.0) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

}  // namespace

LevelFigures figuresOf(const LevelReport& level) {
    LevelFigures f;
    f.level = level.level;
    f.seeds = static_cast<int>(level.play.runs.size());
    // Without runs the difficulty stays at its default of 100, so checkCurve leaves such levels
    // out before it gets here.
    if (f.seeds == 0) return f;
    double left = 0.0;
    int lowest = 0;
    int highest = 0;
    for (const PlayRun& run : level.play.runs) {
        if (!run.won) continue;
        const int stars = PastimeLayer::starsFor(run.score, level.stars[0], level.stars[1], level.stars[2]);
        // The first win sets both ends of each range. Starting from 0 instead would hold the
        // lowest values at 0 for good.
        if (f.wins == 0) {
            f.fewestStars = f.mostStars = stars;
            lowest = highest = run.score;
        }
        f.fewestStars = std::min(f.fewestStars, stars);
        f.mostStars = std::max(f.mostStars, stars);
        lowest = std::min(lowest, run.score);
        highest = std::max(highest, run.score);
        left += std::max(0, level.shots - run.shotsUsed);
        ++f.wins;
    }
    f.winRate = static_cast<double>(f.wins) / f.seeds;
    f.scoreSpread = highest - lowest;
    if (f.wins > 0) {
        f.shotsLeft = left / f.wins;
        f.leftFraction = level.shots > 0 ? f.shotsLeft / level.shots : 0.0;
    }
    // Worked example: 3 wins on 4 seeds with 5 of 20 shots left on average give a winRate of 0.75
    // and a used fraction of 0.75, so the difficulty is 12.5 + 37.5 = 50. Without a win both
    // halves are full, which gives 100.
    const double usedFraction = f.wins > 0 ? 1.0 - f.leftFraction : 1.0;
    f.difficulty = 50.0 * (1.0 - f.winRate) + 50.0 * usedFraction;
    return f;
}

std::vector<CurveFault> checkCurve(const std::vector<LevelReport>& levels) {
    std::vector<CurveFault> faults;
    std::map<int, LevelFigures> played;
    for (const LevelReport& level : levels) {
        if (!level.played || level.play.runs.empty()) continue;
        const LevelFigures f = figuresOf(level);
        played[f.level] = f;
        // Whole numbers avoid rounding at the limit: with 3 seeds, 2 wins give 20 against 18 and
        // pass, while 1 win gives 10 and is a fault.
        if (f.wins * 10 < f.seeds * 6)
            faults.push_back({f.level, "win-rate",
                              formatted("won on %.0f of %.0f seeds, fewer than 60 %%", f.wins, f.seeds)});
        if (f.level > kEasyFrom && f.wins == f.seeds && f.leftFraction > 0.5)
            faults.push_back({f.level, "too-easy",
                              formatted("won on every seed with %.1f of %.0f shots left on average", f.shotsLeft,
                                        level.shots)});
    }
    // Band means, for the bands played in full.
    std::map<int, double> bands;
    for (const auto& [number, figures] : played) {
        // Subtracting 1 keeps a milestone in the band it closes: level 10 falls in band 0 and
        // level 11 in band 1.
        const int band = (number - 1) / kBand;
        if (bands.count(band)) continue;
        double sum = 0.0;
        bool whole = true;
        for (int n = band * kBand + 1; n <= (band + 1) * kBand && whole; ++n) {
            auto found = played.find(n);
            whole = found != played.end();
            if (whole) sum += found->second.difficulty;
        }
        // A band with a gap gets no entry, so the comparisons below skip it.
        if (whole) bands[band] = sum / kBand;
    }
    for (const auto& [band, mean] : bands) {
        auto before = bands.find(band - 1);
        // With a mean of 40 in the band before, 37.5 is within the slack and 36.9 is a fault.
        if (before != bands.end() && mean < before->second - kBandSlack)
            faults.push_back({0, "band",
                              formatted("levels %.0f-%.0f: mean difficulty %.1f", band * kBand + 1.0,
                                        (band + 1.0) * kBand, mean) +
                                  formatted(", below %.1f of the band before", before->second)});
    }
    // The map is sorted by band, so its ends are the first and last complete bands. No slack
    // applies here: equal means are a fault too.
    if (bands.size() >= 2 && bands.rbegin()->second <= bands.begin()->second)
        faults.push_back({0, "band", formatted("the last band (mean difficulty %.1f) is not harder than the first (%.1f)",
                                               bands.rbegin()->second, bands.begin()->second)});
    for (const auto& [number, figures] : played) {
        if (number % kBand != 0) continue;
        auto next = played.find(number + 1);
        // Equal difficulty counts as a fault, since the level after a milestone has to be strictly
        // easier.
        if (next == played.end() || next->second.difficulty < figures.difficulty) continue;
        faults.push_back({number + 1, "milestone-dip",
                          formatted("difficulty %.1f is not below milestone %.0f's %.1f", next->second.difficulty,
                                    number, figures.difficulty)});
    }
    return faults;
}

}  // namespace levelcheck
