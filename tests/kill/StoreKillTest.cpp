// Kills the game (SIGKILL, through the store's BJ_STORE_KILL_AT hook) at every store step of
// a batch: each write, just before the commit and just after it. The batches: the level's
// end-of-level save, the first-run grants, the crediting of purchases and rewards left
// pending, and the recording of a purchase arriving in play. After every kill the record
// must be whole, the old one or the new one, and the next start must open the store cleanly.
// Arguments: the bubblejars program, a scratch folder.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/UserDefault.h"
#include "state/UserData.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string g_program;
std::string g_scratch;
int g_failures = 0;

void check(bool ok, const std::string& what) {
    if (!ok) {
        std::printf("FAIL %s\n", what.c_str());
        ++g_failures;
    }
}

struct Run {
    bool killed = false;
    int exitCode = -1;
};

// The game on level 1, played by the built-in player to its end, on `store`, with the
// platform calls of `script` if one is given.
Run runGame(const std::string& store, const std::string& killAt, const std::string& script = "") {
    std::vector<std::string> args = {g_program, "--headless", "--autoplay", "--level", "1",
                                     "--seed",  "1",          "--save",     store};
    if (!script.empty()) {
        args.push_back("--script");
        args.push_back(script);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("BJ_STORE_KILL_AT=", 0) != 0) env.push_back(*e);
    if (!killAt.empty()) env.push_back("BJ_STORE_KILL_AT=" + killAt);
    env.push_back("SDL_VIDEODRIVER=dummy");
    env.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    Run run;
    if (posix_spawn(&pid, g_program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) return run;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void copyStore(const std::string& from, const std::string& to) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ignored;
        fs::remove(to + suffix, ignored);
        if (fs::exists(from + suffix)) fs::copy_file(from + suffix, to + suffix);
    }
}

