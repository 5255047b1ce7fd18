/*
 * Parses the arguments, has the content checked and prints the report to stdout, with errors going
 * to stderr. The exit status carries the result: 0 for valid content or help, 1 for an invalid
 * report, 2 for bad arguments and 3 for a failed play-through.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "CommandLine.h"
#include "ContentCheck.h"
#include "ReportWriter.h"
#include "engine/platform/UserDefault.h"

#ifndef BJ_DEFAULT_ASSETS
#define BJ_DEFAULT_ASSETS "assets"
#endif

int main(int argc, char** argv) {
    using namespace levelcheck;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<Options> options = parseOptions(args, BJ_DEFAULT_ASSETS, error);
    if (!options) {
        std::fprintf(stderr, "levelcheck: %s\n%s", error.c_str(), usageText());
        return 2;
    }
    if (options->help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (options->play) {
        // The play-through runs the real game: no sound device, and a player record that
        // lives only as long as the run.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Has to happen before checkContent(), which starts the play-through.
        engine::UserDefault::setStorePath(":memory:");
    }
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency() may return 0 when the number is unknown; one job is used then.
    const int jobs = options->jobs > 0 ? options->jobs : static_cast<int>(cores > 0 ? cores : 1);
    PlayPlan plan = options->plan;
    plan.play = options->play;
    ContentReport report = checkContent(options->assets, options->levels, plan, jobs);
    if (!report.playFailure.empty()) {
        std::fprintf(stderr, "levelcheck: %s\n", report.playFailure.c_str());
        return 3;
    }
    std::string text = options->json ? writeJsonReport(report) : writeTextReport(report);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return report.valid() ? 0 : 1;
}
