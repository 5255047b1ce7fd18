/*
 * Turns a finished ContentReport into a fixed-width text table, a JSON object or a one-line
 * summary. The text path builds strings from the inside out: small helpers format a goal, the star
 * scores or a fault, line helpers join them into rows, and writeTextReport() appends the blocks in
 * reading order. The JSON path passes one rapidjson writer down through its helpers, and each of
 * them writes into the object that its caller has open. Both paths work out the motif table and
 * the difficulty-curve faults afresh from the report's levels, and both add their play sections
 * only when a level was played.
 */
#include "ReportWriter.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdarg>
#include <cstdio>

#include "CurveRules.h"
#include "SequenceRules.h"
#include "play/PastimeLayer.h"

namespace levelcheck {

namespace {

// The categories that get a column of their own, in table order.
const char* const kCategoryColumns[] = {"plain",     "air", "lightning", "rock",
                                        "blackhole", "gem", "covered"};

// Uses find() because the level is const and a category it lacks has no entry; such a category
// counts as 0.
int countOf(const LevelReport& level, const std::string& name) {
    auto found = level.byCategory.find(name);
    return found == level.byCategory.end() ? 0 : found->second;
}

// Bubbles whose category has no column (unknown keys, unusual categories).
int otherCount(const LevelReport& level) {
    // Works by subtraction, so a new category shows up here without being listed: 40 bubbles with
    // 25 plain, 10 rock and nothing in the other columns leave 5.
    int other = level.bubbles;
    for (const char* name : kCategoryColumns) other -= countOf(level, name);
    return other;
}

// A type outside 0 to 2 is shown by its number, so a level with an unknown goal still gets a
// readable line.
std::string goalVerb(int type) {
    switch (type) {
        case 0:
            return "uncover";
        case 1:
            return "free";
        case 2:
            return "break";
        default:
            return "type " + std::to_string(type);
    }
}

// Type 2 with target 12 reads "break 12 " followed by the key.
std::string goalText(const GoalSummary& goal) {
    return goalVerb(goal.type) + " " + std::to_string(goal.target) + " " + goal.key;
}

std::string starsText(const LevelReport& level) {
    return std::to_string(level.stars[0]) + "/" + std::to_string(level.stars[1]) + "/" +
           std::to_string(level.stars[2]);
}

// The attribute makes the compiler check the arguments from the second on against the format. It
// sits on a declaration of its own because GCC does not take it in this place on a definition.
std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* format, ...) {
    // vsnprintf() never writes past the buffer: a result holds at most 511 characters, and
    // anything beyond that is cut, a closing newline included.
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

std::string levelLine(const LevelReport& level) {
    // A level that was not parsed gets its number and a note in place of the columns.
    if (!level.parsed) return printed("%5d  %s\n", level.level, "not read");
    // The widths repeat those of the heading in writeTextReport(), so a column has to be changed
    // in both places. The strings behind c_str() are temporaries that live until the call ends,
    // which is long enough because printed() copies the text.
    return printed("%5d %4d %7d %5d %3d %5d %4d %4d %3d %5d %5d %4d %4d  %-16s %5d %5d  %-20s %s\n",
                   level.level, level.rows, level.bubbles, countOf(level, "plain"),
                   countOf(level, "air"), countOf(level, "lightning"), countOf(level, "rock"),
                   countOf(level, "blackhole"), countOf(level, "gem"), countOf(level, "covered"),
                   otherCount(level), level.overlays, level.tiles, goalText(level.goal).c_str(),
                   level.goal.available, level.shots, starsText(level).c_str(),
                   level.valid() ? "ok" : "INVALID");
}

// Joined as strings and not through printed(), so a long explanation is not cut at the line
// buffer's size.
std::string faultLines(const Fault& fault) {
    return std::string("      ") + ruleName(fault.rule) + ": " + fault.what +
           "\n        fix: " + fault.fix + "\n";
}

// Decides for both reports whether the play sections appear at all.
bool anyPlayed(const ContentReport& report) {
    for (const LevelReport& level : report.levels)
        if (level.played) return true;
    return false;
}

// The stars of each run as the game would give them ("-" for a loss).
std::string runStars(const LevelReport& level) {
    // One character per run in the order of the runs: two wins worth 3 and 2 stars followed by a
    // loss read "32-".
    std::string text;
    for (const PlayRun& run : level.play.runs) {
        const int stars = PastimeLayer::starsFor(run.score, level.stars[0], level.stars[1], level.stars[2]);
        text += run.won ? std::to_string(stars) : std::string("-");
    }
    return text;
}

std::string playLine(const LevelReport& level) {
    const PlaySummary& play = level.play;
    // Leaves before any mean, minimum or figure is asked of an empty list of runs.
    if (play.runs.empty()) return printed("%5d  %s\n", level.level, "could not be played");
    int capped = 0;
    // Adds the flags up as 0 or 1; one capped run is enough for the note at the end of the line.
    for (const PlayRun& run : play.runs) capped += run.capped;
    const LevelFigures f = figuresOf(level);
    // Without a win there is no range of stars to show, so the column holds "-".
    const std::string stars = f.wins ? printed("%d-%d", f.fewestStars, f.mostStars) : std::string("-");
    // The widths must add up to those of the heading in playTable(): wins over runs takes 4 + 1 +
    // 3 = 8 characters under "%8s", and the win rate takes 5 plus the percent sign under "%6s".
    // Rates are fractions, hence the factor 100: 0.75 prints as 75%.
    return printed("%5d %4d/%-3d %5.0f%% %8.0f %7d %7d %6.1f %4d %4d %5d %6.1f %4.0f%% %5s %7d %5.1f  %-20s %-10s%s\n",
                   level.level, play.wins(), static_cast<int>(play.runs.size()), play.winRate() * 100.0,
                   play.meanScore(), play.minScore(), play.maxScore(), play.meanShots(), play.minShots(),
                   play.maxShots(), level.shots, f.shotsLeft, f.leftFraction * 100.0, stars.c_str(), f.scoreSpread,
                   f.difficulty, starsText(level).c_str(), runStars(level).c_str(), capped ? "  frame cap reached" : "");
}

// Both reports choose the player for checkCurve() through this function, so they judge the curve
// by the same standard.
Player playerOf(const ContentReport& report) { return report.casualPlayer ? Player::Casual : Player::Skilled; }

std::string playTable(const ContentReport& report) {
    std::string text = printed("played by the built-in player (%s, seeds %ld-%ld):\n",
                               report.casualPlayer ? "casual" : "skilled", report.firstSeed, report.lastSeed);
    text += printed("%5s %8s %6s %8s %7s %7s %6s %4s %4s %5s %6s %5s %5s %7s %5s  %-20s %s\n", "level", "wins",
                    "win", "score", "min", "max", "shots", "min", "max", "of", "left", "left", "stars", "spread",
                    "diff", "stars (1/2/3)", "earned");
    for (const LevelReport& level : report.levels)
        if (level.played) text += playLine(level);
    // The curve is judged over the full list of levels, while the table above it shows just the
    // played ones.
    const std::vector<CurveFault> curve = checkCurve(report.levels, playerOf(report));
    text += printed("difficulty curve: %zu broken rule%s\n", curve.size(), curve.size() == 1 ? "" : "s");
    // A fault with level 0 belongs to no single level, so its line leaves the number out.
    for (const CurveFault& fault : curve)
        text += fault.level > 0 ? printed("  level %d %s: %s\n", fault.level, fault.rule.c_str(), fault.what.c_str())
                                : printed("  %s: %s\n", fault.rule.c_str(), fault.what.c_str());
    return text;
}

// The motifs of the bands: where each first shows, and on how many levels; the repetition
// rule's faults are among the content's faults.
std::string motifLines(const ContentReport& report) {
    std::string text = printed("band motifs (the band opening with each; %d levels in a row alike are a fault):\n", kRepeatRun);
    text += printed("  %-18s %-8s %6s %7s\n", "motif", "band", "first", "levels");
    for (const MotifUse& use : motifTable(report.levels)) {
        // Integer division finds the band of ten: level 27 gives 26 / 10 * 10 = 20 and so 21-30,
        // and level 30 gives 29 / 10 * 10 = 20 and the same band. A motif that no level shows has
        // firstLevel 0, which the same sum would place in 1-10, so it is caught first.
        const std::string band = use.firstLevel ? printed("%d-%d", (use.firstLevel - 1) / 10 * 10 + 1,
                                                          (use.firstLevel - 1) / 10 * 10 + 10)
                                                : std::string("-");
        text += printed("  %-18s %-8s %6d %7d\n", use.motif.c_str(), band.c_str(), use.firstLevel, use.levels);
    }
    return text;
}

using JsonWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Takes whole numbers only. A double passed here would silently become an int (0.75 would be
// written as 0), which is why fractions and flags go through json.Double() and json.Bool()
// directly.
void writeKey(JsonWriter& json, const char* key, int value) {
    json.Key(key);
    json.Int(value);
}

// Also receives plain C strings, since a pointer does not convert to int. The length is passed
// along, so the text is not measured again.
void writeKey(JsonWriter& json, const char* key, const std::string& value) {
    json.Key(key);
    json.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

// Serves a level's faults and the content's own alike. The array is written even when it is empty,
// so readers can rely on the key.
void writeFaults(JsonWriter& json, const std::vector<Fault>& faults) {
    json.Key("faults");
    json.StartArray();
    for (const Fault& fault : faults) {
        json.StartObject();
        writeKey(json, "rule", ruleName(fault.rule));
        writeKey(json, "what", fault.what);
        writeKey(json, "fix", fault.fix);
        json.EndObject();
    }
    json.EndArray();
}

// Must be called while the level's object is open, as it adds the key "play" to it. Rates stay
// fractions here, where the text table shows percentages.
void writePlay(JsonWriter& json, const LevelReport& level) {
    const PlaySummary& play = level.play;
    const LevelFigures f = figuresOf(level);
    json.Key("play");
    json.StartObject();
    writeKey(json, "seeds", static_cast<int>(play.runs.size()));
    writeKey(json, "wins", play.wins());
    json.Key("winRate");
    json.Double(play.winRate());
    json.Key("score");
    json.StartObject();
    json.Key("mean");
    json.Double(play.meanScore());
    writeKey(json, "min", play.minScore());
    writeKey(json, "max", play.maxScore());
    json.EndObject();
    json.Key("shots");
    json.StartObject();
    json.Key("mean");
    json.Double(play.meanShots());
    writeKey(json, "min", play.minShots());
    writeKey(json, "max", play.maxShots());
    json.EndObject();
    json.Key("shotsLeft");
    json.Double(f.shotsLeft);
    json.Key("leftFraction");
    json.Double(f.leftFraction);
    json.Key("stars");
    json.StartObject();
    writeKey(json, "min", f.fewestStars);
    writeKey(json, "max", f.mostStars);
    json.EndObject();
    writeKey(json, "scoreSpread", f.scoreSpread);
    json.Key("difficulty");
    json.Double(f.difficulty);
    json.Key("runs");
    json.StartArray();
    // The single runs follow their totals; the seed tells which attempt each one is.
    for (const PlayRun& run : play.runs) {
        json.StartObject();
        writeKey(json, "seed", static_cast<int>(run.seed));
        json.Key("won");
        json.Bool(run.won);
        json.Key("capped");
        json.Bool(run.capped);
        writeKey(json, "score", run.score);
        writeKey(json, "shots", run.shotsUsed);
        writeKey(json, "goal", run.goalGained);
        writeKey(json, "frames", run.frames);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

void writeLevel(JsonWriter& json, const LevelReport& level) {
    json.StartObject();
    writeKey(json, "level", level.level);
    json.Key("valid");
    json.Bool(level.valid());
    writeKey(json, "rows", level.rows);
    json.Key("bubbles");
    json.StartObject();
    writeKey(json, "total", level.bubbles);
    // Category names become keys beside "total". A category the level lacks has no key, where the
    // text table prints 0, and there is no sum for unusual ones because they appear under their
    // own names.
    for (const auto& [name, count] : level.byCategory) writeKey(json, name.c_str(), count);
    json.EndObject();
    writeKey(json, "overlays", level.overlays);
    writeKey(json, "tiles", level.tiles);
    json.Key("goal");
    json.StartObject();
    writeKey(json, "type", level.goal.type);
    writeKey(json, "key", level.goal.key);
    writeKey(json, "target", level.goal.target);
    writeKey(json, "available", level.goal.available);
    json.EndObject();
    writeKey(json, "shots", level.shots);
    json.Key("stars");
    json.StartArray();
    // In rising star order: the scores for one, two and three stars.
    for (int star : level.stars) json.Int(star);
    json.EndArray();
    writeKey(json, "kinds", level.kinds);
    writeKey(json, "specials", level.specials);
    json.Key("motifs");
    json.StartArray();
    for (const std::string& m : level.motifs) json.String(m.c_str());
    json.EndArray();
    writeFaults(json, level.faults);
    // "play" is missing for a level that was not played, so a reader has to test for it.
    if (level.played) writePlay(json, level);
    json.EndObject();
}

}  // namespace

std::string summaryLine(const ContentReport& report) {
    // The valid count is derived from the other two, so they always add up: 60 checked with 2
    // invalid gives 58 valid.
    int checked = static_cast<int>(report.levels.size());
    return printed("%d levels checked: %d valid, %d invalid; %d faults", checked,
                   checked - report.invalidLevels(), report.invalidLevels(), report.faultCount());
}

std::string writeTextReport(const ContentReport& report) {
    std::string text =
        printed("%d level files, \"levelCount\" %d\n", report.levelFiles, report.levelCount);
    // Faults of the content as a whole come before the table; those of a single level stand right
    // under its line.
    for (const Fault& fault : report.faults) text += faultLines(fault);
    // Each width here pairs with one in levelLine().
    text +=
        printed("%5s %4s %7s %5s %3s %5s %4s %4s %3s %5s %5s %4s %4s  %-16s %5s %5s  %-20s %s\n",
                "level", "rows", "bubbles", "plain", "air", "light", "rock", "hole", "gem", "cover",
                "other", "over", "tile", "goal", "items", "shots", "stars (1/2/3)", "result");
    for (const LevelReport& level : report.levels) {
        text += levelLine(level);
        for (const Fault& fault : level.faults) text += faultLines(fault);
    }
    text += motifLines(report);
    if (anyPlayed(report)) text += playTable(report);
    return text + summaryLine(report) + "\n";
}

// Each Start call needs its End call in the same nesting order, since the writer builds the text
// as it goes and cannot return to a closed object.
std::string writeJsonReport(const ContentReport& report) {
    rapidjson::StringBuffer buffer;
    JsonWriter json(buffer);
    json.SetIndent(' ', 2);
    json.StartObject();
    json.Key("levels");
    json.StartArray();
    for (const LevelReport& level : report.levels) writeLevel(json, level);
    json.EndArray();
    writeFaults(json, report.faults);
    json.Key("motifs");
    json.StartArray();
    // A motif that no level shows is listed too, with firstLevel 0.
    for (const MotifUse& use : motifTable(report.levels)) {
        json.StartObject();
        writeKey(json, "motif", use.motif);
        writeKey(json, "firstLevel", use.firstLevel);
        writeKey(json, "levels", use.levels);
        json.EndObject();
    }
    json.EndArray();
    // Without played levels the keys for player, seeds and curve are left out entirely, not
    // written as empty.
    if (anyPlayed(report)) {
        writeKey(json, "player", std::string(report.casualPlayer ? "casual" : "skilled"));
        writeKey(json, "firstSeed", static_cast<int>(report.firstSeed));
        writeKey(json, "lastSeed", static_cast<int>(report.lastSeed));
        json.Key("curve");
        json.StartArray();
        for (const CurveFault& fault : checkCurve(report.levels, playerOf(report))) {
            json.StartObject();
            writeKey(json, "level", fault.level);
            writeKey(json, "rule", fault.rule);
            writeKey(json, "what", fault.what);
            json.EndObject();
        }
        json.EndArray();
    }
    json.Key("summary");
    json.StartObject();
    writeKey(json, "levelFiles", report.levelFiles);
    writeKey(json, "levelCount", report.levelCount);
    writeKey(json, "checked", static_cast<int>(report.levels.size()));
    writeKey(json, "invalid", report.invalidLevels());
    writeKey(json, "faults", report.faultCount());
    json.Key("valid");
    json.Bool(report.valid());
    json.EndObject();
    json.EndObject();
    // Copies the text out, because the buffer ends with this function.
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace levelcheck
