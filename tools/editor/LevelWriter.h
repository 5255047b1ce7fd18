#pragma once

#include <string>

#include "data/GuankaData.h"

namespace editor {

// Writes a level in the layout of tools/levels/make_levels.py (one record per line,
// Python's json.dumps spacing and ASCII escapes), so that a level read by the game's
// reader and written again gives the same bytes as the shipped file.
std::string writeLevel(const GuankaData& level);

// Writes `text` to `path` through a temporary file beside it, so that a failed write
// never leaves half a level; false with `error` set when it cannot.
bool writeFileAtomically(const std::string& path, const std::string& text, std::string& error);

}  // namespace editor
