// Level links (`--play-link`, the page's `#level=`) through their one decoder. The first
// byte picks what the rest is: the link's text as typed, or the level file inside a link
// (packed here, so the inflating, the level reader and the checker's rules are reached).
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ContentTables.h"
#include "FuzzAssets.h"
#include "LevelLink.h"
#include "engine/platform/FileUtils.h"

namespace {

levelcheck::ContentTables& tables() {
    static levelcheck::ContentTables t;
    return t;
}

std::string pack(const uint8_t* data, size_t size) {
    uLongf length = compressBound(static_cast<uLong>(size));
    std::vector<unsigned char> bytes(1 + length);
    bytes[0] = levelcheck::LevelLink::kVersion;
    if (compress2(bytes.data() + 1, &length, data, static_cast<uLong>(size), 6) != Z_OK) return "";
    bytes.resize(1 + length);
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (unsigned char b : bytes) {
        acc = (acc << 8) | b;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += alphabet[(acc >> bits) & 63];
        }
    }
    if (bits > 0) out += alphabet[(acc << (6 - bits)) & 63];
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzQuietEngine();
    engine::FileUtils::getInstance()->setAssetRoot(BJ_FUZZ_ASSETS);
    tables() = levelcheck::ContentTables::load();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string link = data[0] & 1 ? pack(data + 1, size - 1)
                                          : std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    const levelcheck::LinkedLevel level = levelcheck::LevelLink::decode(link, tables(), 100000);
    // A refusal always says why; a level let through is one the rules passed.
    if (level.ok == !level.error.empty()) __builtin_trap();
    if (level.ok && (level.level.bubbles.empty() || level.text.size() > levelcheck::LevelLink::kMaxLevelBytes))
        __builtin_trap();
    return 0;
}
