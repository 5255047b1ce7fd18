/*
 * Drives the audio engine with a backend that writes down its calls, and the SDL backend with
 * small silent WAV files on a device that makes no sound. Since nothing can be heard, results are
 * judged by effect handles (0 when nothing plays), the number of loaded effects and the music
 * state. The tests that play files build their own folder in the temporary directory, point the
 * shared asset root at it and put the old root back at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/platform/FileUtils.h"

using namespace engine;

TEST(AudioEngineTest, BackendSeesTheCallsInOrder) {
    AudioEngine* audio = AudioEngine::getInstance();
    auto recording = std::make_unique<RecordingAudioBackend>();
    // Ownership moves to the engine on the next line, so the plain pointer has to be taken first.
    // It is good only until the backend is replaced at the end of the test.
    RecordingAudioBackend* calls = recording.get();
    audio->setBackend(std::move(recording));

    audio->preloadEffect("voice/pop.mp3");
    audio->playBackgroundMusic("voice/bgm.mp3", true);
    audio->setBackgroundMusicVolume(0.5f);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    // Each play gets a new handle, even for the same file.
    EXPECT_EQ(audio->playEffect("voice/pop.mp3"), 1u);
    EXPECT_EQ(audio->playEffect("voice/pop.mp3"), 2u);
    audio->stopAllEffects();
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // The volume stays readable after the music has stopped.
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.5f);

    // The loop flag and the volume, with two decimals, are part of the recorded text. The queries
    // made above leave no entry.
    const std::vector<std::string> expected = {
        "preloadEffect voice/pop.mp3", "playBackgroundMusic voice/bgm.mp3 loop", "setBackgroundMusicVolume 0.50",
        "pauseBackgroundMusic",        "resumeBackgroundMusic",                  "playEffect voice/pop.mp3",
        "playEffect voice/pop.mp3",    "stopAllEffects",                         "stopBackgroundMusic"};
    EXPECT_EQ(calls->calls, expected);
    // Has to follow the comparison, which still reads the recording backend.
    audio->setBackend(nullptr);
}

namespace {
// A short 16-bit mono WAV of silence.
void writeWav(const std::string& path) {
    // 2205 samples at 22050 a second last 0.1 s; at two bytes each they make 4410 data bytes.
    const uint32_t rate = 22050, samples = 2205;
    const uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Writes the integer in the machine's own byte order, which fits WAV's little-endian fields on
    // a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes minus 8, plus the data, 36 +
    // 4410 = 4446.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // The 16-byte format block: PCM, one channel, the sample rate, 22050 * 2 = 44100 bytes a
    // second, 2 bytes per sample frame and 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    std::vector<char> silence(dataBytes, 0);
    out.write(silence.data(), dataBytes);
}
}  // namespace

// Runs with SDL_AUDIODRIVER=dummy: the device opens and plays into nothing.
TEST(SdlAudioBackendTest, OpensWithTheDummyDriverAndPlaysAWav) {
    const std::string savedRoot = FileUtils::getInstance()->getAssetRoot();
    const std::string root = ::testing::TempDir() + "bj_audio_assets";
    std::system(("mkdir -p " + root + "/voice").c_str());
    writeWav(root + "/voice/tick.wav");
    FileUtils::getInstance()->setAssetRoot(root);
    {
        // The inner scope destroys the backend before the asset root is put back.
        SdlAudioBackend backend;
        ASSERT_TRUE(backend.isOpen());
        backend.preloadEffect("voice/tick.wav");
        EXPECT_EQ(backend.getLoadedEffectCount(), 1u);
        EXPECT_NE(backend.playEffect("voice/tick.wav"), 0u);
        // Still one: playing uses the preloaded effect instead of loading it a second time.
        EXPECT_EQ(backend.getLoadedEffectCount(), 1u);
        EXPECT_EQ(backend.playEffect("voice/missing.wav"), 0u);
        backend.playBackgroundMusic("voice/tick.wav", true);
        backend.setBackgroundMusicVolume(2.0f);
        backend.pauseBackgroundMusic();
        backend.resumeBackgroundMusic();
        backend.stopAllEffects();
        backend.stopBackgroundMusic();
        backend.playBackgroundMusic("voice/missing.mp3", false);
    }
    FileUtils::getInstance()->setAssetRoot(savedRoot);
}

// The browser fetches the music after the first screen: a track asked for before its file
// is there starts once when the file arrives, in the state the game left it in meanwhile.
TEST(SdlAudioBackendTest, MusicAskedForBeforeItsFileStartsWhenItArrives) {
    const std::string savedRoot = FileUtils::getInstance()->getAssetRoot();
    const std::string root = ::testing::TempDir() + "bj_audio_late";
    std::system(("rm -rf " + root + " && mkdir -p " + root + "/voice").c_str());
    FileUtils::getInstance()->setAssetRoot(root);
    using State = AudioBackend::MusicState;
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer.
    struct Case {
        const char* name;
        void (*meanwhile)(SdlAudioBackend&);
        State after;
    };
    const Case cases[] = {
        {"left alone", [](SdlAudioBackend&) {}, State::Playing},
        {"paused", [](SdlAudioBackend& b) { b.pauseBackgroundMusic(); }, State::Paused},
        {"paused and resumed", [](SdlAudioBackend& b) { b.pauseBackgroundMusic(); b.resumeBackgroundMusic(); }, State::Playing},
        {"stopped", [](SdlAudioBackend& b) { b.stopBackgroundMusic(); }, State::Stopped},
        {"another track that is there", [](SdlAudioBackend& b) { b.playBackgroundMusic("voice/there.wav", true); }, State::Playing},
    };
    writeWav(root + "/voice/there.wav");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case has written this file; left in place, the track would start at once
        // and the case would test nothing.
        std::remove((root + "/voice/late.wav").c_str());
        SdlAudioBackend backend;
        ASSERT_TRUE(backend.isOpen());
        backend.playBackgroundMusic("voice/late.wav", true);
        EXPECT_EQ(backend.musicState(), State::Stopped);
        backend.filesArrived();  // still not there: nothing yet
        EXPECT_EQ(backend.musicState(), State::Stopped);
        // The request is still pending here, so pause, resume, stop or another track must act on
        // music that has not begun.
        c.meanwhile(backend);
        writeWav(root + "/voice/late.wav");
        backend.filesArrived();
        EXPECT_EQ(backend.musicState(), c.after);
        // A second arrival changes nothing: the track is not started twice.
        backend.filesArrived();
        EXPECT_EQ(backend.musicState(), c.after);
    }
    // An effect that was missing (a preload at the start) plays once its file has arrived.
    std::remove((root + "/voice/pop.wav").c_str());
    SdlAudioBackend backend;
    EXPECT_EQ(backend.playEffect("voice/pop.wav"), 0u);
    writeWav(root + "/voice/pop.wav");
    EXPECT_EQ(backend.playEffect("voice/pop.wav"), 0u);  // not looked for again on every play
    // News of arrived files makes the backend look again for an effect it had given up on.
    backend.filesArrived();
    EXPECT_NE(backend.playEffect("voice/pop.wav"), 0u);
    FileUtils::getInstance()->setAssetRoot(savedRoot);
}

TEST(SdlAudioBackendTest, WithoutADeviceItIsSilent) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer from getenv; afterwards `saved` serves only
    // to tell whether the variable was set.
    const std::string savedDriver = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        SdlAudioBackend backend;
        EXPECT_FALSE(backend.isOpen());
        backend.preloadEffect("voice/tick.wav");
        EXPECT_EQ(backend.playEffect("voice/tick.wav"), 0u);
        backend.playBackgroundMusic("voice/tick.wav", true);
        backend.stopAllEffects();
        EXPECT_EQ(backend.getLoadedEffectCount(), 0u);
    }
    // A variable that was not set before is removed, since an empty value is not the same as none.
    if (saved) setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
}
