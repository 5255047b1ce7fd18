#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// What a sound back end does. The SDL2_mixer one plays for real; the recording one keeps
// a list of the calls so tests can read them.
class AudioBackend {
public:
    enum class MusicState { Stopped, Playing, Paused };

    virtual ~AudioBackend() = default;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual unsigned int playEffect(const std::string& path) = 0;
    virtual void stopAllEffects() = 0;
    // What the music channel is doing, as the back end itself knows it.
    virtual MusicState musicState() const = 0;
    // More asset files are in (the browser fetches some after the first screen): music that
    // could not start for want of its file starts now, paused if it was paused meanwhile, and
    // effects that were missing are loaded.
    virtual void filesArrived() {}
};

// Keeps every call as a line such as "playEffect voice/pop.mp3".
class RecordingAudioBackend : public AudioBackend {
public:
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    void preloadEffect(const std::string& path) override;
    unsigned int playEffect(const std::string& path) override;
    void stopAllEffects() override;
    MusicState musicState() const override { return m_music; }

    std::vector<std::string> calls;

private:
    unsigned int m_nextId = 1;
    MusicState m_music = MusicState::Stopped;
};

// The game's audio front: a music channel and effects, over the chosen back end.
// Paths are asset paths.
class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Takes ownership. With no back end set, a recording one is used.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend();

    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    float getBackgroundMusicVolume() const { return m_musicVolume; }
    void setBackgroundMusicVolume(float volume);
    bool isBackgroundMusicPlaying() const { return m_musicPlaying; }
    AudioBackend::MusicState getMusicState() { return getBackend()->musicState(); }

    void preloadEffect(const std::string& path);
    unsigned int playEffect(const std::string& path);
    void stopAllEffects();
    void filesArrived() { getBackend()->filesArrived(); }

private:
    std::unique_ptr<AudioBackend> m_backend;
    float m_musicVolume = 1.0f;
    bool m_musicPlaying = false;
};

}  // namespace engine
