/*
 * Stores text values by key in one SQLite table and converts them to bool, int, float or string on
 * reading. Opening looks at the file first, then uses it on disk, copies it into memory when it
 * cannot be written, or moves it aside when damaged; failing that, values live in memory for the
 * run. Sets and removals end in change(), which commits at once or leaves the outcome to the
 * outermost batch. A commit that reaches the disk then runs the listeners. A recursive mutex
 * guards the store, and a batch holds it from begin to commit, so both must happen on one thread.
 */
#include "engine/platform/UserDefault.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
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
#include <span>
#include <system_error>

#include <unistd.h>

#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

std::unique_ptr<UserDefault> g_instance;
std::mutex g_instanceMutex;

// An empty string means no path was chosen yet; getStorePath then fills in the default.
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

// What lies at the store's path, looked at before SQLite touches it: SQLite would open a file
// that is no database far enough to reset its log, so such a file is moved aside first, with
// its log as it was. A folder or a device there is never moved.
enum class FileKind { Absent, Database, NotDatabase, NotAFile, Unreadable };

FileKind kindOfFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return FileKind::Absent;
    if (!std::filesystem::is_regular_file(status)) return FileKind::NotAFile;
    // SQLite takes a zero-length file for a new, empty database, so it must not be moved aside as
    // foreign.
    if (std::filesystem::file_size(path, error) == 0 && !error) return FileKind::Database;
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileKind::Unreadable;
    // Fifteen characters and the closing NUL make up the 16-byte header, and the NUL is compared
    // too. A file shorter than that fails the gcount test and is NotDatabase.
    static const char magic[16] = "SQLite format 3";
    char header[sizeof magic] = {};
    in.read(header, sizeof header);
    return in.gcount() == sizeof header && std::memcmp(header, magic, sizeof magic) == 0 ? FileKind::Database
                                                                                        : FileKind::NotDatabase;
}

// WAL mode writes beside the file, so its folder must take new files too.
bool canWrite(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare name such as "store.db" has no parent path, and access() on an empty string would
    // fail.
    if (folder.empty()) folder = ".";
    return ::access(path.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0;
}

// The words the store notice and the built-in player's verdict show; the system's own error,
// when there is one, says it best.
std::string reasonFor(int sqliteCode, int systemError = 0) {
    // The system error is looked at first because it is more precise: an SQLITE_IOERR caused by
    // ENOSPC reads "the disk is full", not "the disk could not be written".
    switch (systemError) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EROFS:
            return "the save file is read-only";
        case EFBIG:
            return "the save file may not grow";
        default:
            break;
    }
    // The low byte is the primary code; extended codes add detail above it. SQLITE_IOERR_WRITE is
    // 778 = 3 * 256 + 10, and 778 & 0xff gives 10, SQLITE_IOERR.
    switch (sqliteCode & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "the save file is locked by another program";
        case SQLITE_READONLY:
            return "the save file is read-only";
        case SQLITE_IOERR:
            return "the disk could not be written";
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "the save file cannot be opened";
        case SQLITE_NOMEM:
            return "memory ran out";
        default:
            return sqlite3_errstr(sqliteCode);
    }
}

// SQLITE_OK for a sound file, SQLITE_CORRUPT when the check finds damage, else why it could
// not run.
int quickCheck(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (code != SQLITE_OK) return code;
    code = sqlite3_step(check);
    // A sound file answers with the single row "ok" and then SQLITE_DONE; a different text or a
    // further row means damage. Codes such as SQLITE_BUSY match neither branch and pass through
    // unchanged, so a check that could not run is not mistaken for damage.
    if (code == SQLITE_ROW) {
        const unsigned char* answer = sqlite3_column_text(check, 0);
        const bool ok = answer && std::string(reinterpret_cast<const char*>(answer)) == "ok" &&
                        sqlite3_step(check) == SQLITE_DONE;
        code = ok ? SQLITE_OK : SQLITE_CORRUPT;
    } else if (code == SQLITE_DONE) {
        code = SQLITE_CORRUPT;
    }
    sqlite3_finalize(check);
    return code;
}

