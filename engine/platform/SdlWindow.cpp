#include "engine/platform/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/RendererChoice.h"

namespace engine {

// A renderer bound to the window's SDL_Renderer, whose present step can first save the finished
// frame as a PNG.
class SdlWindow::WindowRenderer : public SdlRenderer {
public:
    explicit WindowRenderer(SDL_Renderer* renderer) { attach(renderer); }

    void resize(int widthPixels, int heightPixels) { setOutputSize(widthPixels, heightPixels); }
    // A second request before the next present replaces the first path.
    void captureNextFrame(const std::string& path) { m_capturePath = path; }

protected:
    void present() override {
        // The pixels are read before SDL_RenderPresent, because the back buffer's content is not
        // defined after it. Clearing the path limits each request to one frame.
        if (!m_capturePath.empty()) {
            readPixels().saveToPNG(m_capturePath);
            m_capturePath.clear();
        }
        SDL_RenderPresent(sdlRenderer());
    }

private:
    std::string m_capturePath;
};

namespace {

constexpr float kDesktopShare = 0.75f;
// Design points a wheel notch scrolls.
constexpr float kWheelNotch = 60.0f;
// How much smaller than the rounded size a window of the exact shape may be.
constexpr float kExactShapeShare = 0.97f;

// SDL's order: an accelerated renderer with vsync, without, then software.
SDL_Renderer* createSdlChoice(SDL_Window* window) {
    // SDL_CreateRenderer gives null when it cannot meet the flags, so each further attempt asks
    // for less. Null after the last one is left to open to report.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

SDL_Renderer* createRenderer(SDL_Window* window, std::string& reason) {
#ifdef __EMSCRIPTEN__
    // This build does not consult RendererChoice and reports a fixed reason.
    reason = "SDL_RENDER_DRIVER";
    return createSdlChoice(window);
#else
    const RendererChoice::Decision decision = RendererChoice::decide(RendererChoice::probe());
    reason = decision.reason;
    if (decision.renderer == RendererChoice::Renderer::Software) {
        // Presents straight to the window's surface: no vsync there, the main loop paces frames.
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) return renderer;
        logLine("WINDOW", "software renderer cannot open (%s); trying SDL's choice", SDL_GetError());
        // The earlier reason explained a software renderer that did not open, so it no longer
        // holds.
        reason = "SDL's choice";
    }
    return createSdlChoice(window);
#endif
}

}  // namespace

Size SdlWindow::fitToDesktop(int widthPixels, int heightPixels) {
    SDL_Rect usable{0, 0, 0, 0};
    // Without usable bounds for the first display there is nothing to fit into, and the asked size
    // is kept.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return Size(static_cast<float>(widthPixels), static_cast<float>(heightPixels));
    }
    return fitInto(widthPixels, heightPixels, usable.w, usable.h);
}

Size SdlWindow::fitInto(int widthPixels, int heightPixels, int usableWidth, int usableHeight) {
    // Keeps zeros out of the divisions below. No fitting is done, and each asked side is raised to
    // at least 1.
    if (widthPixels <= 0 || heightPixels <= 0 || usableWidth <= 0 || usableHeight <= 0) {
        return Size(static_cast<float>(std::max(1, widthPixels)), static_cast<float>(std::max(1, heightPixels)));
    }
    // The 1.0 means that a window is shrunk when needed but not enlarged. For 768 x 1024 on a
    // usable 1600 x 1000, the limits are 1200 / 768 = 1.5625 and 750 / 1024 = 0.732, so the height
    // decides and the rounded size is 562 x 750.
    const float scale = std::min({1.0f, kDesktopShare * usableWidth / widthPixels, kDesktopShare * usableHeight / heightPixels});
    const float width = std::max(1.0f, std::floor(widthPixels * scale));
    const float height = std::max(1.0f, std::floor(heightPixels * scale));
    if (scale >= 1.0f) return Size(width, height);
    // Rounded on its own, a side leaves the window a hair off the asked shape, and the
    // picture a pixel of black bar at its edge; a whole multiple of the reduced shape keeps
    // it exact, when one is near enough.
    const int divisor = std::gcd(widthPixels, heightPixels);
    // Continuing with 768 x 1024: the divisor is 256 and the reduced shape 3 x 4. 562 / 3 gives
    // 187 whole steps, so the window becomes 561 x 748, exactly 3 to 4.
    const int stepWidth = widthPixels / divisor, stepHeight = heightPixels / divisor;
    const int steps = static_cast<int>(width) / stepWidth;
    // Sides with no common divisor, such as 1001 x 2001, have a step as large as the asked size. A
    // shrunk window then holds 0 steps, and the rounded size is used with its slight error in
    // shape.
    if (steps > 0 && steps * stepWidth >= width * kExactShapeShare) {
        return Size(static_cast<float>(steps * stepWidth), static_cast<float>(steps * stepHeight));
    }
    return Size(width, height);
}

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int widthPixels, int heightPixels) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // The game reads keys, never typed text: X's input method needs no compose table, and
    // parsing the locale's (thousands of lines) took 5-14 ms of the window's opening.
    // A table the user names is still read.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logLine("WINDOW", "no display: %s", SDL_GetError());
        return nullptr;
    }
