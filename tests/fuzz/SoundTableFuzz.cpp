// The sound table ("voice/voice.json") through the sound control, with a recording backend.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzAssets.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "state/SoundControl.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzQuietEngine();
    // The switches live in the store; one store for the whole run.
    engine::UserDefault::setStorePath(FuzzAssets::instance().root() + "/store.db");
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::RecordingAudioBackend>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzAssets::instance().write(SoundControl::kTablePath, data, size);
    SoundControl* sound = SoundControl::sharedSoundControl();
    sound->playEffect("btn");
    sound->playEffect("bomb");
    sound->upPlayEffect();
    sound->playBackgroundMusic("bgm", true);
    sound->pauseBackgroundMusic();
    SoundControl::destroyInstance();
    // The recording backend keeps every call; the run would grow without bound.
    static_cast<engine::RecordingAudioBackend*>(engine::AudioEngine::getInstance()->getBackend())->calls.clear();
    return 0;
}
