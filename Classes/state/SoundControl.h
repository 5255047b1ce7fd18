#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

// One entry of "voice/voice.json".
struct SOUNDPARAM {
    bool open = false;
    std::string name;
    std::string path;
    int timepiece = 0;  // milliseconds
};

// Every sound of the game goes through here: logical names from the sound table, the two
// player switches, a 68 ms throttle per effect file and a queue that spreads explosions out.
class SoundControl : public engine::Ref {
public:
    static constexpr int kThrottleMs = 68;
    static constexpr const char* kQueuedEffect = "voice/bubblebomb.mp3";
    static constexpr const char* kTablePath = "voice/voice.json";

    static SoundControl* sharedSoundControl();
    // Also forgets the process-wide play times and the queue.
    static void destroyInstance();

    void InitData();
    void InitSoundParam();

    void playEffect(const char* name);
    // Serves the explosion queue; once per frame.
    void upPlayEffect();
    void playBackgroundMusic(const char* name, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // The background music switch ("SOUND_ON"); returns the previous value.
    bool SetIsSoundOn(bool on);
    // The sound effects switch ("MUSIC_ON"); returns the previous value.
    bool SetIsMusicOn(bool on);
    bool GetIsSoundOn() const { return isSoundOn; }
    bool GetIsMusicOn() const { return isMusicOn; }
    // Silences the music for a while (a result dialog) and brings it back, leaving the
    // player's stored switch as it is.
    void setMusicMuted(bool muted);
    bool isMusicMuted() const { return musicMuted; }

    // The first open entry of that name, else the table's second entry; null when the table
    // has no such fallback. A non-zero time is recorded on the entry.
    SOUNDPARAM* useNameFindPath(const std::string& name, int time);

    // Milliseconds of the engine clock, modulo 2^31, and the wrap-safe difference of two.
    static int nowMs();
    static int elapsedMs(int now, int then);
    static size_t queuedEffectCount();

    bool isMusicOn = true;
    bool isSoundOn = true;
    std::string currentMusic;
    int lastQueuedPlay = 0;
    std::vector<SOUNDPARAM> soundParams;
    bool musicPlaying = false;
    bool musicMuted = false;

private:
    SoundControl() = default;
};
