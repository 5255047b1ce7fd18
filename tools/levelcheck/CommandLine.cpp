/*
 * Turns the checker's argument list into an Options value, or into a reason why it can't be used.
 * parseOptions walks the arguments once from left to right; level numbers, ranges, seeds and job
 * counts all go through parseLevel, so they share one idea of a valid number. The first bad
 * argument ends the walk with `error` set, and a repeated option overwrites its earlier value.
 */
#include "CommandLine.h"

#include <cctype>
#include <climits>

namespace levelcheck {

namespace {

// A whole positive decimal number that fits an int.
std::optional<int> parseLevel(const std::string& text) {
    // Nine digits at most, so the largest value is 999999999 and the sum below can't overflow a
    // 32-bit int. Leading zeros count towards the nine.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        // isdigit is undefined for a negative char, hence the cast for bytes above 127.
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1) return std::nullopt;
    return value;
}

}  // namespace

std::optional<LevelRange> parseLevelRange(const std::string& text) {
    // Without a dash substr(0, npos) is the whole text, so "7" gives 7 to 7. The split is at the
    // first dash: "1-2-3" leaves "2-3" for the second number, which parseLevel refuses, and "-5"
    // leaves an empty first number.
    size_t dash = text.find('-');
    std::optional<int> first = parseLevel(text.substr(0, dash));
    std::optional<int> last = dash == std::string::npos ? first : parseLevel(text.substr(dash + 1));
    if (!first || !last || *last < *first) return std::nullopt;
    return LevelRange{*first, *last};
}

std::optional<Options> parseOptions(const std::vector<std::string>& args,
                                    const std::string& defaultAssets, std::string& error) {
    Options options;
    options.assets = defaultAssets;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool hasValue = i + 1 < args.size();
        if (arg == "--json") {
            options.json = true;
        } else if (arg == "--play") {
            // Sets options.play only; plan.play, the flag checkContent reads, stays as it was.
            options.play = true;
        } else if (arg == "--seeds" && hasValue) {
            // A count (seeds 1 to N) or a range of seeds.
            const std::string& text = args[++i];
            std::optional<LevelRange> range = parseLevelRange(text);
            // A bare count parses as N to N, so its start is moved to 1: "5" means seeds 1 to 5,
            // while "5-5" keeps seed 5 alone.
            if (range && text.find('-') == std::string::npos) range->first = 1;
            // Checking the upper end is enough, since parseLevelRange has already ensured 1 <=
            // first <= last.
            if (!range || range->last > 1000) {
                error = "--seeds takes a count or a range of seeds within 1-1000, not " + text;
                return std::nullopt;
            }
            options.plan.seeds = {range->first, range->last};
        } else if (arg == "--player" && hasValue) {
            if (!AutoPlayer::parseStyle(args[++i], options.plan.style)) {
                error = "--player is skilled or casual, not " + args[i];
                return std::nullopt;
            }
        } else if (arg == "--jobs" && hasValue) {
            std::optional<int> jobs = parseLevel(args[++i]);
            if (!jobs || *jobs > 256) {
                error = "--jobs takes a count from 1 to 256, not " + args[i];
                return std::nullopt;
            }
            options.jobs = *jobs;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--assets" && hasValue) {
            options.assets = args[++i];
        } else if (arg == "--levels" && hasValue) {
            std::optional<LevelRange> range = parseLevelRange(args[++i]);
            if (!range) {
                error = "--levels takes a level or a range such as 1-60, not " + args[i];
                return std::nullopt;
            }
            options.levels = *range;
        } else {
            // An option that takes a value lands here only when it is the last argument. With
            // something after it, its own branch would have matched, so hasValue here means the
            // name is unknown.
            error = hasValue || (arg != "--assets" && arg != "--levels" && arg != "--seeds" && arg != "--jobs" && arg != "--player") ? "unknown argument " + arg
                                                                         : arg + " needs a value";
            return std::nullopt;
        }
    }
    return options;
}

const char* usageText() {
    return "usage: levelcheck [--assets DIR] [--levels N|FIRST-LAST] [--play [--seeds N|FIRST-LAST] [--player skilled|casual] [--jobs N]] [--json]\n"
           "  Checks every level file against the element tables and the level rules.\n"
           "  --assets DIR   the asset folder (default: the source tree's assets)\n"
           "  --levels       the levels to check (default: 1 to levelCount, or to the last level "
           "file)\n"
           "  --play         also play each level with the built-in player and report its wins,\n"
           "                 scores and shots\n"
           "  --seeds N      seeds 1 to N per level when playing (default 3); FIRST-LAST for a range\n"
           "  --player STYLE the built-in player's style: skilled (default) or casual\n"
           "  --jobs N       levels played at once, each in its own process (default: one per\n"
           "                 core; the report is the same for any N)\n"
           "  --json         write the report as JSON instead of a table\n"
           "  Exits 0 when everything is valid, 1 on any fault, 2 on bad arguments.\n";
}

}  // namespace levelcheck
