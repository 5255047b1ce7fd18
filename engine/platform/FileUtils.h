#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

// Access to the asset folder. Every path the game passes is relative to the asset root,
// with forward slashes; a path that is absolute or climbs out with ".." is refused.
class FileUtils {
public:
    static FileUtils* getInstance();

    void setAssetRoot(const std::string& root);
    const std::string& getAssetRoot() const { return m_assetRoot; }

    // The most an asset read takes: a text (a level, layout, table, configuration, plist or
    // animation) and a picture or sound. A larger file reads as missing, with one FILEIO line.
    static constexpr size_t kMaxTextBytes = size_t{16} << 20;
    static constexpr size_t kMaxMediaBytes = size_t{64} << 20;

    // The full path of an asset, or "" when the path is refused.
    std::string fullPathForFilename(const std::string& relativePath) const;
    // Also accepts a full path that fullPathForFilename gave (inside the root).
    std::vector<unsigned char> getFileData(const std::string& path, size_t maxBytes = kMaxMediaBytes) const;
    std::string getStringFromFile(const std::string& path) const;
    bool isFileExist(const std::string& path) const;

    // The folder where the player's data lives ($XDG_DATA_HOME/bubblejars or ~/.local/share/bubblejars,
    // or the folder a host names), ending in '/'.
    std::string getWritablePath() const;
    // A host that has its own data folder (a Java host's files folder) names it; "" restores
    // the default.
    void setWritablePath(const std::string& folder);

    static bool isSafeRelativePath(const std::string& path);

    // A file named on the command line (a script, a replay, a level to check): the whole of
    // it, read from a regular file or a pipe of at most `maxBytes`. False with the reason
    // ("is a folder, not a file", "is larger than 64 MB") otherwise.
    static bool readNamedFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error);
    // Why the path cannot be taken as a file ("is a folder, not a file", "is a device, not a
    // file"); "" for a regular file, a pipe, or nothing there yet.
    static std::string notAFile(const std::string& path);

    // Serves `text` in place of the asset at `relativePath` until cleared (a level editor
    // plays the level being edited without writing it into the asset folder).
    void setOverride(const std::string& relativePath, std::string text);
    void clearOverride(const std::string& relativePath);

private:
    std::string resolve(const std::string& path) const;

    std::string m_assetRoot = "assets";
    std::string m_writablePath;
    std::map<std::string, std::string> m_overrides;
};

}  // namespace engine