// A path as a URI file name, for SQLite's read-only and immutable opens.
std::string fileUri(const std::string& path, const char* query) {
    static const char digits[] = "0123456789ABCDEF";
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    // The byte must be unsigned, or one above 0x7f would give a negative index into digits. '?'
    // and '#' would end the path early and '%' would start an escape, so they are escaped: '#' is
    // 0x23, which gives digits[2] and digits[3], "%23".
    for (unsigned char c : path) {
        if (c <= ' ' || c >= 0x7f || c == '%' || c == '?' || c == '#') {
            uri += '%';
            uri += digits[c >> 4];
            uri += digits[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?" + query;
}

const char* const kSelectSql = "SELECT value FROM kv WHERE key = ?1";
const char* const kUpsertSql =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
    "excluded.value";
const char* const kDeleteSql = "DELETE FROM kv WHERE key = ?1";

// The primary key on key is what the upsert's ON CONFLICT (key) relies on; without it that
// statement would not prepare.
const char* const kCreateSql = "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value TEXT)";

// Each set commits on its own; WAL with synchronous=FULL makes that commit durable.
int configure(sqlite3* db) {
    // exec looks at the result code and not at the mode SQLite answers with, so a ":memory:"
    // store, which cannot use WAL, passes here as well.
    if (!exec(db, "PRAGMA journal_mode=WAL") || !exec(db, "PRAGMA synchronous=FULL")) return sqlite3_errcode(db);
    // The check comes before the table is made, so a damaged file is reported before anything is
    // added to it.
    if (int code = quickCheck(db); code != SQLITE_OK) return code;
    return exec(db, kCreateSql) ? SQLITE_OK : sqlite3_errcode(db);
}

bool prepare(sqlite3* db, const char* sql, sqlite3_stmt** statement) {
    return sqlite3_prepare_v2(db, sql, -1, statement, nullptr) == SQLITE_OK;
}

// A name nobody holds yet, so two damaged files in the same second both stay kept.
std::string asideName(const std::string& path) {
    std::string base =
        path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string name = base;
    // The log is renamed along with the file, so a leftover "-wal" under the new name also counts
    // as taken. The names tried run base, base-1, base-2 and so on.
    for (int n = 1; fileExists(name) || fileExists(name + "-wal"); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

bool moveAside(const std::string& path, std::string& asidePath) {
    asidePath = asideName(path);
    std::error_code error;
    // The database goes first: if it cannot be moved, its log has not been touched and the pair
    // stays together.
    std::filesystem::rename(path, asidePath, error);
    if (error) return false;
    // The companions take the same new name, so SQLite finds the log beside the kept file and does
    // not apply it to the new store made at the old path.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        if (fileExists(path + suffix))
            std::filesystem::rename(path + suffix, asidePath + suffix, ignored);
    }
    return true;
}

// The whole text must be a number: "12abc" stops at 'a' and is refused, as is "12.5" here. A
// refused text may still have changed out (to 12 in both cases), so look at the result before
// using it.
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
    // NaN compares false with both limits and would reach the cast, which is undefined for it and
    // for values out of int's range. Otherwise 3e9 gives INT_MAX and -2.9 is cut to -2.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

std::string floatToText(float value) {
    char text[32];
    // to_chars without a precision writes the shortest text that reads back as the same float, so
    // 0.1f is stored as "0.1". It adds no closing NUL, hence the string built from two pointers.
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace

// The lock is held while the store opens, so a second thread waits for a finished store. The mutex
// is not recursive: nothing run from open() may call getInstance.
UserDefault* UserDefault::getInstance() {
    std::lock_guard<std::mutex> guard(g_instanceMutex);
    if (!g_instance) {
        g_instance.reset(new UserDefault());
        g_instance->open(getStorePath());
        Context::adopt(g_instance.get(), [] {
            std::lock_guard<std::mutex> gone(g_instanceMutex);
            g_instance.reset();
        });
    }
    return g_instance.get();
}

// The caller owns this store, which is separate from the shared instance. It is returned even when
// the file could not be used; unsavedReason() tells that case.
std::unique_ptr<UserDefault> UserDefault::openAt(const std::string& path) {
    std::unique_ptr<UserDefault> store(new UserDefault());
    store->open(path);
    return store;
}

void UserDefault::setStorePath(const std::string& path) {
    // An empty path brings back the default at the next getStorePath. A live instance is reopened
    // at once, and the old store's values are not carried over.
    storePathSetting() = path;
    if (g_instance) g_instance->open(getStorePath());
}

const std::string& UserDefault::getStorePath() {
    std::string& path = storePathSetting();
    if (path.empty()) path = FileUtils::getInstance()->getWritablePath() + "store.db";
    return path;
}

void UserDefault::destroyInstance() {
    UserDefault* current = nullptr;
    {
        // The lock is dropped before destroyAdopted because the callback registered in getInstance
        // takes the same non-recursive mutex.
        std::lock_guard<std::mutex> guard(g_instanceMutex);
        current = g_instance.get();
    }
    Context::destroyAdopted(current);
}

// Every store takes the kill test's hook: "name:N".
UserDefault::UserDefault() {
    if (const char* kill = std::getenv("BJ_STORE_KILL_AT")) {
        // The last colon splits the text, so a batch name may hold colons: "a:b:3" gives the name
        // "a:b" and step 3. A count that is no number becomes 0, which killPoint takes as off.
        const char* colon = std::strrchr(kill, ':');
        if (colon && colon != kill) {
            m_killBatch.assign(kill, colon);
            m_killAt = std::strtol(colon + 1, nullptr, 10);
        }
    }
}

UserDefault::~UserDefault() { close(); }

void UserDefault::close() {
    // A batch still open when the store closes never committed.
    if (m_batchOpen && m_db) exec(m_db, "ROLLBACK");
    m_batchOpen = false;
    // Batch objects may still be alive when the store closes or is reopened. Marking their batch
    // broken makes their later writes fail with this reason instead of committing singly in the
    // next store.
    m_batchBroken = m_batchDepth > 0;
    m_batchFailure = "the store was closed";
    // Statements are finalized before their connection, which would otherwise stay alive behind
    // sqlite3_close_v2. SQLite ignores null in these calls, so close() may run repeatedly or on a
    // half-opened store.
    sqlite3_finalize(m_select);
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    sqlite3_close_v2(m_db);
    m_select = nullptr;
    m_upsert = nullptr;
    m_delete = nullptr;
    m_db = nullptr;
    // The next store opened may log its first write failure again.
    m_writeFailureLogged = false;
}

// A locked store, a full disk, a failing disk or a file the program may not write says
// nothing about the file itself, so only the other failures move it aside.
UserDefault::OpenResult UserDefault::classifyFailure(int sqliteCode) {
    // The mask drops the extended part, as in reasonFor. The default takes in SQLITE_CORRUPT and
    // SQLITE_NOTADB but also a plain SQLITE_ERROR, such as a kv table without the expected
    // columns. A code that should not get the file moved aside needs its own case here.
    switch (sqliteCode & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return OpenResult::Busy;
        case SQLITE_READONLY:
            return OpenResult::ReadOnly;
        case SQLITE_FULL:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return OpenResult::Failed;
        default:
            return OpenResult::Damaged;
    }
}

bool UserDefault::prepareStatements() {
    // Preparing looks up the table and its columns, so kv must exist by now. If a later statement
    // fails, the earlier ones stay in their members until close() finalizes them.
    return prepare(m_db, kSelectSql, &m_select) && prepare(m_db, kUpsertSql, &m_upsert) &&
           prepare(m_db, kDeleteSql, &m_delete);
}

UserDefault::OpenResult UserDefault::tryOpen(const std::string& path) {
    // The old connection goes first. On return the members are either all ready (Opened) or all
    // null.
    close();
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // After a failed open SQLite normally still hands back a connection that carries the
        // error; it is null when not even that could be allocated.
        const int code = m_db ? sqlite3_errcode(m_db) : SQLITE_CANTOPEN;
        m_openFailure = reasonFor(code, m_db ? sqlite3_system_errno(m_db) : 0);
        OpenResult result = classifyFailure(code);
        close();
        // SQLite reads the file's contents later than this, so a failure to open says nothing
        // about damage and must not get the file moved aside.
        return result == OpenResult::Damaged ? OpenResult::Failed : result;
    }
    // Another copy of the game may hold the lock for a moment; that is no damage.
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    const int code = configure(m_db);
    if (code == SQLITE_OK && prepareStatements()) {
        // SQLite quietly falls back to a read-only connection when the file cannot be opened for
        // writing, so success alone does not prove the store can save.
        if (sqlite3_db_readonly(m_db, "main") == 0) return OpenResult::Opened;
        close();
        return OpenResult::ReadOnly;
    }
    // The code and the system error are taken before close(), which ends the connection they are
    // read from.
    const int failure = code != SQLITE_OK ? code : sqlite3_errcode(m_db);
    m_openFailure = reasonFor(failure, sqlite3_system_errno(m_db));
    OpenResult result = classifyFailure(failure);
    close();
    return result;
}

// A store the program may read but not write: its values are copied into a database in
// memory, where the game may change them for this run. Without a log beside it the file is
// read as immutable, which leaves no lock files behind; with one (a run that was killed) it
// is read through the log first, which needs them.
UserDefault::OpenResult UserDefault::copyIntoMemory(const std::string& path) {
    close();
    OpenResult result = OpenResult::Failed;
    std::error_code error;
    // file_size returns the largest possible number when the log is missing, which is above 0, so
    // the error must be tested too.
    const bool hasLog = std::filesystem::file_size(path + "-wal", error) > 0 && !error;
    const char* const withLog[] = {"mode=ro", "immutable=1"};
    const char* const withoutLog[] = {"immutable=1"};
    // With a log, the first try reads through it; the second ignores it, giving up values that
    // were still in the log in return for those in the main file.
    for (const char* query : hasLog ? std::span<const char* const>(withLog) : std::span<const char* const>(withoutLog)) {
        sqlite3* source = nullptr;
        const std::string uri = fileUri(path, query);
        int code = sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (code == SQLITE_OK) {
            sqlite3_busy_timeout(source, kBusyTimeoutMs);
            code = quickCheck(source);
        }
        if (code == SQLITE_OK && sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_backup* copy = sqlite3_backup_init(m_db, "main", source, "main");
            // A page count of -1 copies everything in one step, and success is SQLITE_DONE, not
            // SQLITE_OK. A failed init leaves its error on the destination, m_db.
            code = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(m_db);
            sqlite3_backup_finish(copy);
            // The source may be an empty file without a table, so kv is created in the copy before
            // the statements that need it.
            if (code == SQLITE_DONE && exec(m_db, kCreateSql) && prepareStatements()) {
                sqlite3_close_v2(source);
                return OpenResult::Opened;
            }
            close();
        }
        sqlite3_close_v2(source);
        result = classifyFailure(code);
        // A damaged or locked file ends the tries; other failures go on to the next query, if
        // there is one.
        if (result == OpenResult::Damaged || result == OpenResult::Busy) break;
    }
    return result == OpenResult::ReadOnly ? OpenResult::Failed : result;
}

void UserDefault::keepInMemory(const std::string& path, const std::string& why) {
    logLine("STORE", "[%s] cannot be opened (%s); values are kept for this run only", path.c_str(), why.c_str());
    // tryOpen leaves m_unsaved alone, so the reason is set afterwards. While it is set, landed()
    // reports writes as not saved although the memory database took them; fail() raises the flag
    // now, before any write.
    tryOpen(":memory:");
    m_unsaved = why;
    fail(why);
}

// A store that cannot be used is moved aside and a new one begun; one that cannot be written
// (read-only, or a full disk that cannot even take its lock files) is read into memory; if
// even that fails the values live in memory for this run, so the game never sees an error.
// True when the store is on disk.
bool UserDefault::open(const std::string& path) {
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    // An empty m_unsaved is the mark of a store on disk, so the text left from an earlier open has
    // to go first.
    m_unsaved.clear();
    m_inMemoryByChoice = path == ":memory:";
    m_openFailure = "the save file cannot be opened";
    // Asked for by name (the level checker, the editor's runs): kept for the run, never saved,
    // and nothing to tell the player about.
    if (m_inMemoryByChoice) {
        tryOpen(path);
        // The reason is set without fail(), so writes report that they are not saved but
        // takeSaveFailure stays quiet.
        m_unsaved = "the store is kept in memory only";
        return false;
    }
    const FileKind kind = kindOfFile(path);
    if (kind == FileKind::NotAFile || kind == FileKind::Unreadable) {
        close();
        keepInMemory(path, kind == FileKind::NotAFile ? "the save file is not a file" : "the save file cannot be read");
        return false;
    }
    // A foreign file and a database that cannot be written are decided here without SQLite opening
    // them for writing. An absent file goes to tryOpen, which creates it.
    OpenResult result = kind == FileKind::NotDatabase                       ? OpenResult::Damaged
                        : kind == FileKind::Database && !canWrite(path) ? OpenResult::ReadOnly
                                                                          : tryOpen(path);
    // A locked file is not read behind its holder's back: it may be halfway through a write.
    if (kind == FileKind::Database && (result == OpenResult::ReadOnly || result == OpenResult::Failed)) {
        const std::string why = result == OpenResult::ReadOnly ? reasonFor(SQLITE_READONLY) : m_openFailure;
        const OpenResult copied = copyIntoMemory(path);
        if (copied == OpenResult::Opened) {
            logLine("STORE", "[%s] cannot be written (%s): its values are shown, nothing is saved this run",
                    path.c_str(), why.c_str());
            m_unsaved = why;
            fail(why);
            return false;
        }
        // Damage found while copying outranks the earlier result, so the file takes the path below
        // and is moved aside.
        if (copied == OpenResult::Damaged) result = copied;
    }
    if (result == OpenResult::Opened) return true;
    std::string asidePath;
    if (result == OpenResult::Damaged && kindOfFile(path) != FileKind::Absent && moveAside(path, asidePath)) {
        // The path is free now, so this open creates an empty store there.
        if (tryOpen(path) == OpenResult::Opened) {
            logLine("STORE", "[%s] was damaged; moved aside to %s, starting an empty store",
                    path.c_str(), asidePath.c_str());
            return true;
        }
    }
    keepInMemory(path, result == OpenResult::Busy      ? reasonFor(SQLITE_BUSY)
                       : result == OpenResult::Damaged ? "the save file is damaged and cannot be moved aside"
                                                       : m_openFailure);
    return false;
}

bool UserDefault::read(const char* key, std::string& out) {
    assert(key && "a store key is required");
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    // A closed store reads like a missing key, and in both cases out is left as it was.
    if (!key || !m_select) return false;
    sqlite3_bind_text(m_select, 1, key, -1, SQLITE_TRANSIENT);
    bool found = sqlite3_step(m_select) == SQLITE_ROW;
    if (found) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_select, 0));
        // The length comes from SQLite, so a text with NUL bytes inside survives. A NULL value is
        // read as an empty text and still counts as found. The copy has to be made before the
        // reset, which ends the life of the column pointer.
        out.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(m_select, 0)));
    }
    // Without the reset the statement would keep its read transaction open and refuse the next
    // bind.
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
    return found;
}