bool filesMovedAside() {
    for (const auto& entry : fs::directory_iterator(g_scratch))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

// The values one batch writes, read through the game's own record.
using Record = std::vector<int>;

Record readRecord(const std::string& store, const std::function<Record(UserData*)>& read) {
    engine::UserDefault::setStorePath(store);
    Record record = read(UserData::sharedUserData());
    UserData::destroyInstance();
    engine::UserDefault::destroyInstance();
    return record;
}

std::string text(const Record& r) {
    std::string out;
    for (int v : r) out += std::to_string(v) + " ";
    return out;
}

struct Scenario {
    const char* batch;
    // Every step, or a sample: the first-run grants write three values for each level.
    bool everyStep;
    std::function<Record(UserData*)> read;
    // Platform calls during the run (a script file), or none. A call the kill cut short is
    // not made again by the next start, which keeps what the kill left.
    std::string script = "";
};

void runScenario(const Scenario& scenario, const std::string& seedStore) {
    const std::string store = g_scratch + "/" + scenario.batch + ".db";
    const std::string newStore = g_scratch + "/" + scenario.batch + "-new.db";
    copyStore(seedStore, store);
    const Record oldRecord = readRecord(store, scenario.read);
    copyStore(seedStore, newStore);
    Run whole = runGame(newStore, "", scenario.script);
    check(whole.exitCode == 0, std::string(scenario.batch) + ": the run without a kill ends cleanly");
    const Record newRecord = readRecord(newStore, scenario.read);
    check(oldRecord != newRecord, std::string(scenario.batch) + ": the batch changes the record");

    int points = 0, oldSeen = 0, newSeen = 0;
    // Kills at `step`; false when the run got past the batch's last step.
    auto killAt = [&](int step) {
        copyStore(seedStore, store);
        const auto started = std::chrono::steady_clock::now();
        Run run = runGame(store, std::string(scenario.batch) + ":" + std::to_string(step), scenario.script);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        if (!run.killed) {
            check(run.exitCode == 0, std::string(scenario.batch) + ": a run past the last kill point ends cleanly");
            return false;
        }
        ++points;
        const Record after = readRecord(store, scenario.read);
        const bool isOld = after == oldRecord, isNew = after == newRecord;
        oldSeen += isOld;
        newSeen += isNew;
        check(isOld || isNew, std::string(scenario.batch) + " step " + std::to_string(step) + ": half a record: " +
                                  text(after) + "(old " + text(oldRecord) + ", new " + text(newRecord) + ")");
        // The next start opens the store as it is and plays on.
        Run next = runGame(store, "");
        check(next.exitCode == 0 && !filesMovedAside(),
              std::string(scenario.batch) + " step " + std::to_string(step) + ": the next start is clean");
        const Record expected = scenario.script.empty() ? newRecord : after;
        check(readRecord(store, scenario.read) == expected,
              std::string(scenario.batch) + " step " + std::to_string(step) + ": the next start saves " +
                  (scenario.script.empty() ? "the new record" : "what the kill left, credited"));
        std::printf("%s kill point %d: %s record (run %.0f ms)\n", scenario.batch, step,
                    isOld ? "old" : isNew ? "new" : "HALF", ms);
        return true;
    };
    if (scenario.everyStep) {
        for (int step = 1; step < 1000 && killAt(step); ++step) {
        }
    } else {
        // Doubling steps to pass the end, then a search for the last one; both ends tested.
        int killed = 0, passed = 0;
        for (int step = 1; step < (1 << 20); step *= 2) {
            if (!killAt(step)) {
                passed = step;
                break;
            }
            killed = step;
        }
        while (passed - killed > 1) {
            const int mid = (killed + passed) / 2;
            (killAt(mid) ? killed : passed) = mid;
        }
        if (killed > 1) killAt(killed - 1);
        std::printf("%s: %d store steps in the batch\n", scenario.batch, killed);
    }
    check(points >= 3, std::string(scenario.batch) + ": at least three kill points");
    check(oldSeen > 0 && newSeen > 0, std::string(scenario.batch) + ": kills before and after the commit");
    std::printf("%s: %d kill points, %d old, %d new\n", scenario.batch, points, oldSeen, newSeen);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: store_kill_test PROGRAM SCRATCH\n");
        return 2;
    }
    g_program = argv[1];
    g_scratch = argv[2];
    std::error_code ignored;
    fs::remove_all(g_scratch, ignored);
    fs::create_directories(g_scratch);

    const std::string empty = g_scratch + "/empty.db";
    // A store that has had its first run, level 1 set back to unplayed: the level's end changes it.
    const std::string started = g_scratch + "/started.db";
    runGame(started, "");
    {
        engine::UserDefault::setStorePath(started);
        UserData* user = UserData::sharedUserData();
        user->SetLevelScore(1, 0);
        user->SetLevelHighScore(1, 0);
        user->SetLevelStarNum(1, 0);
        user->SetValueByKey("UNLOCK_LEVEL", "1");
        UserData::destroyInstance();
        engine::UserDefault::destroyInstance();
    }

    runScenario({"level-end", true,
                 [](UserData* u) {
                     return Record{u->GetLevelScore(1), u->GetLevelHighScore(1), u->GetLevelStarNum(1),
                                   u->GetUnlockLevel()};
                 }},
                started);
    runScenario({"first-run", false,
                 [](UserData* u) {
                     // Not the unlocked level: the level's end, later in the run, moves it.
                     return Record{u->GetLevelDataInited() ? 1 : 0, u->GetUserGold(), u->GetXXSkillNum(1),
                                   u->HasNumberForKey("LEVEL_STAR_7") ? 1 : 0};
                 }},
                empty);
    // Credits paid before the last run died: three packs, two rewards' coins, and a purchase in
    // the list older builds kept. The start credits them all and clears them.
    const char* const pendingKeys[] = {"PENDING_PACK_1", "PENDING_PACK_2", "PENDING_REWARD_COINS", "PENDING_CREDITS"};
    const std::string pending = g_scratch + "/pending.db";
    copyStore(started, pending);
    engine::UserDefault::setStorePath(pending);
    {
        engine::UserDefault* kv = engine::UserDefault::getInstance();
        kv->setStringForKey("PENDING_PACK_1", "2");
        kv->setStringForKey("PENDING_PACK_2", "1");
        kv->setStringForKey("PENDING_REWARD_COINS", "40");
        kv->setStringForKey("PENDING_CREDITS", "quillfern.coins3;");
    }
    engine::UserDefault::destroyInstance();
    runScenario({"purchase", true,
                 [&pendingKeys](UserData* u) {
                     Record record{u->GetUserGold()};
                     for (const char* key : pendingKeys) record.push_back(engine::UserDefault::getInstance()->hasKey(key));
                     return record;
                 }},
                pending);
    // A purchase arriving while the game runs: recorded in the store before paySucc returns.
    // The record is what the player is owed, coins plus the pack still to credit.
    const std::string script = g_scratch + "/purchase.script";
    if (std::FILE* file = std::fopen(script.c_str(), "w")) {
        std::fputs("30 purchase quillfern.coins1\n", file);
        std::fclose(file);
    }
    runScenario({"pending-credit", true,
                 [](UserData* u) {
                     engine::UserDefault* kv = engine::UserDefault::getInstance();
                     return Record{u->GetUserGold() + 100 * kv->getIntegerForKey("PENDING_PACK_1", 0)};
                 },
                 script},
                started);
    std::printf(g_failures == 0 ? "all kill points left a whole record\n" : "%d failures\n", g_failures);
    return g_failures == 0 ? 0 : 1;
}
