#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {

namespace {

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
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool readAll(int fd, std::vector<unsigned char>& out) {
    struct stat info;
    if (::fstat(fd, &info) == 0 && info.st_size > 0) out.reserve(static_cast<size_t>(info.st_size));
    unsigned char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got < 0) return false;
        out.insert(out.end(), buffer, buffer + got);
    }
}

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
    if (!m_assetRoot.empty() && path.size() > prefix.size() &&
        path.compare(0, prefix.size(), prefix) == 0) {
        std::string inside = path.substr(prefix.size());
        if (isSafeRelativePath(inside)) return path;
    }
    return fullPathForFilename(path);
}

void FileUtils::setOverride(const std::string& relativePath, std::string text) {
    m_overrides[relativePath] = std::move(text);
}

void FileUtils::clearOverride(const std::string& relativePath) { m_overrides.erase(relativePath); }

std::vector<unsigned char> FileUtils::getFileData(const std::string& path) const {
    if (auto it = m_overrides.find(path); it != m_overrides.end())
        return std::vector<unsigned char>(it->second.begin(), it->second.end());
    std::vector<unsigned char> data;
    std::string fullPath = resolve(path);
    if (fullPath.empty()) return data;
    int fd = openRegularFile(fullPath);
    if (fd < 0) return data;
    if (!readAll(fd, data)) data.clear();
    ::close(fd);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    std::vector<unsigned char> data = getFileData(path);
    return std::string(data.begin(), data.end());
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
        if (home.empty()) return "";
        base = fs::path(home) / ".local" / "share";
    }
    fs::path folder = base / "bubblejars";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        logLine("FILEIO", "[%s] cannot be created: %s", folder.c_str(), error.message().c_str());
    return folder.string() + "/";
}

}  // namespace engine
