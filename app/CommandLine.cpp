/*
 * Turns argv into a CommandLine and refuses malformed or contradictory input. parse() first reads
 * the options one by one, checking each value's form and range, then checks combinations, so the
 * order of the options does not matter to those later checks. Some defaults are filled in between
 * the combination checks, which makes the order of that code matter. The first problem found ends
 * parsing with a message in `error`, so a caller has to look at `error` before using the rest.
 */
#include "CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// In 64 bits on every target: the browser's 32-bit long would clamp an out-of-range number
// to its limit (and so run it) where the desktop refuses it.
bool parseInt(const char* text, long long min, long long max, long long& out) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an ERANGE left by an
    // earlier call would make a good number look out of range.
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    // Text without digits leaves end at text, and a tail leaves it short of the terminator, so ""
    // and "12x" are both refused. The limits are inclusive. out is written only on success.
    if (end == text || *end != '\0' || errno == ERANGE || v < min || v > max) return false;
    out = v;
    return true;
}

// Splits at the first 'x' and lets parseInt judge both halves: "720x1280" passes, while "720x" and
// "720x1280x2" fail on the second half. w and h are set only once both have passed, so a refused
// size leaves them unchanged.
bool parseScreen(const char* text, int& w, int& h) {
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    long long pw = 0, ph = 0;
    // parseInt needs a terminated string, so the left half is copied; the right half already runs
    // to the end of text.
    std::string left(text, x);
    if (!parseInt(left.c_str(), 16, 16384, pw) || !parseInt(x + 1, 16, 16384, ph)) return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

}  // namespace

