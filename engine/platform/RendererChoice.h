#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Which renderer a desktop window asks SDL for. The decision is a function of facts about
// the machine, probed apart so that a test can hand it any machine.
class RendererChoice {
public:
    enum class System { Linux, Other };
    enum class Renderer {
        SdlChoice,  // SDL's own order: an accelerated renderer (OpenGL) first
        Software,   // SDL's software renderer drawing straight onto the window's surface
    };

    struct Facts {
        System system = System::Other;
        // SDL_HINT_RENDER_DRIVER (or SDL_RENDER_DRIVER in the environment); empty when unset.
        std::string driverHint;
        // The graphics device nodes this user may open: the entries of /dev/dri, and
        // /dev/nvidiactl (NVIDIA's own driver without its DRM module has no /dev/dri).
        std::vector<std::string> deviceNodes;
        // LIBGL_ALWAYS_SOFTWARE, when set.
        std::optional<std::string> libglAlwaysSoftware;
    };

    struct Decision {
        Renderer renderer = Renderer::SdlChoice;
        // Why, for the start-up line: "SDL_RENDER_DRIVER", "no graphics device",
        // "LIBGL_ALWAYS_SOFTWARE" or "SDL's choice".
        const char* reason = "";
    };

    static Decision decide(const Facts& facts);
    // This machine's facts: the hint, the device nodes, the environment.
    static Facts probe();

    // A node a GPU driver answers on: /dev/dri/card<N> (display), /dev/dri/renderD<N>
    // (render only) or /dev/nvidiactl.
    static bool isGraphicsNode(const std::string& path);
    // Mesa's reading of a boolean variable: 1, y, yes, true (any case) are true.
    static bool isMesaTrue(const std::string& value);
};

}  // namespace engine
