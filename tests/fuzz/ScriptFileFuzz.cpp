// The `--script` file of touches and keys.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ScriptPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScriptPlayer player;
    const bool ok = player.parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.script");
    // A refused script must leave no steps behind, not even those read before the bad part.
    if (!ok && !player.steps().empty()) __builtin_trap();
    unsigned long previous = 0;
    for (const ScriptPlayer::Step& step : player.steps()) {
        // Steps may share a frame but never go back: frames 3, 3, 7 pass, while 7, 3 traps.
        if (step.frame < previous) __builtin_trap();
        previous = step.frame;
    }
    return 0;
}
