// The UI configuration ("UI/ui_cfg.json").
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzAssets.h"
#include "data/DataBounds.h"
#include "data/UiConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzQuietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UiConfig* config = UiConfig::getInstance();
    config->loadFromText(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    // These lookups use fixed ids that the input may or may not define, so both the found and the
    // missing case get run.
    config->getScrollViewBg(1);
    config->getScrollMenuPic(2);
    config->getHaveGuid(1);
    config->getGuidPicArray(1);
    UiConfig::findScoreBand(config->scoreParams, 100);
    // A negative score, to try the search below the usual range.
    UiConfig::findScoreBand(config->bigScoreParams, -1);
    // The level count must end up within 0 to kMaxLevels, both ends allowed, even if the text asks
    // for more.
    if (config->levelCount < 0 || config->levelCount > DataBounds::kMaxLevels) __builtin_trap();
    UiConfig::destroyInstance();
    return 0;
}
