#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent key-value store, on SQLite. Every set is written through before it
// returns (so a value that was set survives a crash of the process); flush() is kept
// for callers that expect it. A damaged store file (not a database, or failing its
// integrity check) is renamed aside and a new one begun; a file that can be read but not
// written is copied into memory, so its values show while nothing reaches the disk.
// Sets that belong together go in one batch (one transaction). Any thread may use the store.
class UserDefault {
public:
    // What became of a set or a batch: on the disk, waiting for the batch it joined, or not
    // saved, with the reason in words a player can read ("the disk is full").
    struct CommitResult {
        enum class Status { Saved, Pending, NotSaved };
        Status status = Status::Saved;
        std::string reason;

        bool saved() const { return status == Status::Saved; }
        static CommitResult notSaved(std::string why) { return {Status::NotSaved, std::move(why)}; }
    };

    // The sets made while it lives land together or, after a crash or a failure, not at all.
    // A batch opened inside another joins it; the outermost one commits. It holds the store
    // for its life, so other threads' calls wait for it.
    class Batch {
    public:
        explicit Batch(const char* name = "");
        // On `store`, waiting at most `waitMs` for its write lock (0: only if it is free now).
        Batch(UserDefault& store, const char* name, int waitMs = kBusyTimeoutMs);
        // Commits unless commit() already did.
        ~Batch();
        // Commits now; the outermost batch's result (a batch inside another is Pending).
        CommitResult commit();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        UserDefault* m_store;
        CommitResult m_result;
    };

    // How long a set waits for another copy of the game that holds the store.
    static constexpr int kBusyTimeoutMs = 2000;

    static UserDefault* getInstance();
    // A store of its own at `path`, beside the shared one (which may be on another file):
    // opened as the shared one is, closed when it goes.
    static std::unique_ptr<UserDefault> openAt(const std::string& path);
    // Where the store lives; call before the first getInstance() use, or again to reopen.
    static void setStorePath(const std::string& path);
    static const std::string& getStorePath();
    // Closes the store (tests reopen it to check persistence).
    static void destroyInstance();
    // Called after each change that reached the file: a set outside a batch, a batch's
    // commit. The browser build copies the file to lasting storage then.
    static void setCommitListener(std::function<void()> listener);
    // Further listeners of the same moments, kept until removed by the number returned.
    static int addCommitListener(std::function<void()> listener);
    static void removeCommitListener(int id);

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0.0f);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");

    // Outside a batch each set commits on its own and says whether it reached the disk;
    // inside one it is Pending (or NotSaved once the batch broke).
    CommitResult setBoolForKey(const char* key, bool value);
    CommitResult setIntegerForKey(const char* key, int value);
    CommitResult setFloatForKey(const char* key, float value);
    CommitResult setStringForKey(const char* key, const std::string& value);

    // Every key with its value text, in key order.
    std::vector<std::pair<std::string, std::string>> entries();
    bool hasKey(const char* key);
    CommitResult removeKey(const char* key);
    void flush();

    // The batch calls behind Batch; each begin needs its commit. The outermost batch is Saved
    // only when its values reached the store file: not when it rolled back, a write in it
    // failed, or the store lives in memory only (a read-only copy, `:memory:`).
    // `waitMs` bounds the wait for the write lock of the outermost batch.
    void beginBatch(const char* name = "", int waitMs = kBusyTimeoutMs);
    CommitResult commitBatch();

    // True once something set could not be saved (another copy of the game held the store
    // past the wait, a full disk, a store that is read-only or kept in memory only); taking
    // it clears it.
    bool takeSaveFailure();
    bool hasSaveFailure() const { return m_saveFailed; }
    // Why the latest change was not saved ("" before any failure).
    std::string saveFailureReason();
    // Why nothing this store holds reaches the disk (its file is read-only, locked or cannot
    // be opened, so it lives in memory); "" for a store on disk.
    std::string unsavedReason();

    ~UserDefault();

private:
    enum class OpenResult { Opened, Busy, Damaged, ReadOnly, Failed };

    UserDefault();
    bool open(const std::string& path);
    OpenResult tryOpen(const std::string& path);
    OpenResult copyIntoMemory(const std::string& path);
    bool prepareStatements();
    void keepInMemory(const std::string& path, const std::string& why);
    static OpenResult classifyFailure(int sqliteCode);
    void close();
    bool read(const char* key, std::string& out);
    CommitResult write(const char* key, const std::string& value);
    CommitResult change(sqlite3_stmt* statement, const char* what);
    CommitResult landed();
    CommitResult noteFailure(int sqliteCode, const char* what);
    CommitResult fail(const std::string& reason);
    void killPoint();
    void committed();

    std::recursive_mutex m_mutex;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    bool m_writeFailureLogged = false;
    std::atomic<bool> m_saveFailed{false};
    std::string m_failureReason;
    // Set while the store lives in memory (a read-only copy, or no file at all).
    std::string m_unsaved;
    bool m_inMemoryByChoice = false;
    // Why the last open failed.
    std::string m_openFailure;
    // The open batch: its depth, whether its transaction began, whether a write in it failed.
    int m_batchDepth = 0;
    bool m_batchOpen = false;
    bool m_batchBroken = false;
    std::string m_batchFailure;
    std::string m_batchName;
    // Kill points of the kill test (BJ_STORE_KILL_AT=name:N): the Nth write or commit in a
    // batch of that name raises SIGKILL.
    std::string m_killBatch;
    long m_killAt = 0;
    long m_killSteps = 0;
};

}  // namespace engine