CommandLine CommandLine::parse(int argc, char** argv) {
    CommandLine c;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Hands out the next argument and moves i past it, so the loop does not read it as an
        // option. It takes the argument whatever it looks like: with "--save --headless" the store
        // file is "--headless". At the end of argv it returns nullptr, which is why the callers
        // test the pointer before using it.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        long long n = 0;
        if (!std::strcmp(arg, "--headless")) {
            c.headless = true;
        } else if (!std::strcmp(arg, "--autoplay")) {
            c.autoplay = true;
        } else if (!std::strcmp(arg, "--campaign")) {
            c.campaign = true;
        } else if (!std::strcmp(arg, "--campaign-to")) {
            const char* v = value();
            // The comma expression stores the message and then returns c; the refusals below use
            // the same form. 0 is not accepted because campaignTo keeps it for the last level.
            if (!v || !parseInt(v, 1, 100000, n)) return c.error = "--campaign-to needs a level number", c;
            c.campaign = true;
            c.campaignTo = static_cast<int>(n);
        } else if (!std::strcmp(arg, "--fake-platform")) {
            c.fakePlatform = true;
        } else if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
            // Parsing goes on after this, so a later bad option can still set error while help is
            // true.
            c.help = true;
        } else if (!std::strcmp(arg, "--frames")) {
            const char* v = value();
            if (!v || !parseInt(v, 0, 100000000, n)) return c.error = "--frames needs a count", c;
            c.frames = static_cast<int>(n);
        } else if (!std::strcmp(arg, "--dt")) {
            const char* v = value();
            char* end = nullptr;
            double d = v ? std::strtod(v, &end) : 0.0;
            // The range test is a negated "inside" test so that NaN, which strtod can return and
            // which fails both comparisons, is refused. An empty value gives 0 and falls below the
            // lower limit. v is tested first because end is still null without a value.
            if (!v || *end != '\0' || !(d >= 0.0001 && d <= 1.0)) return c.error = "--dt needs seconds in [0.0001, 1]", c;
            c.dt = d;
        } else if (!std::strcmp(arg, "--player")) {
            const char* v = value();
            if (!v || (std::strcmp(v, "skilled") && std::strcmp(v, "casual")))
                return c.error = "--player is skilled or casual", c;
            c.casualPlayer = !std::strcmp(v, "casual");
        } else if (!std::strcmp(arg, "--seed")) {
            const char* v = value();
            // The upper limit, 2147483647, fits a 32-bit long, so the cast to long in
            // configureEngine() keeps the seed's value on every target.
            if (!v || !parseInt(v, 0, 0x7fffffffLL, n)) return c.error = "--seed needs a number", c;
            c.seed = static_cast<unsigned long>(n);
        } else if (!std::strcmp(arg, "--level")) {
            const char* v = value();
            // Levels count from 1, which leaves 0 to mean that no level was asked for; the checks
            // after the loop rely on that.
            if (!v || !parseInt(v, 1, 100000, n)) return c.error = "--level needs a level number", c;
            c.level = static_cast<int>(n);
        } else if (!std::strcmp(arg, "--edit")) {
            const char* v = value();
            if (!v || !parseInt(v, 1, 100000, n)) return c.error = "--edit needs a level number", c;
            c.edit = static_cast<int>(n);
        } else if (!std::strcmp(arg, "--out")) {
            const char* v = value();
            if (!v) return c.error = "--out needs a folder", c;
            c.editOut = v;
        } else if (!std::strcmp(arg, "--check-edit")) {
            const char* v = value();
            if (!v) return c.error = "--check-edit needs a level file", c;
            c.checkEdit = v;
        } else if (!std::strcmp(arg, "--link-of")) {
            const char* v = value();
            if (!v) return c.error = "--link-of needs a level file", c;
            c.linkOf = v;
        } else if (!std::strcmp(arg, "--play-link")) {
            const char* v = value();
            // An empty text is the link's own fault: the game shows it, as for any bad link.
            if (!v) return c.error = "--play-link needs a link's text", c;
            c.playLink = v;
            c.playLinkGiven = true;
        } else if (!std::strcmp(arg, "--assets")) {
            const char* v = value();
            if (!v) return c.error = "--assets needs a folder", c;
            c.assets = v;
        } else if (!std::strcmp(arg, "--save")) {
            const char* v = value();
            if (!v) return c.error = "--save needs a file", c;
            c.save = v;
        } else if (!std::strcmp(arg, "--screenshot")) {
            const char* v = value();
            if (!v) return c.error = "--screenshot needs a file", c;
            c.screenshot = v;
        } else if (!std::strcmp(arg, "--dump")) {
            const char* v = value();
            if (!v) return c.error = "--dump needs a file", c;
            c.dump = v;
        } else if (!std::strcmp(arg, "--frame-stats")) {
            const char* v = value();
            if (!v) return c.error = "--frame-stats needs a file", c;
            c.frameStats = v;
        } else if (!std::strcmp(arg, "--script")) {
            const char* v = value();
            if (!v) return c.error = "--script needs a file", c;
            c.script = v;
        } else if (!std::strcmp(arg, "--record")) {
            const char* v = value();
            if (!v) return c.error = "--record needs a file", c;
            c.record = v;
        } else if (!std::strcmp(arg, "--no-record")) {
            c.noRecord = true;
        } else if (!std::strcmp(arg, "--replay")) {
            const char* v = value();
            if (!v) return c.error = "--replay needs a file", c;
            c.replay = v;
        } else if (!std::strcmp(arg, "--until")) {
            const char* v = value();
            if (!v || !parseInt(v, 0, 100000000, n)) return c.error = "--until needs a frame number", c;
            c.until = static_cast<int>(n);
        } else if (!std::strcmp(arg, "--rerecord")) {
            c.rerecord = true;
        } else if (!std::strcmp(arg, "--fake-reward")) {
            const char* v = value();
            if (!v || !parseInt(v, 1, 1000000, n)) return c.error = "--fake-reward needs a coin amount", c;
            c.fakeReward = static_cast<int>(n);
            // configureEngine() passes the amount on only when fakePlatform is set, so naming an
            // amount has to switch it on.
            c.fakePlatform = true;
        } else if (!std::strcmp(arg, "--screen")) {
            const char* v = value();
            if (!v || !parseScreen(v, c.screenWidth, c.screenHeight))
                return c.error = "--screen needs WIDTHxHEIGHT, e.g. 720x1280", c;
            c.screenGiven = true;
        } else if (!std::strcmp(arg, "--fullscreen")) {
            c.fullscreen = true;
        } else {
            // A bare word that no option took as its value ends up here as well.
            c.error = std::string("unknown option ") + arg + " (see --help)";
            return c;
        }
    }
    if (c.campaign && (c.autoplay || c.level > 0 || !c.script.empty()))
        return c.error = "--campaign plays from the loading screen: no --level, --autoplay or --script with it", c;
    // frames starts at -1, so even --frames 0 counts as given and clashes with --replay. save
    // still holds what was typed, because the editor's ":memory:" default goes in further down.
    if (!c.replay.empty() && (c.autoplay || c.campaign || c.level > 0 || !c.script.empty() || !c.record.empty() ||
                              c.frames >= 0 || !c.save.empty()))
        return c.error = "--replay plays what it recorded: no --level, --autoplay, --campaign, --script, --record, --frames or --save with it", c;
    if (c.replay.empty() && (c.until >= 0 || c.rerecord)) return c.error = "--until and --rerecord go with --replay", c;
    if (c.rerecord && c.until >= 0) return c.error = "--rerecord writes the whole replay: no --until with it", c;
    if (c.edit > 0 && (c.autoplay || c.campaign || c.level > 0 || !c.replay.empty() || !c.record.empty()))
        return c.error = "--edit opens the editor: no --level, --autoplay, --campaign, --replay or --record with it", c;
    // --autoplay may go with a link. The default of level 1 below is then skipped, since
    // startProgram() looks at level before the link and would start the numbered level instead.
    if (c.playLinkGiven && (c.level > 0 || c.edit > 0 || c.campaign || !c.replay.empty() || !c.record.empty()))
        return c.error = "--play-link plays the linked level: no --level, --edit, --campaign, --replay or --record with it", c;
    // A replay's header cannot carry the link, so a guest's window run keeps no recording.
    if (c.playLinkGiven) c.noRecord = true;
    // A replay starts a level or the front end; an editing session is neither.
    if (c.edit > 0) c.noRecord = true;
    if ((!c.editOut.empty() || !c.checkEdit.empty()) && c.edit == 0)
        return c.error = "--out and --check-edit go with --edit", c;
    // Playing a level from the editor keeps no progress unless a store is named.
    if (c.edit > 0 && c.save.empty()) c.save = ":memory:";
    // The built-in player plays a level, so it needs one.
    if (c.autoplay && c.level == 0 && !c.playLinkGiven) c.level = 1;
    // A plain --autoplay has been given level 1 by now, so it is refused here just like an
    // explicit --level.
    if (!c.linkOf.empty() && (c.playLinkGiven || c.level > 0 || c.edit > 0 || c.campaign || !c.replay.empty()))
        return c.error = "--link-of prints a link and ends: no other level or game with it", c;
    return c;
}

