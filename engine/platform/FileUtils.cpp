/*
 * Loads assets and named files into memory under a size limit, and finds the folder for the
 * player's data. An asset request looks in the overrides first, then resolves the path under the
 * asset root, opens it as a regular file and reads it with readAll. A refused, missing, oversized
 * or unreadable asset comes back empty, while readNamedFile takes a path as given and reports a
 * reason. The root, the overrides and the writable folder belong to one shared instance, so
 * changing them affects later calls.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Compares whole components: "a/../b" and "a/.." are caught, "a..b" is not.
bool hasParentComponent(std::string_view path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

// Only regular files count: a folder or a pipe under the asset root is not an asset.
// O_NONBLOCK keeps a stray pipe from hanging the open.
int openRegularFile(const std::string& fullPath) {
    int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat info;
    // Tested on the open descriptor, so what is checked is what gets read even if the path is
    // replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

enum class ReadResult { Read, Failed, TooLarge };

// The whole file, refusing one past `maxBytes` before the memory for it is taken; the size
// the file claims is checked first and the bytes read too (a pipe or a growing file claims
// none).
template <class Bytes>
ReadResult readAll(int fd, size_t maxBytes, Bytes& out) {
    struct stat info;
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        if (static_cast<unsigned long long>(info.st_size) > maxBytes) return ReadResult::TooLarge;
        out.reserve(static_cast<size_t>(info.st_size));
    }
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return ReadResult::Read;
        if (got < 0) {
            // A signal arrived before any byte did, so the read is tried again.
            if (errno == EINTR) continue;
            return ReadResult::Failed;
        }
        // Bytes already in `out` count toward the limit, so callers pass it in empty. With a limit
        // of 100000, a first chunk of 65536 is kept and a second full one would make 131072 and is
        // refused; exactly the limit passes. Earlier chunks stay in `out` on failure, and the
        // caller must discard them.
        if (out.size() + static_cast<size_t>(got) > maxBytes) return ReadResult::TooLarge;
        out.insert(out.end(), buffer, buffer + got);
    }
}

// Rounds down to whole megabytes: 1572864 gives "1 MB", while 1000 gives "1000 bytes".
std::string megabytes(size_t bytes) {
    return bytes >= (size_t{1} << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

// A non-empty HOME wins over the user database; "" means neither named a folder.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setAssetRoot(const std::string& root) {
    m_assetRoot = root;
    // "assets/" and "assets" are the same root; a lone "/" stays as it is.
    while (m_assetRoot.size() > 1 && m_assetRoot.back() == '/') m_assetRoot.pop_back();
}

bool FileUtils::isSafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string::npos) return false;
    // Files are opened through c_str(), which ends at the first NUL, so the path opened would
    // differ from the one checked here.
    if (path.find('\0') != std::string::npos) return false;
    return !hasParentComponent(path);
}

std::string FileUtils::fullPathForFilename(const std::string& relativePath) const {
    if (!isSafeRelativePath(relativePath)) return "";
    if (m_assetRoot.empty()) return relativePath;
    if (m_assetRoot == "/") return "/" + relativePath;
    return m_assetRoot + "/" + relativePath;
}

// A full path given back by fullPathForFilename is checked first, so reading it again
// does not prefix the root twice when the root is itself relative.
std::string FileUtils::resolve(const std::string& path) const {
    std::string prefix = m_assetRoot == "/" ? "/" : m_assetRoot + "/";
    // With root "assets", "assets/a.png" is returned unchanged instead of becoming
    // "assets/assets/a.png". The rest is checked again, so "assets/../x" falls through to
    // fullPathForFilename, which refuses it as well.
    if (!m_assetRoot.empty() && path.size() > prefix.size() &&
        path.compare(0, prefix.size(), prefix) == 0) {
        std::string inside = path.substr(prefix.size());
        if (isSafeRelativePath(inside)) return path;
    }
    return fullPathForFilename(path);
}

// The key is matched as an exact string before any resolving, so later requests must spell the
// path the same way.
void FileUtils::setOverride(const std::string& relativePath, std::string text) {
    m_overrides[relativePath] = std::move(text);
}

void FileUtils::clearOverride(const std::string& relativePath) { m_overrides.erase(relativePath); }

std::vector<unsigned char> FileUtils::getFileData(const std::string& path, size_t maxBytes) const {
    // An override is served without touching the disk, and maxBytes does not apply to it.
    if (auto it = m_overrides.find(path); it != m_overrides.end())
        return std::vector<unsigned char>(it->second.begin(), it->second.end());
    std::vector<unsigned char> data;
    std::string fullPath = resolve(path);
    if (fullPath.empty()) return data;
    int fd = openRegularFile(fullPath);
    if (fd < 0) return data;
    const ReadResult result = readAll(fd, maxBytes, data);
    ::close(fd);
    if (result == ReadResult::TooLarge)
        logLine("FILEIO", "[%s] is larger than %s, the most an asset of its kind may hold; not read",
                path.c_str(), megabytes(maxBytes).c_str());
    // Drops chunks read before a failure, so the caller gets the whole file or nothing.
    if (result != ReadResult::Read) return {};
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    std::vector<unsigned char> data = getFileData(path, kMaxTextBytes);
    return std::string(data.begin(), data.end());
}

std::string FileUtils::notAFile(const std::string& path) {
    struct stat info;
    // A path that cannot be examined gives "" here; in readNamedFile the open that follows then
    // reports the failure.
    if (::stat(path.c_str(), &info) != 0) return "";
    if (S_ISDIR(info.st_mode)) return "is a folder, not a file";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "is a device, not a file";
    if (S_ISSOCK(info.st_mode)) return "is a socket, not a file";
    return "";
}

bool FileUtils::readNamedFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
    text.clear();
    error = notAFile(path);
    if (!error.empty()) return false;
    // Without O_NONBLOCK, opening a pipe waits for its writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot be read";
        return false;
    }
    // Checked again on what was opened: the path may have changed in between.
    struct stat info;
    const bool usable = ::fstat(fd, &info) == 0 && (S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode));
    const ReadResult result = usable ? readAll(fd, maxBytes, text) : ReadResult::Failed;
    ::close(fd);
    if (result == ReadResult::Read) return true;
    text.clear();
    error = !usable ? "is not a file" : result == ReadResult::TooLarge ? "is larger than " + megabytes(maxBytes) : "cannot be read";
    return false;
}

bool FileUtils::isFileExist(const std::string& path) const {
    if (m_overrides.count(path)) return true;
    std::string fullPath = resolve(path);
    if (fullPath.empty()) return false;
    int fd = openRegularFile(fullPath);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

void FileUtils::setWritablePath(const std::string& folder) { m_writablePath = folder; }

std::string FileUtils::getWritablePath() const {
    namespace fs = std::filesystem;
    if (!m_writablePath.empty()) {
        std::error_code error;
        fs::create_directories(m_writablePath, error);
        return m_writablePath.back() == '/' ? m_writablePath : m_writablePath + "/";
    }
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else {
        std::string home = homeFolder();
        // With no home folder there is nothing to build on; this "" is the one result without a
        // trailing '/'.
        if (home.empty()) return "";
        base = fs::path(home) / ".local" / "share";
    }
    fs::path folder = base / "bubblejars";
    std::error_code error;
    fs::create_directories(folder, error);
    // A folder that already exists is no error. After a real failure the path is still returned.
    if (error)
        logLine("FILEIO", "[%s] cannot be created: %s", folder.c_str(), error.message().c_str());
    return folder.string() + "/";
}

}  // namespace engine
