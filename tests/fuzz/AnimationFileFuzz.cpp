// Animation files (".ExportJson" armatures): parsed, registered, and every movement played
// for a few frames with the frame handler attached.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzAssets.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/ArmatureFileParser.h"
#include "engine/base/AutoreleasePool.h"

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzQuietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto armatures = engine::ArmatureFileParser::parse(text);
    if (!armatures) return 0;
    engine::ArmatureDataManager* manager = engine::ArmatureDataManager::getInstance();
    FuzzAssets::instance().write("fuzz.ExportJson", data, size);
    // The file holds the same bytes the parser has just accepted, so a refusal here means the two
    // paths disagree, and the trap reports it as a crash.
    if (!manager->addArmatureFileInfo("fuzz.ExportJson")) __builtin_trap();
    for (const engine::ArmatureData& data : *armatures) {
        engine::Armature* armature = engine::Armature::create(data.name);
        if (!armature) continue;
        // Holds the armature for the whole run of movements; the release below balances it.
        armature->retain();
        armature->getAnimation()->setFrameEventCallFunc([](engine::Bone*, const std::string&, int, int) {});
        for (const auto& [name, movement] : data.movements) {
            armature->getAnimation()->play(name);
            // Four steps of a quarter make 1.0 of playing time per movement.
            for (int i = 0; i < 4; ++i) armature->update(0.25f);
        }
        armature->release();
    }
    // Every input reuses the same file name, so the manager and the pool are emptied to keep one
    // run from affecting the next.
    manager->removeAll();
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
