/*
 * Turns logical sound names into file paths through a table read from JSON and hands them to the
 * audio engine, subject to two stored switches: isSoundOn gates the music, isMusicOn the effects.
 * An effect plays at once, throttled per path, except for one path that goes to a queue, from
 * which upPlayEffect takes at most one entry per call. The musicPlaying flag keeps a running track
 * from being started again. The queue and the last play times live outside the instance but are
 * cleared with it.
 */
#include "state/SoundControl.h"

#include <utility>
#include <deque>
#include <map>

#include "data/JsonField.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Context.h"
#include "engine/platform/FileUtils.h"
#include "state/UserData.h"

namespace {

SoundControl* g_instance = nullptr;
std::map<std::string, int> g_lastEffectPlay;
std::deque<std::string> g_effectQueue;

// One more than the largest int, so any remainder by it fits in an int.
constexpr long long kWrap = 1LL << 31;

engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

SOUNDPARAM readEntry(const rapidjson::Value& e) {
    SOUNDPARAM entry;
    entry.open = JsonField::getBool(e, "open");
    entry.name = JsonField::getString(e, "name");
    entry.path = JsonField::getString(e, "path");
    const rapidjson::Value* seconds = JsonField::member(e, "timepiece");
    // A timepiece of 1.5 seconds goes to the conversion as 1500.0; a missing or non-numeric one
    // leaves the entry at 0.
    if (seconds && seconds->IsNumber()) {
        rapidjson::Value ms(seconds->GetDouble() * 1000.0);
        entry.timepiece = JsonField::toInt(ms);
    }
    return entry;
}

}  // namespace

SoundControl* SoundControl::sharedSoundControl() {
    if (!g_instance) {
        g_instance = new SoundControl();
        g_instance->InitData();
        g_instance->lastQueuedPlay = nowMs();
        g_instance->InitSoundParam();
        engine::Context::adopt(g_instance, [] {
            // The pointer is emptied before the release, so a later sharedSoundControl() builds a
            // new instance instead of returning the released one.
            std::exchange(g_instance, nullptr)->release();
            // The queue and the last plays are the sound control's too.
            g_lastEffectPlay.clear();
            g_effectQueue.clear();
        });
    }
    return g_instance;
}

void SoundControl::destroyInstance() {
    engine::Context::destroyAdopted(g_instance);
    g_lastEffectPlay.clear();
    g_effectQueue.clear();
}

// For example, 2147483 s and 648000 µs make 2147483648 ms, exactly 2^31, which reads as 0.
int SoundControl::nowMs() {
    engine::Clock::Reading reading = engine::Clock::now();
    long long ms = reading.seconds * 1000 + reading.micros / 1000;
    ms %= kWrap;
    if (ms < 0) ms += kWrap;
    return static_cast<int>(ms);
}

// Both times are in [0, 2^31); the difference modulo 2^31 survives the clock's wrap.
int SoundControl::elapsedMs(int now, int then) {
    // With then = 2147483600 and now = 52 the difference is -2147483548, and adding 2^31 gives the
    // true 100 ms.
    long long diff = (static_cast<long long>(now) - then) % kWrap;
    if (diff < 0) diff += kWrap;
    return static_cast<int>(diff);
}

size_t SoundControl::queuedEffectCount() { return g_effectQueue.size(); }

void SoundControl::InitData() {
    isMusicOn = UserData::sharedUserData()->GetIsMusicOn();
    isSoundOn = UserData::sharedUserData()->GetIsSoundOn();
}

void SoundControl::InitSoundParam() {
    rapidjson::Document doc;
    // An unreadable table keeps the previous entries and leaves currentMusic alone; on a new
    // instance that is empty, so unmuting starts nothing.
    if (!JsonField::parseObject(doc, engine::FileUtils::getInstance()->getStringFromFile(kTablePath))) return;
    soundParams.clear();
    if (const rapidjson::Value* list = JsonField::getArray(doc, "soundUrl")) {
        for (const auto& element : list->GetArray()) {
            if (!element.IsObject()) continue;
            SOUNDPARAM entry = readEntry(element);
            if (entry.name != "bgm") audio()->preloadEffect(entry.path);
            // Closed entries are kept as well, because useNameFindPath falls back by position:
            // dropping or reordering entries changes the fallback sound.
            soundParams.push_back(entry);
        }
    }
    currentMusic = "bgm";
}

