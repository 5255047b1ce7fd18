// A `--replay` file: its header (seed, screen, step, start, the store lines), its steps and
// hashes, the half line a killed recording ends with.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ReplayPlayer.h"
#include "ScriptPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReplayPlayer replay;
    if (!replay.loadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.replay")) return 0;
    const ScriptPlayer& script = replay.script();
    const ScriptPlayer::Header& header = script.header();
    if (!header.present || header.store.size() > 100000) __builtin_trap();
    if (!(header.dt >= ScriptPlayer::kMinDt && header.dt <= ScriptPlayer::kMaxDt)) __builtin_trap();
    if (replay.length() > ScriptPlayer::kMaxFrame) __builtin_trap();
    // Store lines read back as they would be written.
    for (const auto& [key, value] : header.store) {
        std::string again;
        if (key.empty() || !ScriptPlayer::decode(ScriptPlayer::encode(key), again) || again != key) __builtin_trap();
        if (!ScriptPlayer::decode(ScriptPlayer::encode(value), again) || again != value) __builtin_trap();
    }
    for (const ScriptPlayer::Step& step : script.steps()) {
        if (step.frame > ScriptPlayer::kMaxFrame) __builtin_trap();
        if (step.kind == ScriptPlayer::Kind::Dt && !(step.x >= ScriptPlayer::kMinDt && step.x <= ScriptPlayer::kMaxDt))
            __builtin_trap();
    }
    return 0;
}
