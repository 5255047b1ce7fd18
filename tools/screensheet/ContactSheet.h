#pragma once

#include <string>
#include <vector>

#include "engine/render/Image.h"

// One picture with every screen of one frame size: the screens' captures shrunk to a common
// height, laid out in rows, each with its name under it, and a title line on top.
class ContactSheet {
public:
    static constexpr int kThumbHeight = 560;
    static constexpr int kMostColumns = 7;
    static constexpr int kMaxSheetWidth = 3600;

    explicit ContactSheet(std::string title) : m_title(std::move(title)) {}
    void add(const std::string& caption, const engine::Image& capture);
    // Writes the sheet as a PNG; false when it could not be drawn or written.
    bool save(const std::string& pngPath) const;

    // An area-averaged copy at the given size.
    static engine::Image shrink(const engine::Image& source, int width, int height);

private:
    struct Entry {
        std::string caption;
        engine::Image thumb;
    };
    std::string m_title;
    std::vector<Entry> m_entries;
};
