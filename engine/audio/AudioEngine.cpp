/*
 * Passes the game's sound requests on to one replaceable back end, and supplies a silent back end
 * that writes each request down as text. The front keeps its own volume and playing flag beside
 * whatever the back end knows. The recording back end also imitates the music channel's state, so
 * that state can be queried without a sound device.
 */
#include "engine/audio/AudioEngine.h"

#include <cstdio>

namespace engine {

void RecordingAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    calls.push_back("playBackgroundMusic " + path + (loop ? " loop" : ""));
    m_music = MusicState::Playing;
}
void RecordingAudioBackend::stopBackgroundMusic() {
    calls.push_back("stopBackgroundMusic");
    m_music = MusicState::Stopped;
}
void RecordingAudioBackend::pauseBackgroundMusic() {
    calls.push_back("pauseBackgroundMusic");
    // Pausing counts for playing music alone. After a stop the state stays Stopped, so a later
    // resume does not bring the music back.
    if (m_music == MusicState::Playing) m_music = MusicState::Paused;
}
void RecordingAudioBackend::resumeBackgroundMusic() {
    calls.push_back("resumeBackgroundMusic");
    if (m_music == MusicState::Paused) m_music = MusicState::Playing;
}
void RecordingAudioBackend::setBackgroundMusicVolume(float volume) {
    char text[64];
    // Two decimals give a fixed text: 0.5 is recorded as "setBackgroundMusicVolume 0.50".
    std::snprintf(text, sizeof text, "setBackgroundMusicVolume %.2f", volume);
    calls.emplace_back(text);
}
void RecordingAudioBackend::preloadEffect(const std::string& path) {
    calls.push_back("preloadEffect " + path);
}
unsigned int RecordingAudioBackend::playEffect(const std::string& path) {
    calls.push_back("playEffect " + path);
    return m_nextId++;
}
void RecordingAudioBackend::stopAllEffects() { calls.push_back("stopAllEffects"); }

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine engine;
    return &engine;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) { m_backend = std::move(backend); }

AudioBackend* AudioEngine::getBackend() {
    // Made on first use, so the other methods can use the result without a null check. Setting a
    // null back end leads here again on the next call.
    if (!m_backend) m_backend = std::make_unique<RecordingAudioBackend>();
    return m_backend.get();
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    getBackend()->playBackgroundMusic(path, loop);
    // Notes the request, not its outcome, and a pause leaves it true; getMusicState() asks the
    // back end instead.
    m_musicPlaying = true;
}
void AudioEngine::stopBackgroundMusic() {
    getBackend()->stopBackgroundMusic();
    m_musicPlaying = false;
}
void AudioEngine::pauseBackgroundMusic() { getBackend()->pauseBackgroundMusic(); }
void AudioEngine::resumeBackgroundMusic() { getBackend()->resumeBackgroundMusic(); }
void AudioEngine::setBackgroundMusicVolume(float volume) {
    m_musicVolume = volume;
    getBackend()->setBackgroundMusicVolume(volume);
}
void AudioEngine::preloadEffect(const std::string& path) { getBackend()->preloadEffect(path); }
unsigned int AudioEngine::playEffect(const std::string& path) { return getBackend()->playEffect(path); }
void AudioEngine::stopAllEffects() { getBackend()->stopAllEffects(); }

}  // namespace engine
