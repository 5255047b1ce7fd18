#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "ContentCheck.h"
#include "ReportWriter.h"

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
    ContentReport report = checkContent(options->assets, options->levels);
    std::string text = options->json ? writeJsonReport(report) : writeTextReport(report);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return report.valid() ? 0 : 1;
}
