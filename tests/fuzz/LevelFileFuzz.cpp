// Level files ("Level/Level_%d.json") through the level store.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzAssets.h"
#include "data/GuankaData.h"
#include "data/NumberPattern.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzQuietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A local store for each input, so no level data carries over to the next one.
    GuankaData level;
    level.loadFromText(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    // Keys from the file serve as patterns here; only the formatting matters, not its result.
    for (const LEVELDATA& bubble : level.bubbles) NumberPattern::format(bubble.key, {bubble.C, bubble.I});
    for (const ObjChance& chance : level.objChances) NumberPattern::format(chance.Key, {chance.P});
    // Zero balls is allowed, a negative number is not, whatever the text says.
    if (level.ballNumber < 0) __builtin_trap();
    return 0;
}