// Adjacent literals join into one string with static lifetime, so a caller has nothing to free.
// The defaults quoted in the text, such as 720x1280 and 50 coins, are typed by hand and have to be
// changed along with the struct's initial values.
const char* CommandLine::usage() {
    return "usage: bubblejars [options]\n"
           "  --headless           run without a window\n"
           "  --frames N           run N frames, then exit\n"
           "  --dt SECONDS         fixed frame step (default 1/60)\n"
           "  --seed N             seed of the random generator (default 1)\n"
           "  --assets DIR         asset folder\n"
           "  --save FILE          key-value store file (progress)\n"
           "  --screen WxH         visible size in pixels (default 720x1280)\n"
           "  --fullscreen         the window fills the screen (F11 or Alt+Enter toggles it)\n"
           "  --screenshot FILE    write a PNG of the last frame\n"
           "  --dump FILE          write the game state as JSON after the last frame\n"
"  --frame-stats FILE   write where each frame's time went as CSV (docs/performance.md)\n"
           "  --level N            play level N directly (default 1)\n"
           "  --edit N             open level N (or a new one) in the level editor (docs/editor.md)\n"
           "  --out DIR            ... saving Level/Level_N.json into DIR (default: the asset folder)\n"
           "  --link-of FILE       print the link text of a level file (docs/editor.md, Level links)\n"
           "  --play-link TEXT     play a level link as a guest (a scratch store; the player's takes only payments)\n"
           "  --script FILE        feed touches and keys at given frames (FRAME down X Y, ...)\n"
           "  --fake-platform      rewarded videos are always ready and pay out\n"
           "  --fake-reward N      ... paying N coins (default 50)\n"
           "  --autoplay           the built-in player plays the level to its result\n"
           "  --campaign           the built-in player plays the campaign from the loading screen\n"
           "  --campaign-to N      ... and stops once level N is won\n"
           "  --player STYLE       the built-in player's style: skilled (default) or casual\n"
           "  --record FILE        write the run as a replay\n"
           "  --no-record          no flight recording of a window run\n"
           "  --replay FILE        play a replay, checking its state hashes\n"
           "  --until F            ... stopping after frame F\n"
           "  --rerecord           ... and write it again with this build's hashes\n";
}