UserDefault::CommitResult UserDefault::write(const char* key, const std::string& value) {
    assert(key && "a store key is required");
    // A batch on this thread already holds the mutex, so it must be recursive; other threads wait
    // here until that batch has ended.
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!key || !m_upsert) return CommitResult::notSaved("the store is closed");
    // A batch whose transaction could not begin, or broke, saves nothing more: the rest
    // landing alone would be half a record.
    if (m_batchDepth > 0 && (!m_batchOpen || m_batchBroken)) return CommitResult::notSaved(m_batchFailure);
    killPoint();
    sqlite3_bind_text(m_upsert, 1, key, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(m_upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return change(m_upsert, "a value could not be written");
}

// Runs a bound write or removal: outside a batch it is a commit of its own.
UserDefault::CommitResult UserDefault::change(sqlite3_stmt* statement, const char* what) {
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (code != SQLITE_DONE) {
        CommitResult failed = noteFailure(code, what);
        if (m_batchDepth > 0) {
            // One failed write spoils the whole batch: later writes are refused with this reason
            // and the outermost commit rolls back.
            m_batchBroken = true;
            m_batchFailure = failed.reason;
        }
        return failed;
    }
    if (m_batchDepth > 0) return {CommitResult::Status::Pending, ""};
    return landed();
}

// A commit that went through: on the disk, or only in the memory copy.
UserDefault::CommitResult UserDefault::landed() {
    // The statement succeeded in all three cases. Memory by choice is reported without raising the
    // failure flag, a forced memory copy raises it, and a store on disk alone tells the listeners.
    if (m_inMemoryByChoice) return CommitResult::notSaved(m_unsaved);
    if (!m_unsaved.empty()) return fail(m_unsaved);
    committed();
    return {};
}

std::vector<std::pair<std::string, std::string>> UserDefault::entries() {
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    std::vector<std::pair<std::string, std::string>> all;
    // It runs on the store's own connection, so within a batch it also shows that batch's
    // uncommitted values. An empty list may also mean a closed store or a failed query.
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

UserDefault::CommitResult UserDefault::removeKey(const char* key) {
    assert(key && "a store key is required");
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!key || !m_delete) return CommitResult::notSaved("the store is closed");
    if (m_batchDepth > 0 && (!m_batchOpen || m_batchBroken)) return CommitResult::notSaved(m_batchFailure);
    killPoint();
    sqlite3_bind_text(m_delete, 1, key, -1, SQLITE_TRANSIENT);
    // Removing a key that is not there deletes no row and still counts as a success.
    return change(m_delete, "a value could not be removed");
}

UserDefault::CommitResult UserDefault::noteFailure(int sqliteCode, const char* what) {
    // Failures after the first are not logged until close() clears the mark, but each one passing
    // here is still recorded through fail().
    if (!m_writeFailureLogged) {
        m_writeFailureLogged = true;
        logLine("STORE", "%s: %s", what, sqlite3_errstr(sqliteCode));
    }
    return fail(reasonFor(sqliteCode, m_db ? sqlite3_system_errno(m_db) : 0));
}

UserDefault::CommitResult UserDefault::fail(const std::string& reason) {
    m_failureReason = reason;
    m_saveFailed = true;
    return CommitResult::notSaved(reason);
}

static std::function<void()>& commitListener() {
    static std::function<void()> listener;
    return listener;
}

// Shared by all stores in the process. Ids start at 1 and count up without reuse, so an old id
// cannot remove a newer listener.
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

// Called with the store's mutex held. A listener may use the store on this thread, but waiting for
// another thread that needs the store would hang, and setting a value outside a batch starts this
// again.
void UserDefault::committed() {
    if (commitListener()) commitListener()();
    std::vector<std::function<void()>> others;
    {
        CommitListeners& listeners = commitListeners();
        std::lock_guard<std::mutex> guard(listeners.lock);
        // The listeners are copied and then called without the list's lock, so they may add or
        // remove listeners. One removed meanwhile by another thread can still be called once.
        for (const auto& entry : listeners.all) others.push_back(entry.second);
    }
    for (const auto& listener : others) listener();
}

void UserDefault::killPoint() {
    // Steps are counted before each write or removal, before COMMIT and after it. With two sets,
    // step 3 dies with both made but uncommitted, step 4 with both committed. Outside a batch
    // m_batchName is empty and cannot match. SIGKILL cannot be caught, so no destructor or
    // rollback runs.
    if (m_killAt <= 0 || m_killBatch.empty() || m_batchName != m_killBatch) return;
    if (++m_killSteps == m_killAt) std::raise(SIGKILL);
}

UserDefault::Batch::Batch(const char* name) : Batch(*UserDefault::getInstance(), name) {}

UserDefault::Batch::Batch(UserDefault& store, const char* name, int waitMs) : m_store(&store) {
    m_store->beginBatch(name, waitMs);
}

UserDefault::Batch::~Batch() {
    // Leaving the scope commits, even when an exception ends it; a failed write is what turns it
    // into a rollback. The result is lost here, so call commit() to learn it.
    if (m_store) m_store->commitBatch();
}

UserDefault::CommitResult UserDefault::Batch::commit() {
    if (m_store) {
        m_result = m_store->commitBatch();
        // Clearing the pointer keeps the destructor from committing again; further calls return
        // the first result.
        m_store = nullptr;
    }
    return m_result;
}

void UserDefault::beginBatch(const char* name, int waitMs) {
    // Locked by hand because commitBatch does the unlocking: one unlock for each begin, nested
    // ones included.
    m_mutex.lock();
    // A nested batch joins the outer transaction, so its own name and waiting time have no effect.
    if (m_batchDepth++ > 0) return;
    m_batchName = name ? name : "";
    m_batchBroken = false;
    m_batchOpen = false;
    m_batchFailure = "the store is closed";
    // The depth stays raised and the mutex held on this path too, so commitBatch must still
    // follow.
    if (!m_db) return;
    // IMMEDIATE takes the write lock now (waiting the busy timeout), so no set in the batch
    // finds the store taken halfway.
    if (waitMs != kBusyTimeoutMs) sqlite3_busy_timeout(m_db, std::max(0, waitMs));
    int code = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (waitMs != kBusyTimeoutMs) sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    m_batchOpen = code == SQLITE_OK;
    if (!m_batchOpen) m_batchFailure = noteFailure(code, "a batch of values could not be saved").reason;
}

UserDefault::CommitResult UserDefault::commitBatch() {
    // With no batch open this call has no lock to give back, so it leaves before any unlock.
    if (m_batchDepth == 0) return CommitResult::notSaved("no batch is open");
    if (--m_batchDepth > 0) {
        // An inner commit can promise nothing: it answers Pending, or the reason once the batch is
        // already lost, and leaves the transaction to the outermost one.
        const bool lost = !m_batchOpen || m_batchBroken;
        CommitResult joined = lost ? CommitResult::notSaved(m_batchFailure) : CommitResult{CommitResult::Status::Pending, ""};
        m_mutex.unlock();
        return joined;
    }
    // Starts as a failure and is replaced when COMMIT is tried, so a batch that never began, broke
    // or lost its store reports why.
    CommitResult result = CommitResult::notSaved(m_batchFailure);
    if (m_batchOpen && m_db) {
        if (m_batchBroken) {
            exec(m_db, "ROLLBACK");
        } else {
            killPoint();
            int code = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
            if (code != SQLITE_OK) {
                // The failure is noted before the rollback, which would overwrite the system
                // error. The rollback is needed because a COMMIT that fails, for example as busy,
                // can leave the transaction open.
                result = noteFailure(code, "a batch of values could not be saved");
                exec(m_db, "ROLLBACK");
            } else {
                result = landed();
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

bool UserDefault::takeSaveFailure() {
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    // Reading and clearing under one lock reports a failure once; several failures since the last
    // call count as one. The reason text stays for saveFailureReason.
    bool failed = m_saveFailed;
    m_saveFailed = false;
    return failed;
}

std::string UserDefault::saveFailureReason() {
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    return m_failureReason;
}

std::string UserDefault::unsavedReason() {
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    return m_unsaved;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    std::string text;
    double number = 0.0;
    // "true", "1" and "0.5" are true, "false" and "0" are false; a text such as "yes" is no number
    // and gives the default.
    if (!read(key, text) || !textToNumber(text, number)) return defaultValue;
    return number != 0.0;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    std::string text;
    if (!read(key, text)) return defaultValue;
    long long whole = 0;
    // "3000000000" fits long long and is clamped to INT_MAX. Going through double loses digits
    // only far beyond int's range, where the clamp decides anyway. "12.7" fails here and becomes
    // 12 below, and "true" becomes 1.
    if (parseWhole(text, whole)) return clampToInt(static_cast<double>(whole));
    double number = 0.0;
    return textToNumber(text, number) ? clampToInt(number) : defaultValue;
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    std::string text;
    float number = 0.0f;
    if (!read(key, text)) return defaultValue;
    // Parsing straight to float avoids rounding twice, so a value written by setFloatForKey comes
    // back exactly. The double route below serves texts such as "true".
    auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    if (!text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size())
        return number;
    double wide = 0.0;
    return textToNumber(text, wide) ? static_cast<float>(wide) : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    std::string text;
    // A stored empty text is returned as it is; the default stands in for a missing key or a
    // closed store.
    return read(key, text) ? text : defaultValue;
}

UserDefault::CommitResult UserDefault::setBoolForKey(const char* key, bool value) {
    return write(key, value ? "true" : "false");
}

UserDefault::CommitResult UserDefault::setIntegerForKey(const char* key, int value) {
    return write(key, std::to_string(value));
}

UserDefault::CommitResult UserDefault::setFloatForKey(const char* key, float value) {
    return write(key, floatToText(value));
}

UserDefault::CommitResult UserDefault::setStringForKey(const char* key, const std::string& value) {
    return write(key, value);
}

bool UserDefault::hasKey(const char* key) {
    std::string ignored;
    return read(key, ignored);
}

// Every set has already been committed to disk.
void UserDefault::flush() {}

}  // namespace engine
