#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine::ui {

class Widget;

// Loads our layout files (docs/layout-format.md) into widget trees, and registers the
// file's UI actions with ActionManagerEx under the file name without folders.
class GUIReader {
public:
    static GUIReader* getInstance();

    // A new (autoreleased) widget tree, or null (one log line) when the file is missing or
    // malformed. Parsed files are cached until purge().
    Widget* widgetFromJsonFile(const std::string& assetPath);
    void purge();
    size_t cachedFileCount() const { return m_cache.size(); }

    struct ParsedFile;

private:
    std::map<std::string, std::shared_ptr<const ParsedFile>> m_cache;
};

}  // namespace engine::ui
