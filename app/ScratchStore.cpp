#include "ScratchStore.h"

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The process a scratch file belongs to, from "USE-PID.db" and its companions; 0 when the
// name is none of ours.
long ownerOf(const std::string& name) {
    const size_t db = name.rfind(".db");
    const size_t dash = db == std::string::npos ? std::string::npos : name.rfind('-', db);
    if (dash == std::string::npos) return 0;
    const std::string tail = name.substr(db + 3);
    if (!tail.empty() && tail != "-wal" && tail != "-shm" && tail != "-journal") return 0;
    const std::string digits = name.substr(dash + 1, db - dash - 1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) return 0;
    return std::strtol(digits.c_str(), nullptr, 10);
}

// A process killed a moment ago may linger as a zombie until it is reaped: it is gone too.
bool gone(long pid) {
    if (pid <= 0) return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0) return errno == ESRCH;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

}  // namespace

std::string ScratchStore::folder() {
    std::error_code error;
    fs::path temp = fs::temp_directory_path(error);
    if (error) temp = "/tmp";
    // One folder a user: another user's folder in a shared /tmp is not ours to write.
    return (temp / ("bubblejars-scratch-" + std::to_string(static_cast<long>(::getuid())))).string();
}

std::string ScratchStore::pathFor(const std::string& use) {
    std::error_code error;
    fs::create_directories(folder(), error);
    fs::permissions(folder(), fs::perms::owner_all, fs::perm_options::replace, error);
    return (fs::path(folder()) / (use + "-" + std::to_string(static_cast<long>(::getpid())) + ".db")).string();
}

int ScratchStore::removeStale() {
    std::error_code error;
    int removed = 0;
    for (const auto& entry : fs::directory_iterator(folder(), error)) {
        const long pid = ownerOf(entry.path().filename().string());
        std::error_code ignored;
        if (gone(pid) && fs::remove(entry.path(), ignored)) ++removed;
    }
    return removed;
}

void ScratchStore::remove(const std::string& path) {
    std::error_code error;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix, error);
}
