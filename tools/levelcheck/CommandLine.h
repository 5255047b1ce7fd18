#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ContentCheck.h"

namespace levelcheck {

struct Options {
    std::string assets;
    LevelRange levels;
    bool json = false;
    bool help = false;
    bool play = false;  // also play each level with the built-in player
    PlayPlan plan;      // the seeds and the player when playing
    int jobs = 0;       // processes playing at once; 0: one per core
};

// "7" or "1-60"; nothing for anything else (zero, reversed, stray text).
std::optional<LevelRange> parseLevelRange(const std::string& text);

// Nothing, with the reason in `error`, when the arguments make no sense.
std::optional<Options> parseOptions(const std::vector<std::string>& args,
                                    const std::string& defaultAssets, std::string& error);

const char* usageText();

}  // namespace levelcheck
