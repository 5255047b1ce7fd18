#include "engine/platform/UserDefault.h"

#include <sqlite3.h>

#include <cassert>
#include <charconv>
#include <climits>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

std::unique_ptr<UserDefault> g_instance;
std::mutex g_instanceMutex;

std::string& storePathSetting() {
    static std::string path;
    return path;
}

bool fileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// SQLite would open a file that is no database far enough to reset its log; a file whose
// header is wrong is moved aside before that, with its log as it was.
bool hasDatabaseHeader(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error) || std::filesystem::file_size(path, error) == 0)
        return true;
    static const char magic[16] = "SQLite format 3";
    char header[sizeof magic] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(header, sizeof header);
    return in.gcount() == sizeof header && std::memcmp(header, magic, sizeof magic) == 0;
}

// quick_check answers a single "ok" row for a sound file.
bool passesQuickCheck(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
        return false;
    bool ok = false;
    if (sqlite3_step(check) == SQLITE_ROW) {
        const unsigned char* answer = sqlite3_column_text(check, 0);
        ok = answer && std::string(reinterpret_cast<const char*>(answer)) == "ok" &&
             sqlite3_step(check) == SQLITE_DONE;
    }
    sqlite3_finalize(check);
    return ok;
}

const char* const kSelectSql = "SELECT value FROM kv WHERE key = ?1";
const char* const kUpsertSql =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
    "excluded.value";
const char* const kDeleteSql = "DELETE FROM kv WHERE key = ?1";

// Each set commits on its own; WAL with synchronous=FULL makes that commit durable.
bool configure(sqlite3* db) {
    return exec(db, "PRAGMA journal_mode=WAL") && exec(db, "PRAGMA synchronous=FULL") &&
           passesQuickCheck(db) &&
           exec(db, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value TEXT)");
}

bool prepare(sqlite3* db, const char* sql, sqlite3_stmt** statement) {
    return sqlite3_prepare_v2(db, sql, -1, statement, nullptr) == SQLITE_OK;
}

// A name nobody holds yet, so two damaged files in the same second both stay kept.
std::string asideName(const std::string& path) {
    std::string base =
        path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string name = base;
    for (int n = 1; fileExists(name) || fileExists(name + "-wal"); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

bool moveAside(const std::string& path, std::string& asidePath) {
    asidePath = asideName(path);
    std::error_code error;
    std::filesystem::rename(path, asidePath, error);
    if (error) return false;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        if (fileExists(path + suffix))
            std::filesystem::rename(path + suffix, asidePath + suffix, ignored);
    }
    return true;
}

bool parseWhole(const std::string& text, long long& out) {
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool parseWhole(const std::string& text, double& out) {
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Values are texts; a value set under another type still reads sensibly.
bool textToNumber(const std::string& text, double& out) {
    if (text == "true" || text == "false") {
        out = text == "true" ? 1.0 : 0.0;
        return true;
    }
    return parseWhole(text, out);
}

int clampToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

std::string floatToText(float value) {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    std::lock_guard<std::mutex> guard(g_instanceMutex);
    if (!g_instance) {
        g_instance.reset(new UserDefault());
        // The kill test's hook: "name:N".
        if (const char* kill = std::getenv("BJ_STORE_KILL_AT")) {
            const char* colon = std::strrchr(kill, ':');
            if (colon && colon != kill) {
                g_instance->m_killBatch.assign(kill, colon);
                g_instance->m_killAt = std::strtol(colon + 1, nullptr, 10);
            }
        }
        g_instance->open(getStorePath());
    }
    return g_instance.get();
}

void UserDefault::setStorePath(const std::string& path) {
    storePathSetting() = path;
    if (g_instance) g_instance->open(getStorePath());
}

const std::string& UserDefault::getStorePath() {
    std::string& path = storePathSetting();
    if (path.empty()) path = FileUtils::getInstance()->getWritablePath() + "store.db";
    return path;
}

void UserDefault::destroyInstance() {
    std::lock_guard<std::mutex> guard(g_instanceMutex);
    g_instance.reset();
}

UserDefault::~UserDefault() { close(); }

void UserDefault::close() {
    // A batch still open when the store closes never committed.
    if (m_batchOpen && m_db) exec(m_db, "ROLLBACK");
    m_batchOpen = false;
    m_batchBroken = m_batchDepth > 0;
    sqlite3_finalize(m_select);
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    sqlite3_close_v2(m_db);
    m_select = nullptr;
    m_upsert = nullptr;
    m_delete = nullptr;
    m_db = nullptr;
    m_onDisk = false;
    m_writeFailureLogged = false;
}

// A locked store, a full disk or a failing disk says nothing about the file itself, so
// only the other failures move it aside.
UserDefault::OpenResult UserDefault::classifyFailure(int sqliteCode) {
    switch (sqliteCode & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return OpenResult::Busy;
        case SQLITE_FULL:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
            return OpenResult::Failed;
        default:
            return OpenResult::Damaged;
    }
}

UserDefault::OpenResult UserDefault::tryOpen(const std::string& path) {
    close();
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        close();
        return OpenResult::Failed;
    }
    // Another copy of the game may hold the lock for a moment; that is no damage.
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    bool usable = configure(m_db) && prepare(m_db, kSelectSql, &m_select) &&
                  prepare(m_db, kUpsertSql, &m_upsert) && prepare(m_db, kDeleteSql, &m_delete) &&
                  sqlite3_db_readonly(m_db, "main") == 0;
    if (usable) {
        m_onDisk = path != ":memory:";
        return OpenResult::Opened;
    }
    OpenResult result = classifyFailure(sqlite3_errcode(m_db));
    close();
    return result;
}

// A store that cannot be used is moved aside and a new one begun; if even that fails the
// values live in memory for this run, so the game never sees an error.
bool UserDefault::open(const std::string& path) {
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    OpenResult result = hasDatabaseHeader(path) ? tryOpen(path) : OpenResult::Damaged;
    if (result == OpenResult::Opened) return true;
    std::string asidePath;
    if (result == OpenResult::Damaged && fileExists(path) && moveAside(path, asidePath)) {
        if (tryOpen(path) == OpenResult::Opened) {
            logLine("STORE", "[%s] was damaged; moved aside to %s, starting an empty store",
                    path.c_str(), asidePath.c_str());
            return true;
        }
    }
    logLine("STORE", "[%s] cannot be opened; values are kept for this run only", path.c_str());
    tryOpen(":memory:");
    m_saveFailed = true;
    return false;
}

bool UserDefault::read(const char* key, std::string& out) {
    assert(key && "a store key is required");
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!key || !m_select) return false;
    sqlite3_bind_text(m_select, 1, key, -1, SQLITE_TRANSIENT);
    bool found = sqlite3_step(m_select) == SQLITE_ROW;
    if (found) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_select, 0));
        out.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(m_select, 0)));
    }
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
    return found;
}

