/*
 * Keeps the player's progress as texts in a key-value store. A number is written in decimal,
 * encoded as Base64 and flushed; reading decodes it and clamps it to int, with a default when
 * nothing decodes. Per-level and per-skill keys are patterns filled in with the number.
 * saveLevelResult groups the writes of a level's end into one batch and reports an unlock to
 * analytics only once the store shows it.
 */
#include "state/UserData.h"

#include <climits>
#include <cstdlib>

#include "data/NumberPattern.h"
#include "engine/platform/UserDefault.h"
#include "platform/MobClickCpp.h"
#include "platform/OpJni.h"

namespace {

UserData* g_instance = nullptr;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Letters give 0 to 51 and digits 52 to 61. The padding sign gives -1, which is what ends decoding
// in parseStr.
int alphabetIndex(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

std::string keyFor(const char* pattern, int number) { return NumberPattern::format(pattern, {number}); }

// Stored numbers are whatever the file says: beyond int range they clamp rather than wrap.
int decimalValue(const std::string& text) {
    // strtoll itself stops at the long long limits, so even longer digit strings still clamp:
    // "5000000000" reads as 2147483647. Text without a leading number reads as 0.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool isDecimal(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    std::strtoll(text.c_str(), &end, 10);
    // Only a leading number is required: "12abc" passes, "abc" does not.
    return end != text.c_str();
}

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

}  // namespace

std::string encryptStr(const char* data, int length) {
    std::string out;
    if (!data || length <= 0) return out;
    // Unsigned, because a negative char would sign-extend and overwrite the other bytes of the
    // group.
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    for (int i = 0; i < length; i += 3) {
        int left = length - i;
        // Three bytes form 24 bits, cut into four 6-bit indexes. "100" becomes "MTAw"; "0" has
        // only one byte and becomes "MA==".
        unsigned group = bytes[i] << 16;
        if (left > 1) group |= bytes[i + 1] << 8;
        if (left > 2) group |= bytes[i + 2];
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return out;
}

std::string parseStr(const std::string& text) {
    std::string out;
    unsigned group = 0;
    int count = 0;
    for (char c : text) {
        int value = alphabetIndex(c);
        // Stops rather than skips: bytes decoded so far are kept, and an unfinished group is
        // completed below.
        if (value < 0) break;
        group = (group << 6) | static_cast<unsigned>(value);
        if (++count == 4) {
            out += static_cast<char>((group >> 16) & 0xFF);
            out += static_cast<char>((group >> 8) & 0xFF);
            out += static_cast<char>(group & 0xFF);
            group = 0;
            count = 0;
        }
    }
    // A final group of k characters gives k - 1 bytes.
    if (count > 1) {
        // Shifts the partial group up to the full 24 bits so its bytes sit where a whole group has
        // them. For "MA==", M = 12 and A = 0 give 768, shifted by 12 to 0x300000, whose top byte
        // is "0". A single leftover character holds only 6 bits and yields nothing.
        group <<= 6 * (4 - count);
        out += static_cast<char>((group >> 16) & 0xFF);
        if (count > 2) out += static_cast<char>((group >> 8) & 0xFF);
    }
    return out;
}

UserData* UserData::sharedUserData() {
    if (!g_instance) g_instance = new UserData();
    return g_instance;
}

void UserData::destroyInstance() {
    if (g_instance) g_instance->release();
    g_instance = nullptr;
}

void UserData::SetValueByKey(const char* key, const char* text) {
    std::string plain = text ? text : "";
    store()->setStringForKey(key, encryptStr(plain.data(), static_cast<int>(plain.size())));
    store()->flush();
}

int UserData::GetValueByKey(const char* key, const char* defaultText) {
    std::string fallback = defaultText ? defaultText : "";
    // The fallback passes through the decoder too when the store hands it back. The getters here
    // use "0" or "1", and one character decodes to no bytes, so the plain fallback is used on the
    // next line.
    std::string decoded = parseStr(store()->getStringForKey(key, fallback));
    return decimalValue(decoded.empty() ? fallback : decoded);
}

bool UserData::HasNumberForKey(const char* key) {
    // Lets a caller tell an absent number from a stored 0, which GetValueByKey with default "0"
    // cannot.
    if (!store()->hasKey(key)) return false;
    return isDecimal(parseStr(store()->getStringForKey(key, "")));
}

void UserData::setNumber(const std::string& key, int value) {
    SetValueByKey(key.c_str(), std::to_string(value).c_str());
}

void UserData::SetUserGold(int coins) { setNumber("USER_GOLD", coins); }
int UserData::GetUserGold() { return GetValueByKey("USER_GOLD", "0"); }

void UserData::SetXXSkillNum(int skill, int count) { setNumber(keyFor("SKILL_NUM_%d", skill), count); }
int UserData::GetXXSkillNum(int skill) { return GetValueByKey(keyFor("SKILL_NUM_%d", skill).c_str(), "0"); }

void UserData::SetLevelStarNum(int level, int stars) { setNumber(keyFor("LEVEL_STAR_%d", level), stars); }
int UserData::GetLevelStarNum(int level) { return GetValueByKey(keyFor("LEVEL_STAR_%d", level).c_str(), "0"); }

void UserData::SetLevelScore(int level, int score) {
    setNumber(keyFor("LEVEL_SCORE_%d", level), score);
    if (score >= GetLevelHighScore(level)) SetLevelHighScore(level, score);
}
int UserData::GetLevelScore(int level) { return GetValueByKey(keyFor("LEVEL_SCORE_%d", level).c_str(), "0"); }

void UserData::SetLevelHighScore(int level, int score) { setNumber(keyFor("LEVEL_HIGH_SCORE_%d", level), score); }
int UserData::GetLevelHighScore(int level) {
    return GetValueByKey(keyFor("LEVEL_HIGH_SCORE_%d", level).c_str(), "0");
}

void UserData::SetUnlockLevel(int level, bool) {
    // Writes whatever it is given, a lower level included; the check against the current unlock is
    // in saveLevelResult.
    setNumber("UNLOCK_LEVEL", level);
    reportUnlockLevel(level);
}

void UserData::reportUnlockLevel(int level) {
    OpJni::onEvent("max_unlock_level", "max_unlock_level", level);
    umeng::MobClickCpp::setUserLevel(currentLevel);
}

engine::UserDefault::CommitResult UserData::saveLevelResult(int level, int score, int stars, int lastLevel) {
    bool unlocked = false;
    {
        // The batch has its own scope so that it has ended before the unlock is read back below.
        engine::UserDefault::Batch batch("level-end");
        if (GetLevelScore(level) < score) SetLevelScore(level, score);
        if (GetLevelStarNum(level) < stars) SetLevelStarNum(level, stars);
        // With level 7 the highest unlocked and lastLevel 40, winning 7 unlocks 8. Replaying 5
        // unlocks nothing, nor does winning level 40 itself.
        if (GetUnlockLevel() == level && level < lastLevel) {
            // Uses setNumber, not SetUnlockLevel, which would report the unlock before the commit
            // has decided it.
            setNumber("UNLOCK_LEVEL", level + 1);
            unlocked = true;
        }
        m_lastLevelSave = {level, batch.commit()};
    }
    // Reported twice, as the two unlock calls of the level's end always did; not at all when
    // the batch rolled back and the level stayed locked.
    if (unlocked && GetUnlockLevel() == level + 1) {
        reportUnlockLevel(level + 1);
        reportUnlockLevel(level + 1);
    }
    return m_lastLevelSave.result;
}
// Defaults to 1, so the first level is open to a new player.
int UserData::GetUnlockLevel() { return GetValueByKey("UNLOCK_LEVEL", "1"); }

void UserData::SetDesignLevelNum(int count) { setNumber("DESIGN_LEVEL_NUM", count); }
int UserData::GetDesignLevelNum() { return GetValueByKey("DESIGN_LEVEL_NUM", "0"); }

// Does not flush, unlike the two switch setters below.
void UserData::SetLevelDataInited(bool inited) { store()->setBoolForKey("TheGameIsInited", inited); }
bool UserData::GetLevelDataInited() { return store()->getBoolForKey("TheGameIsInited", false); }

// SoundControl works on its own copy, read in InitData, so a switch changed here directly does not
// reach a running SoundControl; its setter updates both.
void UserData::SetIsSoundOn(bool on) {
    store()->setBoolForKey("SOUND_ON", on);
    store()->flush();
}
bool UserData::GetIsSoundOn() { return store()->getBoolForKey("SOUND_ON", true); }

void UserData::SetIsMusicOn(bool on) {
    store()->setBoolForKey("MUSIC_ON", on);
    store()->flush();
}
bool UserData::GetIsMusicOn() { return store()->getBoolForKey("MUSIC_ON", true); }
