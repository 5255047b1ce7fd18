#pragma once

#include <cstddef>
#include <string>

#include "ContentTables.h"
#include "data/GuankaData.h"

namespace levelcheck {

// A level decoded from a link, or why it was refused.
struct LinkedLevel {
    bool ok = false;
    std::string text;  // the level file, compacted
    GuankaData level;
    std::string error;  // one sentence for the player
};

// A level shared as text: the level file without its blanks, deflated (zlib) behind a
// version byte, in URL-safe Base64 without padding; the page opens it as
// `index.html#level=<text>`. The one door for links from anywhere (the command line, the
// page, the editor): a link is anyone's input, so it is bounded before and after
// inflating, parsed by the game's guarded level reader and checked by the checker's rules
// before anything is built from it.
class LevelLink {
public:
    static constexpr unsigned char kVersion = 1;
    // The link's text; a level of the 200-row grid packs far below it.
    static constexpr size_t kMaxLinkChars = 32768;
    // The level file once inflated: ten times the largest shipped level.
    static constexpr size_t kMaxLevelBytes = 256 * 1024;
    static constexpr const char* kPagePrefix = "index.html#level=";

    // The link text of a level file's text ("" with `error` when the text is no level).
    static std::string encode(const std::string& levelText, std::string* error = nullptr);
    // The level file without blanks outside its strings.
    static std::string compact(const std::string& json);
    // Decodes the text of a link (a whole page address or its `#level=` part is taken too)
    // and checks the level it holds as level `level`.
    static LinkedLevel decode(const std::string& link, const ContentTables& tables, int level);
    // The text after `#level=` (or the whole text when it has none), blanks at the ends cut.
    static std::string textOf(const std::string& link);
};

}  // namespace levelcheck