void UserDefault::write(const char* key, const std::string& value) {
    assert(key && "a store key is required");
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!key || !m_upsert) return;
    // A batch whose transaction could not begin, or broke, saves nothing more: the rest
    // landing alone would be half a record.
    if (m_batchDepth > 0 && (!m_batchOpen || m_batchBroken)) return;
    killPoint();
    sqlite3_bind_text(m_upsert, 1, key, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(m_upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    int code = sqlite3_step(m_upsert);
    sqlite3_reset(m_upsert);
    sqlite3_clear_bindings(m_upsert);
    if (code != SQLITE_DONE) {
        if (m_batchDepth > 0) m_batchBroken = true;
        noteFailure(code, "a value could not be written");
    } else if (m_batchDepth == 0) {
        committed();
    }
}

std::vector<std::pair<std::string, std::string>> UserDefault::entries() {
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    std::vector<std::pair<std::string, std::string>> all;
    sqlite3_stmt* select = nullptr;
    if (!m_db || sqlite3_prepare_v2(m_db, "SELECT key, value FROM kv ORDER BY key", -1, &select, nullptr) != SQLITE_OK)
        return all;
    while (sqlite3_step(select) == SQLITE_ROW) {
        auto text = [select](int column) {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(select, column));
            return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(select, column)));
        };
        all.emplace_back(text(0), text(1));
    }
    sqlite3_finalize(select);
    return all;
}

void UserDefault::removeKey(const char* key) {
    assert(key && "a store key is required");
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!key || !m_delete) return;
    if (m_batchDepth > 0 && (!m_batchOpen || m_batchBroken)) return;
    killPoint();
    sqlite3_bind_text(m_delete, 1, key, -1, SQLITE_TRANSIENT);
    int code = sqlite3_step(m_delete);
    sqlite3_reset(m_delete);
    sqlite3_clear_bindings(m_delete);
    if (code != SQLITE_DONE) {
        if (m_batchDepth > 0) m_batchBroken = true;
        noteFailure(code, "a value could not be removed");
    } else if (m_batchDepth == 0) {
        committed();
    }
}

void UserDefault::noteFailure(int sqliteCode, const char* what) {
    m_saveFailed = true;
    if (m_writeFailureLogged) return;
    m_writeFailureLogged = true;
    logLine("STORE", "%s: %s", what, sqlite3_errstr(sqliteCode));
}

static std::function<void()>& commitListener() {
    static std::function<void()> listener;
    return listener;
}

struct CommitListeners {
    std::mutex lock;
    int next = 1;
    std::vector<std::pair<int, std::function<void()>>> all;
};

static CommitListeners& commitListeners() {
    static CommitListeners listeners;
    return listeners;
}

