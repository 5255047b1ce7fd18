/*
 * Plays music and effects through SDL_mixer from bytes that FileUtils reads. Effects are decoded
 * once and kept by path, while the single music track streams from a byte buffer held as long as
 * the track. A missing file is remembered, as a null effect or a waiting track, and filesArrived()
 * tries it again. Work on the mixer depends on m_open, which is set once the constructor has
 * opened the device.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
Mix_Chunk* chunk(void* p) { return static_cast<Mix_Chunk*>(p); }
Mix_Music* music(void* p) { return static_cast<Mix_Music*>(p); }
}  // namespace

SdlAudioBackend::SdlAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine("AUDIO", "no audio device (%s); sound is off", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logLine("AUDIO", "audio cannot be opened (%s); sound is off", Mix_GetError());
        // Undoes the steps taken so far. m_open stays false, so the destructor returns early and
        // does not undo them twice.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // At most 16 effects sound at once; with all channels busy, playEffect() returns 0.
    Mix_AllocateChannels(16);
    m_open = true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!m_open) return;
    // Channels are halted before the chunks are freed, since a sounding channel reads from its
    // chunk.
    Mix_HaltChannel(-1);
    freeMusic();
    for (auto& [path, effect] : m_effects) {
        if (effect) Mix_FreeChunk(chunk(effect));
    }
    m_effects.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The order matters: the music reads from m_musicBytes while it exists, so the bytes are cleared
// last.
void SdlAudioBackend::freeMusic() {
    if (!m_music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music(m_music));
    m_music = nullptr;
    m_musicBytes.clear();
}

void SdlAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    if (!m_open) return;
    freeMusic();
    // Compared before the wait is cleared. It is true when filesArrived() retries a track that is
    // still missing, which keeps the "not found" line from being repeated.
    const bool waitedFor = m_waitingMusic == path;
    m_waitingMusic.clear();
    m_waitingPaused = false;
    m_musicBytes = FileUtils::getInstance()->getFileData(path);
    if (m_musicBytes.empty()) {
        if (!waitedFor) logLine("AUDIO", "[%s] not found: it plays if the file arrives", path.c_str());
        m_waitingMusic = path;
        m_waitingLoop = loop;
        return;
    }
    // SDL reads the buffer in place without copying it, so m_musicBytes must stay unchanged until
    // freeMusic(). The 1 passed below makes SDL_mixer close the reader itself.
    SDL_RWops* rw = SDL_RWFromConstMem(m_musicBytes.data(), static_cast<int>(m_musicBytes.size()));
    m_music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!m_music) {
        logLine("AUDIO", "[%s] cannot be played: %s", path.c_str(), Mix_GetError());
        m_musicBytes.clear();
        return;
    }
    Mix_PlayMusic(music(m_music), loop ? -1 : 1);
}

void SdlAudioBackend::stopBackgroundMusic() {
    // Forgotten even when nothing is playing yet, or filesArrived() would start a track that was
    // already stopped.
    m_waitingMusic.clear();
    if (m_open) freeMusic();
}

void SdlAudioBackend::pauseBackgroundMusic() {
    m_waitingPaused = true;
    if (m_open) Mix_PauseMusic();
}

void SdlAudioBackend::resumeBackgroundMusic() {
    m_waitingPaused = false;
    if (m_open) Mix_ResumeMusic();
}

void SdlAudioBackend::filesArrived() {
    if (!m_open) return;
    // Effects that were missing are loaded now, as they would have been at the start.
    for (auto& [path, effect] : m_effects) {
        if (!effect) effect = decodeEffect(path, false);
    }
    if (m_waitingMusic.empty()) return;
    // Saved because playBackgroundMusic() resets the flag. If the file is still missing, the pause
    // below sets it again for the renewed wait.
    const bool paused = m_waitingPaused;
    const std::string path = m_waitingMusic;  // playing clears the wait
    playBackgroundMusic(path, m_waitingLoop);
    if (paused) pauseBackgroundMusic();
}

AudioBackend::MusicState SdlAudioBackend::musicState() const {
    // SDL_mixer counts paused music as playing.
    if (!m_open || !m_music || !Mix_PlayingMusic()) return MusicState::Stopped;
    return Mix_PausedMusic() ? MusicState::Paused : MusicState::Playing;
}

void SdlAudioBackend::setBackgroundMusicVolume(float volume) {
    if (!m_open) return;
    // Adding 0.5 rounds to the nearest step: with a maximum of 128, a volume of 0.7 gives 89.6 and
    // is set as 90, not 89.
    Mix_VolumeMusic(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

void* SdlAudioBackend::loadEffect(const std::string& path) {
    auto it = m_effects.find(path);
    // A stored null counts as found too, so playing a missing effect again does not read the file
    // again.
    if (it != m_effects.end()) return it->second;
    return m_effects[path] = decodeEffect(path, true);
}

void* SdlAudioBackend::decodeEffect(const std::string& path, bool firstTry) {
    const std::vector<unsigned char> bytes = FileUtils::getInstance()->getFileData(path);
    if (bytes.empty() && firstTry) {
        // A failed path is remembered too, so a missing sound logs once and is not retried
        // until more files arrive.
        logLine("AUDIO", "[%s] not found: it loads if the file arrives", path.c_str());
        return nullptr;
    }
    Mix_Chunk* effect = nullptr;
    // The chunk is decoded whole, so the bytes may go afterwards.
    if (SDL_RWops* rw = bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())))
        effect = Mix_LoadWAV_RW(rw, 1);
    if (!effect) logLine("AUDIO", "[%s] cannot be loaded", path.c_str());
    return effect;
}

void SdlAudioBackend::preloadEffect(const std::string& path) {
    if (m_open) loadEffect(path);
}

unsigned int SdlAudioBackend::playEffect(const std::string& path) {
    if (!m_open) return 0;
    void* effect = loadEffect(path);
    // Channel -1 picks a free one and 0 means no repeats. The id returned is a running count from
    // 1, not the channel number, which leaves 0 to mean failure.
    if (!effect || Mix_PlayChannel(-1, chunk(effect), 0) < 0) return 0;
    return m_nextEffectId++;
}

void SdlAudioBackend::stopAllEffects() {
    // Channel -1 means all effect channels; music has its own channel and plays on.
    if (m_open) Mix_HaltChannel(-1);
}

}  // namespace engine