SOUNDPARAM* SoundControl::useNameFindPath(const std::string& name, int time) {
    SOUNDPARAM* found = nullptr;
    for (SOUNDPARAM& entry : soundParams) {
        if (entry.open && entry.name == name) {
            found = &entry;
            break;
        }
    }
    if (!found && soundParams.size() >= 2) found = &soundParams[1];
    if (found && time != 0) found->timepiece = time;
    // Points into soundParams, so it is valid only until the table is loaded again.
    return found;
}

void SoundControl::playEffect(const char* name) {
    if (!isMusicOn) return;
    SOUNDPARAM* entry = useNameFindPath(name ? name : "", 0);
    if (!entry || entry->path.empty()) return;
    const std::string& path = entry->path;
    // Queued effects skip the per-path throttle; upPlayEffect does their spacing.
    if (path == kQueuedEffect) {
        g_effectQueue.push_back(path);
        return;
    }
    int now = nowMs();
    auto last = g_lastEffectPlay.find(path);
    // A gap of exactly 68 ms is still refused: after a play at 1000, 1068 is dropped and 1069
    // plays. Refused requests don't update the stored time, so they never lengthen the wait.
    if (last != g_lastEffectPlay.end() && elapsedMs(now, last->second) <= kThrottleMs) return;
    audio()->playEffect(path);
    g_lastEffectPlay[path] = now;
}

void SoundControl::upPlayEffect() {
    int now = nowMs();
    if (elapsedMs(now, lastQueuedPlay) <= kThrottleMs) return;
    // The interval restarts even when the queue is empty, so an effect queued just afterwards
    // waits for the next interval. Three queued together start at least 69 ms apart.
    lastQueuedPlay = now;
    if (g_effectQueue.empty()) return;
    audio()->playEffect(g_effectQueue.front());
    g_effectQueue.pop_front();
}

void SoundControl::playBackgroundMusic(const char* name, bool loop) {
    if (!isSoundOn) return;
    // Copied first because callers below pass currentMusic.c_str(), the very string assigned
    // further down.
    std::string wanted = name ? name : "";
    SOUNDPARAM* entry = useNameFindPath(wanted, 0);
    if (!entry || entry->path.empty()) return;
    // Remembered before the mute check, so a track asked for while muted starts on unmuting.
    currentMusic = wanted;
    if (musicMuted) return;
    if (musicPlaying) return;
    audio()->playBackgroundMusic(entry->path, loop);
    audio()->setBackgroundMusicVolume(audio()->getBackgroundMusicVolume());
    musicPlaying = true;
}

void SoundControl::pauseBackgroundMusic() { audio()->pauseBackgroundMusic(); }

void SoundControl::resumeBackgroundMusic() {
    if (!isSoundOn || musicMuted) return;
    audio()->resumeBackgroundMusic();
    audio()->setBackgroundMusicVolume(audio()->getBackgroundMusicVolume());
}

bool SoundControl::SetIsSoundOn(bool on) {
    bool previous = isSoundOn;
    // Set before the restart below, since playBackgroundMusic returns at once while the switch is
    // off. If the music is muted, that call only records the name and setMusicMuted(false) starts
    // it later.
    isSoundOn = on;
    UserData::sharedUserData()->SetIsSoundOn(on);
    if (!on && musicPlaying) {
        audio()->stopBackgroundMusic();
        musicPlaying = false;
    } else if (on && !musicPlaying) {
        playBackgroundMusic(currentMusic.c_str(), true);
    }
    return previous;
}

void SoundControl::setMusicMuted(bool muted) {
    musicMuted = muted;
    if (muted && musicPlaying) {
        audio()->stopBackgroundMusic();
        musicPlaying = false;
    } else if (!muted && isSoundOn && !musicPlaying && !currentMusic.empty()) {
        playBackgroundMusic(currentMusic.c_str(), true);
    }
}

bool SoundControl::SetIsMusicOn(bool on) {
    bool previous = isMusicOn;
    isMusicOn = on;
    UserData::sharedUserData()->SetIsMusicOn(on);
    if (!on) audio()->stopAllEffects();
    return previous;
}
