#include "engine/platform/RendererChoice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

namespace engine {

namespace {

bool numbered(const std::string& path, const std::string& prefix) {
    return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(path.begin() + static_cast<std::ptrdiff_t>(prefix.size()), path.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

bool RendererChoice::isGraphicsNode(const std::string& path) {
    return numbered(path, "/dev/dri/card") || numbered(path, "/dev/dri/renderD") || path == "/dev/nvidiactl";
}

bool RendererChoice::isMesaTrue(const std::string& value) {
    std::string lower(value);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "1" || lower == "y" || lower == "yes" || lower == "true";
}

RendererChoice::Decision RendererChoice::decide(const Facts& facts) {
    // A driver the user named is SDL's to honour.
    if (!facts.driverHint.empty()) return {Renderer::SdlChoice, "SDL_RENDER_DRIVER"};
    // Elsewhere SDL's first choice is the system's own accelerated API.
    if (facts.system != System::Linux) return {Renderer::SdlChoice, "SDL's choice"};
    // Without a GPU, OpenGL is Mesa's software rasteriser: about 70 MB more, slower to open
    // and slower to draw this game's frames than SDL's software renderer.
    if (std::none_of(facts.deviceNodes.begin(), facts.deviceNodes.end(), isGraphicsNode)) {
        return {Renderer::Software, "no graphics device"};
    }
    if (facts.libglAlwaysSoftware && isMesaTrue(*facts.libglAlwaysSoftware)) {
        return {Renderer::Software, "LIBGL_ALWAYS_SOFTWARE"};
    }
    return {Renderer::SdlChoice, "SDL's choice"};
}

RendererChoice::Facts RendererChoice::probe() {
    Facts facts;
    if (const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER)) facts.driverHint = hint;
    if (const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE")) facts.libglAlwaysSoftware = software;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    facts.system = System::Linux;
    // A node the user may not open is no GPU for this program: Mesa would fall back to software.
    const auto addIfUsable = [&](const std::string& path) {
        if (::access(path.c_str(), R_OK | W_OK) == 0) facts.deviceNodes.push_back(path);
    };
    std::error_code error;
    for (std::filesystem::directory_iterator it("/dev/dri", error), end; !error && it != end; it.increment(error)) {
        addIfUsable(it->path().string());
    }
    addIfUsable("/dev/nvidiactl");
#endif
    return facts;
}

}  // namespace engine
