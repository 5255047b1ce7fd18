#pragma once

#include <optional>
#include <string>

#include "engine/platform/SdlWindow.h"

namespace engine {

// The desktop window's size and place between runs: one line "X Y WIDTH HEIGHT FULLSCREEN"
// in window.txt in the data folder. A file that does not read as that (or has numbers past
// kMostCoordinate) is ignored.
class WindowPlacement {
public:
    static constexpr int kMostCoordinate = 100000;

    static std::string defaultPath();
    static std::optional<SdlWindow::Placement> parse(const std::string& text);
    static std::optional<SdlWindow::Placement> load(const std::string& path);
    static bool save(const std::string& path, const SdlWindow::Placement& placement);
};

}  // namespace engine
