#pragma once

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent key-value store, on SQLite. Every set is written through before it
// returns (so a value that was set survives a crash of the process); flush() is kept
// for callers that expect it. A damaged store file is renamed aside and a new one begun.
class UserDefault {
public:
    static UserDefault* getInstance();
    // Where the store lives; call before the first getInstance() use, or again to reopen.
    static void setStorePath(const std::string& path);
    static const std::string& getStorePath();
    // Closes the store (tests reopen it to check persistence).
    static void destroyInstance();

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0.0f);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setStringForKey(const char* key, const std::string& value);

    bool hasKey(const char* key);
    void flush();

    ~UserDefault();

private:
    enum class OpenResult { Opened, Busy, Damaged, Failed };

    UserDefault() = default;
    bool open(const std::string& path);
    OpenResult tryOpen(const std::string& path);
    static OpenResult classifyFailure(int sqliteCode);
    void close();
    bool read(const char* key, std::string& out);
    void write(const char* key, const std::string& value);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    bool m_writeFailureLogged = false;
};

}  // namespace engine
