// store_holder DB COMMAND...: holds DB exclusively locked (as another copy of the game in the
// middle of a save would) while COMMAND runs; exits with its status.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: store_holder DB COMMAND...\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(argv[1], &db) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM sqlite_master",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "store_holder: %s cannot be locked: %s\n", argv[1], sqlite3_errmsg(db));
        return 2;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
