#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/SdlRenderer.h"

struct SDL_Window;

namespace engine {

// The desktop window: a resizable SDL window with a GPU renderer (vsync when available,
// the software renderer otherwise; on Linux without a usable GPU the software renderer
// straight away, RendererChoice). The frame (Director's frame size) starts as asked; a
// resized window becomes the new frame, so the screen's shape follows it live (the game's
// shape listener picks the policy again). Input goes to the Director: the left mouse button is touch 0, Escape and AC_Back
// are the back key, F1 and the Menu key the menu key, the arrow keys, Space and Tab the play
// keys (left/right aim, up or Space shoots, down or Tab swaps); F11 and Alt+Enter toggle
// fullscreen.
class SdlWindow {
public:
    // Null (and a log line) when there is no display.
    // Puts text on the desktop's clipboard; false when there is none (no window open).
    static bool setClipboardText(const std::string& text);
    // Takes back a close request (the program asked first and was told to stay).
    void cancelQuit() { m_quit = false; }
    static std::unique_ptr<SdlWindow> open(const std::string& title, int widthPixels, int heightPixels);
    ~SdlWindow();

    // Where the window is and how big, when not fullscreen, and whether it is fullscreen.
    struct Placement {
        int x = 0, y = 0, width = 0, height = 0;
        bool fullscreen = false;
    };
    static constexpr int kLeastSide = 160;
    // Moves and sizes the window as remembered, when that rectangle is at least kLeastSide
    // on each side and its centre is on a display; fullscreen as remembered either way.
    void place(const Placement& placement);
    Placement placement() const;
    // Fullscreen on the window's display (F11 or Alt+Enter toggles it).
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const { return m_fullscreen; }

    // Resizes the window as a drag of its edge would; the frame follows at the next pollEvents.
    void resize(int widthPoints, int heightPoints);
    // Takes the window's size as the frame again, less the director's safe insets (they
    // changed; a resize does this itself).
    void followWindowSize();
    // Handles pending events; false once the window was asked to close.
    bool pollEvents();
    // Told when the window goes out of sight (minimised or hidden: false) and comes back
    // (restored or shown: true); only a change is told.
    using VisibilityListener = std::function<void(bool visible)>;
    void setVisibilityListener(VisibilityListener listener) { m_visibilityListener = std::move(listener); }
    bool isVisible() const { return m_visible; }
    // Waits up to `ms` for an event (a hidden window need not spin), then handles them all.
    bool waitEvents(int ms);
    // Off: the mouse, the keys and resizing go nowhere (a replay feeds the game instead);
    // closing the window still ends the run.
    void setInputEnabled(bool enabled) { m_inputEnabled = enabled; }
    SdlRenderer* getRenderer() const;
    // Clears to a known colour and reads it back: false where the renderer opened but does
    // not draw (a WebGL context that came up broken).
    bool drawsPixels() const;
    // Writes the next frame drawn to a PNG, before it is shown.
    void captureNextFrame(const std::string& pngPath);
    bool isSoftwareRenderer() const { return m_software; }
    // SDL's name of the renderer drawing the window ("software", "opengl", ...).
    const std::string& getRendererName() const { return m_rendererName; }
    // Why it was picked (RendererChoice::Decision::reason).
    const std::string& getRendererReason() const { return m_rendererReason; }
    // A window point (y down) to design points (y up), through the viewport of the scene shown.
    Vec2 windowToDesign(const Vec2& windowPoint) const;
    // The largest size of the given aspect that fits the desktop's usable area.
    static Size fitToDesktop(int widthPixels, int heightPixels);
    // The same for a given usable area: the asked size when it fits in three quarters of
    // it, else scaled down to fit, of exactly the asked shape when that costs under 3%.
    static Size fitInto(int widthPixels, int heightPixels, int usableWidth, int usableHeight);

    class WindowRenderer;

private:
    SdlWindow() = default;
    void handleEvent(const void* sdlEvent);
    void updateOutputSize();
    void setVisible(bool visible);
    void noteWindowedRect();

    SDL_Window* m_window = nullptr;
    std::unique_ptr<WindowRenderer> m_renderer;
    bool m_software = false;
    std::string m_rendererName;
    std::string m_rendererReason;
    bool m_quit = false;
    bool m_mouseDown = false;
    bool m_inputEnabled = true;
    bool m_visible = true;
    bool m_fullscreen = false;
    // The window's rectangle when last not fullscreen.
    Placement m_windowed;
    VisibilityListener m_visibilityListener;
};

}  // namespace engine
