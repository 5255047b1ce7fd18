/*
 * Turns a window placement into one line of text and back. load() reads a bounded amount and hands
 * it to parse(), which gives nullopt for malformed text; save() goes through a temporary file. No
 * state is kept between calls.
 */
#include "engine/platform/WindowPlacement.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// A file of this line is a few dozen bytes; anything far longer is not one.
constexpr std::streamsize kMostBytes = 256;

bool inRange(long long v) { return v >= -WindowPlacement::kMostCoordinate && v <= WindowPlacement::kMostCoordinate; }

}  // namespace

std::string WindowPlacement::defaultPath() { return FileUtils::getInstance()->getWritablePath() + "window.txt"; }

std::optional<SdlWindow::Placement> WindowPlacement::parse(const std::string& text) {
    std::istringstream in(text);
    long long x, y, w, h, full;
    std::string rest;
    // The last read must fail: "0 0 800 600 1 7" is refused for its sixth token, while a trailing
    // newline is skipped as whitespace.
    if (!(in >> x >> y >> w >> h >> full) || (in >> rest)) return std::nullopt;
    // Checked while still long long, so the casts to int below cannot change a value.
    if (!inRange(x) || !inRange(y) || !inRange(w) || !inRange(h) || w <= 0 || h <= 0 || (full != 0 && full != 1))
        return std::nullopt;
    SdlWindow::Placement p;
    p.x = static_cast<int>(x);
    p.y = static_cast<int>(y);
    p.width = static_cast<int>(w);
    p.height = static_cast<int>(h);
    p.fullscreen = full == 1;
    return p;
}

std::optional<SdlWindow::Placement> WindowPlacement::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // One byte past the limit, so gcount() tells a 256-byte file (kept) from a longer one
    // (refused).
    std::string text(kMostBytes + 1, '\0');
    in.read(text.data(), kMostBytes + 1);
    if (in.gcount() > kMostBytes) return std::nullopt;
    text.resize(static_cast<size_t>(in.gcount()));
    return parse(text);
}

bool WindowPlacement::save(const std::string& path, const SdlWindow::Placement& p) {
    if (p.width <= 0 || p.height <= 0) return false;
    // Written aside and renamed over, so a crash leaves the old line or the new one.
    const std::string temp = path + ".new";
    std::FILE* f = std::fopen(temp.c_str(), "w");
    if (!f) return false;
    const bool written = std::fprintf(f, "%d %d %d %d %d\n", p.x, p.y, p.width, p.height, p.fullscreen ? 1 : 0) > 0;
    // Output is buffered, so a full disk may show only at fclose(); returning here leaves the old
    // file untouched.
    if (std::fclose(f) != 0 || !written) return false;
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace engine