#ifndef __EMSCRIPTEN__
    // SDL's software renderer would otherwise show each frame through an OpenGL texture:
    // on X11 that loads Mesa (60 MB) and nearly doubled the frame's drawing under Xvfb. (The
    // browser's canvas keeps SDL's own choice.)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#endif
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas: its pixels are the device's (CSS size times the density)
    // and SDL's window is that many pixels, so both renderers draw at full density and
    // mouse and touch points arrive in the same pixels (SDL scales them from CSS). SDL's own
    // high-density mode would size only a WebGL canvas, and its resizing would undo ours.
    const Size size(static_cast<float>(widthPixels), static_cast<float>(heightPixels));
    const Uint32 flags = 0;
#else
    const Size size = fitToDesktop(widthPixels, heightPixels);
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        static_cast<int>(size.width), static_cast<int>(size.height), flags);
    if (!window->m_window) {
        logLine("WINDOW", "window cannot open: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The 2D renderer never tests depth: without a depth buffer the browser does not clear
    // one of the canvas's size every frame (12 MB at 1170x2532).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Renderer* renderer = createRenderer(window->m_window, window->m_rendererReason);
    if (!renderer) {
        logLine("WINDOW", "no renderer: %s", SDL_GetError());
        SDL_DestroyWindow(window->m_window);
        window->m_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        window->m_software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        window->m_rendererName = info.name ? info.name : "";
    }
    window->m_renderer = std::make_unique<WindowRenderer>(renderer);
    window->updateOutputSize();
    window->noteWindowedRect();
    return window;
}

SdlWindow::~SdlWindow() {
    // Released while the window it draws to still exists.
    m_renderer.reset();
    // Null after a failed open, which has then already quit the video subsystem itself.
    if (m_window) {
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlWindow::noteWindowedRect() {
    if (m_fullscreen || !m_window) return;
    if (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    SDL_GetWindowPosition(m_window, &m_windowed.x, &m_windowed.y);
    SDL_GetWindowSize(m_window, &m_windowed.width, &m_windowed.height);
}

SdlWindow::Placement SdlWindow::placement() const {
    Placement p = m_windowed;
    p.fullscreen = m_fullscreen;
    return p;
}

void SdlWindow::place(const Placement& p) {
    if (!m_window) return;
    bool onDisplay = false;
    const SDL_Point centre{p.x + p.width / 2, p.y + p.height / 2};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&centre, &bounds)) onDisplay = true;
    }
    if (onDisplay && p.width >= kLeastSide && p.height >= kLeastSide) {
        SDL_SetWindowSize(m_window, p.width, p.height);
        SDL_SetWindowPosition(m_window, p.x, p.y);
        noteWindowedRect();
    }
    setFullscreen(p.fullscreen);
}

void SdlWindow::setFullscreen(bool fullscreen) {
    if (!m_window || fullscreen == m_fullscreen) return;
    noteWindowedRect();
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logLine("WINDOW", "fullscreen cannot be %s: %s", fullscreen ? "set" : "left", SDL_GetError());
        return;
    }
    m_fullscreen = fullscreen;
    // The new size arrives as a resize event; the frame follows it there.
}

SdlRenderer* SdlWindow::getRenderer() const { return m_renderer.get(); }

bool SdlWindow::drawsPixels() const {
    SDL_Renderer* renderer = SDL_GetRenderer(m_window);
    if (!renderer) return false;
    // A colour no frame starts with, read back from the unshown frame.
    constexpr Uint8 kR = 0xd2, kG = 0x1e, kB = 0x6b;
    SDL_SetRenderDrawColor(renderer, kR, kG, kB, 0xff);
    SDL_RenderClear(renderer);
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    if (SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4) != 0) return false;
    const auto* rgba = reinterpret_cast<const Uint8*>(&pixel);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0xff);
    SDL_RenderClear(renderer);
    return rgba[0] == kR && rgba[1] == kG && rgba[2] == kB;
}

void SdlWindow::captureNextFrame(const std::string& pngPath) { m_renderer->captureNextFrame(pngPath); }

// Passes the window's pixel size and the Director's visible size to the renderer. Unlike
// followWindowSize, it asks the Director for no new frame size.
void SdlWindow::updateOutputSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(m_window), &w, &h);
    m_renderer->resize(w, h);
    m_renderer->setVisibleSize(Director::getInstance()->getVisibleSize());
}

