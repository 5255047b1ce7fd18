#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

// Sound through SDL2_mixer: MP3, OGG and WAV from asset bytes. When the audio device cannot
// be opened (one log line) every call does nothing, like a silent back end.
class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;

    bool isOpen() const { return m_open; }

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    void preloadEffect(const std::string& path) override;
    // 0 when the effect cannot be played.
    unsigned int playEffect(const std::string& path) override;
    void stopAllEffects() override;
    MusicState musicState() const override;
    void filesArrived() override;

    size_t getLoadedEffectCount() const { return m_effects.size(); }

private:
    void* loadEffect(const std::string& path);
    // Null when the file is missing (said once, on the first try) or cannot be decoded.
    void* decodeEffect(const std::string& path, bool firstTry);
    void freeMusic();

    bool m_open = false;
    std::map<std::string, void*> m_effects;  // Mix_Chunk*
    void* m_music = nullptr;                  // Mix_Music*
    std::vector<unsigned char> m_musicBytes;  // the music streams from these
    unsigned int m_nextEffectId = 1;
    // Music asked for before its file was there: played when the file arrives.
    std::string m_waitingMusic;
    bool m_waitingLoop = false;
    bool m_waitingPaused = false;
};

}  // namespace engine
