#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/UserDefault.h"

// The player's progress in the key-value store. Numbers are kept as Base64 texts of their
// decimal writing, switches as plain bools.
class UserData : public engine::Ref {
public:
    static UserData* sharedUserData();
    static void destroyInstance();

    // Stores the Base64 of `text` under `key` and flushes.
    void SetValueByKey(const char* key, const char* text);
    // The decoded number under `key`, or the number `defaultText` holds when nothing decodes;
    // a number beyond int range reads as the nearest int.
    int GetValueByKey(const char* key, const char* defaultText);
    // True when `key` holds a value that decodes to a number.
    bool HasNumberForKey(const char* key);

    void SetUserGold(int coins);
    int GetUserGold();
    void SetXXSkillNum(int skill, int count);
    int GetXXSkillNum(int skill);
    void SetLevelStarNum(int level, int stars);
    int GetLevelStarNum(int level);
    // Also raises the high score when `score` is not below it.
    void SetLevelScore(int level, int score);
    int GetLevelScore(int level);
    void SetLevelHighScore(int level, int score);
    int GetLevelHighScore(int level);
    // Stores the level, then reports it to analytics; the flag has no effect.
    void SetUnlockLevel(int level, bool unused = false);
    // The end-of-level save of a won level, in one store transaction: raises the level's
    // score (and high score) and stars to these, and unlocks the next level when `level` is
    // the highest unlocked and below `lastLevel`. Whether it reached the disk is kept until
    // the next one.
    engine::UserDefault::CommitResult saveLevelResult(int level, int score, int stars, int lastLevel);
    struct LevelSave {
        int level = 0;  // 0: none yet
        engine::UserDefault::CommitResult result;
    };
    const LevelSave& lastLevelSave() const { return m_lastLevelSave; }
    int GetUnlockLevel();
    void SetDesignLevelNum(int count);
    int GetDesignLevelNum();
    void SetLevelDataInited(bool inited);
    bool GetLevelDataInited();
    // "SOUND_ON" is the background music switch, "MUSIC_ON" the effects switch.
    void SetIsSoundOn(bool on);
    bool GetIsSoundOn();
    void SetIsMusicOn(bool on);
    bool GetIsMusicOn();

    bool getIsYingdaoEnd() const { return isYingdaoEnd; }
    void setIsYingdaoEnd(bool end) { isYingdaoEnd = end; }

    int currentLevel = 1;
    bool isYingdaoEnd = false;

private:
    UserData() = default;
    LevelSave m_lastLevelSave;
    void setNumber(const std::string& key, int value);
    void reportUnlockLevel(int level);
};

// Base64 (standard alphabet, "=" padding) of `length` bytes.
std::string encryptStr(const char* data, int length);
// Decodes from the start up to the first "=" or character outside the alphabet ("_" reads as "/").
std::string parseStr(const std::string& text);