void UserDefault::setCommitListener(std::function<void()> listener) { commitListener() = std::move(listener); }

int UserDefault::addCommitListener(std::function<void()> listener) {
    CommitListeners& listeners = commitListeners();
    std::lock_guard<std::mutex> guard(listeners.lock);
    listeners.all.emplace_back(listeners.next, std::move(listener));
    return listeners.next++;
}

void UserDefault::removeCommitListener(int id) {
    CommitListeners& listeners = commitListeners();
    std::lock_guard<std::mutex> guard(listeners.lock);
    std::erase_if(listeners.all, [id](const auto& entry) { return entry.first == id; });
}

void UserDefault::committed() {
    if (commitListener()) commitListener()();
    std::vector<std::function<void()>> others;
    {
        CommitListeners& listeners = commitListeners();
        std::lock_guard<std::mutex> guard(listeners.lock);
        for (const auto& entry : listeners.all) others.push_back(entry.second);
    }
    for (const auto& listener : others) listener();
}

void UserDefault::killPoint() {
    if (m_killAt <= 0 || m_killBatch.empty() || m_batchName != m_killBatch) return;
    if (++m_killSteps == m_killAt) std::raise(SIGKILL);
}

UserDefault::Batch::Batch(const char* name) : m_store(UserDefault::getInstance()) { m_store->beginBatch(name); }

UserDefault::Batch::~Batch() {
    if (m_store) m_store->commitBatch();
}

UserDefault::CommitResult UserDefault::Batch::commit() {
    if (m_store) {
        m_result = m_store->commitBatch();
        m_store = nullptr;
    }
    return m_result;
}

void UserDefault::beginBatch(const char* name) {
    m_mutex.lock();
    if (m_batchDepth++ > 0) return;
    m_batchName = name ? name : "";
    m_batchBroken = false;
    m_batchOpen = false;
    if (!m_db) return;
    // IMMEDIATE takes the write lock now (waiting the busy timeout), so no set in the batch
    // finds the store taken halfway.
    int code = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    m_batchOpen = code == SQLITE_OK;
    if (!m_batchOpen) noteFailure(code, "a batch of values could not be saved");
}

UserDefault::CommitResult UserDefault::commitBatch() {
    if (m_batchDepth == 0) return CommitResult::notSaved("no batch is open");
    if (--m_batchDepth > 0) {
        const bool lost = !m_batchOpen || m_batchBroken;
        CommitResult joined = lost ? CommitResult::notSaved("the batch broke") : CommitResult{CommitResult::Status::Pending, ""};
        m_mutex.unlock();
        return joined;
    }
    CommitResult result = CommitResult::notSaved(m_batchOpen ? "a write failed" : "the store was busy or failing");
    if (m_batchOpen && m_db) {
        if (m_batchBroken) {
            exec(m_db, "ROLLBACK");
        } else {
            killPoint();
            int code = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
            if (code != SQLITE_OK) {
                exec(m_db, "ROLLBACK");
                noteFailure(code, "a batch of values could not be saved");
                result = CommitResult::notSaved(sqlite3_errstr(code));
            } else {
                result = m_onDisk ? CommitResult{} : CommitResult::notSaved(unsavedReason());
                committed();
            }
            killPoint();
        }
    }
    m_batchOpen = false;
    m_batchBroken = false;
    m_batchName.clear();
    m_mutex.unlock();
    return result;
}

std::string UserDefault::unsavedReason() {
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    return m_onDisk ? "" : "the store file cannot be opened; values are kept for this run only";
}

bool UserDefault::takeSaveFailure() {
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    bool failed = m_saveFailed;
    m_saveFailed = false;
    return failed;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    std::string text;
    double number = 0.0;
    if (!read(key, text) || !textToNumber(text, number)) return defaultValue;
    return number != 0.0;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    std::string text;
    if (!read(key, text)) return defaultValue;
    long long whole = 0;
    if (parseWhole(text, whole)) return clampToInt(static_cast<double>(whole));
    double number = 0.0;
    return textToNumber(text, number) ? clampToInt(number) : defaultValue;
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    std::string text;
    float number = 0.0f;
    if (!read(key, text)) return defaultValue;
    auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    if (!text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size())
        return number;
    double wide = 0.0;
    return textToNumber(text, wide) ? static_cast<float>(wide) : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    std::string text;
    return read(key, text) ? text : defaultValue;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    write(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    write(key, std::to_string(value));
}

void UserDefault::setFloatForKey(const char* key, float value) { write(key, floatToText(value)); }

void UserDefault::setStringForKey(const char* key, const std::string& value) { write(key, value); }

bool UserDefault::hasKey(const char* key) {
    std::string ignored;
    return read(key, ignored);
}

// Every set has already been committed to disk.
void UserDefault::flush() {}

}  // namespace engine
