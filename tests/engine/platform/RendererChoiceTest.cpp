/*
 * Checks the choice between software rendering and SDL's own pick against a table of facts.
 * RendererChoice::decide gets the system, the named driver, the device paths and the Mesa variable
 * as plain data, so the cases do not depend on the machine that runs them. On Linux a named driver
 * wins first, then the Mesa variable, then the presence of a device node.
 */
#include "engine/platform/RendererChoice.h"

#include <gtest/gtest.h>

using namespace engine;
using Renderer = RendererChoice::Renderer;
using System = RendererChoice::System;

namespace {

// In facts, std::nullopt stands for a Mesa variable that is not set, as distinct from one set to
// an empty text; both leave the choice to the device nodes.
struct Case {
    const char* what;
    RendererChoice::Facts facts;
    Renderer renderer;
    // Says which fact decided. It is compared as well because different facts can lead to the same
    // renderer.
    std::string reason;
};

}  // namespace

// Software only where OpenGL could be nothing but Mesa's rasteriser, and never against a
// driver the user named or on systems whose accelerated API is their own.
TEST(RendererChoiceTest, SoftwareOnlyWithoutAUsableGraphicsDevice) {
    // A typical listing: "by-path" does not count as a device, the other two do.
    const std::vector<std::string> gpu{"/dev/dri/by-path", "/dev/dri/card0", "/dev/dri/renderD128"};
    // A node counts only directly under /dev/dri with a number after its prefix, so "card",
    // "cardX" and "/dev/card0" do not, while /dev/nvidiactl counts by itself. "1", "TRUE" and
    // "Yes" turn software on whatever their case; "0", "false" and an empty text do not.
    const Case cases[] = {
        {"no /dev/dri", {System::Linux, "", {}, std::nullopt}, Renderer::Software, "no graphics device"},
        {"/dev/dri without nodes", {System::Linux, "", {"/dev/dri/by-path", "/dev/dri/card", "/dev/dri/cardX"}, std::nullopt},
         Renderer::Software, "no graphics device"},
        {"a render node", {System::Linux, "", {"/dev/dri/renderD128"}, std::nullopt}, Renderer::SdlChoice, "SDL's choice"},
        {"a display node", {System::Linux, "", {"/dev/dri/card1"}, std::nullopt}, Renderer::SdlChoice, "SDL's choice"},
        {"NVIDIA's own driver", {System::Linux, "", {"/dev/nvidiactl"}, std::nullopt}, Renderer::SdlChoice, "SDL's choice"},
        {"a node elsewhere", {System::Linux, "", {"/dev/card0"}, std::nullopt}, Renderer::Software, "no graphics device"},
        {"Mesa told software", {System::Linux, "", gpu, "1"}, Renderer::Software, "LIBGL_ALWAYS_SOFTWARE"},
        {"Mesa told true", {System::Linux, "", gpu, "TRUE"}, Renderer::Software, "LIBGL_ALWAYS_SOFTWARE"},
        {"Mesa told yes", {System::Linux, "", gpu, "Yes"}, Renderer::Software, "LIBGL_ALWAYS_SOFTWARE"},
        {"Mesa told 0", {System::Linux, "", gpu, "0"}, Renderer::SdlChoice, "SDL's choice"},
        {"Mesa told false", {System::Linux, "", gpu, "false"}, Renderer::SdlChoice, "SDL's choice"},
        {"Mesa variable empty", {System::Linux, "", gpu, ""}, Renderer::SdlChoice, "SDL's choice"},
        {"driver named, no GPU", {System::Linux, "opengl", {}, std::nullopt}, Renderer::SdlChoice, "SDL_RENDER_DRIVER"},
        {"driver named, Mesa told software", {System::Linux, "opengles2", gpu, "1"}, Renderer::SdlChoice, "SDL_RENDER_DRIVER"},
        {"another system, no nodes", {System::Other, "", {}, std::nullopt}, Renderer::SdlChoice, "SDL's choice"},
        {"another system, Mesa told software", {System::Other, "", {}, "1"}, Renderer::SdlChoice, "SDL's choice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RendererChoice::Decision decision = RendererChoice::decide(c.facts);
        EXPECT_EQ(decision.renderer, c.renderer);
        EXPECT_EQ(decision.reason, c.reason);
    }
}
