#pragma once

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
// are the back key, F1 and the Menu key the menu key.
class SdlWindow {
public:
    // Null (and a log line) when there is no display.
    // Puts text on the desktop's clipboard; false when there is none (no window open).
    static bool setClipboardText(const std::string& text);
    // Takes back a close request (the program asked first and was told to stay).
    void cancelQuit() { m_quit = false; }
    static std::unique_ptr<SdlWindow> open(const std::string& title, int widthPixels, int heightPixels);
    ~SdlWindow();

    // Resizes the window as a drag of its edge would; the frame follows at the next pollEvents.
    void resize(int widthPoints, int heightPoints);
    // Handles pending events; false once the window was asked to close.
    bool pollEvents();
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
    void followWindowSize();

    SDL_Window* m_window = nullptr;
    std::unique_ptr<WindowRenderer> m_renderer;
    bool m_software = false;
    std::string m_rendererName;
    std::string m_rendererReason;
    bool m_quit = false;
    bool m_mouseDown = false;
    bool m_inputEnabled = true;
};

}  // namespace engine
