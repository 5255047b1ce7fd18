#pragma once

#include <string>

namespace umeng {

// Our analytics layer: one line per event appended to a log in the player's data folder
// (FileUtils::getWritablePath() + "analytics.log"). Nothing leaves the machine.
class MobClickCpp {
public:
    // The application key, 24 hexadecimal digits; the one place it is written down.
    static constexpr const char* kAppKey = "5b8e2c41f07a93d6e14c2a7f";
    static constexpr const char* kChannel = "google";

    // Start of a session: remembers the key and channel and writes the start line.
    static void doNotCallItFromYourCode(const char* appKey, const char* channel);
    static void mainloop(float dt);
    static void applicationDidEnterBackground();
    static void applicationWillEnterForeground();
    static void startLevel(const char* level);
    static void finishLevel(const char* level);
    static void failLevel(const char* level);
    static void setUserLevel(int level);
    // A platform event (the desktop bridge sends `OpJni::onEvent` here).
    static void event(const std::string& id, const std::string& label, int value);

    // Where the lines go; empty means the default file in the data folder.
    static void setLogPath(const std::string& path);
    static std::string logPath();
};

}  // namespace umeng
