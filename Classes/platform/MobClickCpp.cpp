/*
 * Turns each analytics call into one text line and hands it to writeLine, which appends it to the
 * log file. The path and the failure flag are shared, and g_mutex guards both as well as the
 * writing, so calls from several threads do not mix their lines.
 */
#include "platform/MobClickCpp.h"

#include <cstdio>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace umeng {

namespace {

std::mutex g_mutex;
std::string g_logPath;
bool g_failureLogged = false;

// Keeps a line on one line whatever the caller passed.
std::string oneLine(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return out;
}

void writeLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The path is worked out here and not through logPath, which takes the same non-recursive
    // mutex and must not be called while it is held.
    std::string path = g_logPath.empty() ? engine::FileUtils::getInstance()->getWritablePath() + "analytics.log"
                                         : g_logPath;
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) {
        // Reported once, so a path that cannot be opened does not fill the engine's log;
        // setLogPath arms the report again.
        if (!g_failureLogged) engine::logLine("ANALYTICS", "[%s] cannot be opened", path.c_str());
        g_failureLogged = true;
        return;
    }
    // Cleaning the joined line covers every part of it: an id "a\nb" is written as "a b".
    std::fprintf(file, "%s\n", oneLine(line).c_str());
    std::fclose(file);
}

// Building a std::string from a null pointer is undefined, so null becomes empty text.
std::string text(const char* value) { return value ? value : ""; }

}  // namespace

void MobClickCpp::doNotCallItFromYourCode(const char* appKey, const char* channel) {
    writeLine("start " + text(appKey) + " " + text(channel));
}

// Lines are written at once, so the frame has nothing to send.
void MobClickCpp::mainloop(float) {}

void MobClickCpp::applicationDidEnterBackground() { writeLine("background"); }
void MobClickCpp::applicationWillEnterForeground() { writeLine("foreground"); }
void MobClickCpp::startLevel(const char* level) { writeLine("startLevel " + text(level)); }
void MobClickCpp::finishLevel(const char* level) { writeLine("finishLevel " + text(level)); }
void MobClickCpp::failLevel(const char* level) { writeLine("failLevel " + text(level)); }
void MobClickCpp::setUserLevel(int level) { writeLine("setUserLevel " + std::to_string(level)); }

// For example, id "buy", label "coins" and value 3 give "event buy coins 3".
void MobClickCpp::event(const std::string& id, const std::string& label, int value) {
    writeLine("event " + id + " " + label + " " + std::to_string(value));
}

void MobClickCpp::setLogPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_logPath = path;
    g_failureLogged = false;
}

std::string MobClickCpp::logPath() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_logPath.empty() ? engine::FileUtils::getInstance()->getWritablePath() + "analytics.log" : g_logPath;
}

}  // namespace umeng