void SdlWindow::followWindowSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(m_window), &w, &h);
    Director* director = Director::getInstance();
    if (w > 0 && h > 0) director->requestFrameSize(director->getSafeInsets().inside(Size(static_cast<float>(w), static_cast<float>(h))));
    updateOutputSize();
}

Vec2 SdlWindow::windowToDesign(const Vec2& windowPoint) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    // Window points to output pixels (they differ on high-density displays), then through
    // the viewport the last frame was drawn with.
    const float toPixelsX = w > 0 ? static_cast<float>(m_renderer->getOutputWidth()) / static_cast<float>(w) : 1.0f;
    // A window side of 0 gives a factor of 1 instead of a division by zero. With a 400 x 300
    // window and an 800 x 600 output, both factors are 2, and the window point (100, 50) becomes
    // pixel (200, 100) before the viewport maps it.
    const float toPixelsY = h > 0 ? static_cast<float>(m_renderer->getOutputHeight()) / static_cast<float>(h) : 1.0f;
    return m_renderer->getViewport().toDesign(Vec2(windowPoint.x * toPixelsX, windowPoint.y * toPixelsY));
}

void SdlWindow::resize(int widthPoints, int heightPoints) {
    // Only the window is changed here. The renderer and the Director follow when the size event
    // that SDL queues for this is handled.
    if (m_window && widthPoints > 0 && heightPoints > 0) SDL_SetWindowSize(m_window, widthPoints, heightPoints);
}

bool SdlWindow::setClipboardText(const std::string& text) {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) == 0;
}

bool SdlWindow::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(&event);
    // Events queued behind a quit are still handled before this returns false.
    return !m_quit;
}

bool SdlWindow::waitEvents(int ms) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, ms)) handleEvent(&event);
    return pollEvents();
}

void SdlWindow::setVisible(bool visible) {
    if (visible == m_visible) return;
    m_visible = visible;
    if (m_visibilityListener) m_visibilityListener(visible);
}

void SdlWindow::handleEvent(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    Director* director = Director::getInstance();
    TouchDispatcher* touches = director->getTouchDispatcher();
    // Out of sight and back, with input or without (a replay's music pauses too).
    if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) setVisible(false);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
            setVisible(true);
    }
    if (!m_inputEnabled) {
        if (e.type == SDL_QUIT) m_quit = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateOutputSize();
        return;
    }
    switch (e.type) {
        case SDL_QUIT:
            m_quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) followWindowSize();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED)
                noteWindowedRect();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m_mouseDown) {
                m_mouseDown = false;
                touches->cancelAll();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !m_mouseDown) {
                m_mouseDown = true;
                touches->handleTouch(TouchDispatcher::Phase::Began, 0,
                                     windowToDesign(Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
            }
            break;
        case SDL_MOUSEMOTION:
            if (m_mouseDown) {
                touches->handleTouch(TouchDispatcher::Phase::Moved, 0,
                                     windowToDesign(Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
                m_mouseDown = false;
                touches->handleTouch(TouchDispatcher::Phase::Ended, 0,
                                     windowToDesign(Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
            }
            break;
        case SDL_MOUSEWHEEL: {
            // A wheel turned away from the player shows what is above, as a finger pulling the
            // list down would.
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
#if SDL_VERSION_ATLEAST(2, 0, 18)
            float notches = e.wheel.preciseY;
#else
            float notches = static_cast<float>(e.wheel.y);
#endif
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            touches->handleWheel(windowToDesign(Vec2(static_cast<float>(x), static_cast<float>(y))), -notches * kWheelNotch);
            break;
        }
        case SDL_KEYDOWN: {
            KeypadDispatcher* keys = director->getKeypadDispatcher();
            const SDL_Keycode key = e.key.keysym.sym;
            // Held, an aim key keeps turning; every other key acts once a press.
            if (key == SDLK_LEFT || key == SDLK_RIGHT) {
                keys->dispatchKey(key == SDLK_LEFT ? KeypadDispatcher::Key::AimLeft : KeypadDispatcher::Key::AimRight);
                break;
            }
            if (e.key.repeat) break;
            if (key == SDLK_UP || key == SDLK_SPACE) {
                keys->dispatchKey(KeypadDispatcher::Key::Shoot);
            } else if (key == SDLK_DOWN || key == SDLK_TAB) {
                keys->dispatchKey(KeypadDispatcher::Key::Swap);
            } else if (e.key.keysym.sym == SDLK_F11 ||
                ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
                setFullscreen(!m_fullscreen);
            } else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                director->getKeypadDispatcher()->dispatchKey(KeypadDispatcher::Key::Back);
            } else if (e.key.keysym.sym == SDLK_F1 || e.key.keysym.sym == SDLK_MENU) {
                director->getKeypadDispatcher()->dispatchKey(KeypadDispatcher::Key::Menu);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
