/*
 * Lets a host drive the director through an offscreen renderer that this object owns. Creating,
 * remaking and resizing all go through makeTarget, which installs a new renderer in the director
 * and then replaces the old one. Frames and input are bounded or checked and passed to the shared
 * director, and readPixels copies the result out of the current renderer.
 */
#include "engine/platform/HostSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

bool HostSurface::validSize(int width, int height) {
    return width > 0 && height > 0 && width <= kMostSide && height <= kMostSide;
}

std::unique_ptr<HostSurface> HostSurface::create(int width, int height) {
    std::unique_ptr<HostSurface> surface(new HostSurface());
    if (!surface->makeTarget(width, height)) return nullptr;
    return surface;
}

HostSurface::~HostSurface() {
    Director* director = Director::getInstance();
    // The director holds a plain pointer to the renderer, so it must be cleared before the
    // renderer dies. The comparison leaves alone a renderer that another surface has installed
    // since.
    if (director->getRenderer() == m_renderer.get()) director->setRenderer(nullptr);
}

bool HostSurface::makeTarget(int width, int height) {
    if (!validSize(width, height)) {
        logLine("HOST", "surface size %d x %d refused", width, height);
        return false;
    }
    std::unique_ptr<HeadlessRenderer> renderer = HeadlessRenderer::create(width, height);
    if (!renderer) return false;
    Director* director = Director::getInstance();
    renderer->setVisibleSize(director->getVisibleSize());
    // The old target goes only once the director draws with the new one.
    director->setRenderer(renderer.get());
    // Members change only after every step that can fail, so a refused size or failed creation
    // leaves the old target in use.
    m_renderer = std::move(renderer);
    m_width = width;
    m_height = height;
    return true;
}

bool HostSurface::remake() { return makeTarget(m_width, m_height); }

bool HostSurface::resize(int width, int height) {
    if (width == m_width && height == m_height) return true;
    if (!makeTarget(width, height)) return false;
    // Asked for only once the new target exists, so a failed resize leaves the director's frame
    // size alone.
    Director::getInstance()->requestFrameSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

void HostSurface::frame(float seconds) {
    // NaN would pass through clamp unchanged, so non-finite steps become 0. A pause of 2 seconds
    // advances the game by 0.25.
    const float step = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, kMostStep) : 0.0f;
    Director::getInstance()->mainLoop(step);
}

bool HostSurface::touch(Phase phase, int id, float x, float y) {
    if (id < 0 || id >= kMostTouches || !std::isfinite(x) || !std::isfinite(y)) return false;
    // Through the viewport the last frame was drawn with, as a window maps its mouse.
    const Vec2 design = m_renderer->getViewport().toDesign(Vec2(x, y));
    // Indexed by the value of HostSurface::Phase, so the entries must keep that enum's order.
    static constexpr TouchDispatcher::Phase kPhases[] = {TouchDispatcher::Phase::Began, TouchDispatcher::Phase::Moved,
                                                         TouchDispatcher::Phase::Ended,
                                                         TouchDispatcher::Phase::Cancelled};
    Director::getInstance()->getTouchDispatcher()->handleTouch(kPhases[static_cast<int>(phase)], id, design);
    return true;
}

bool HostSurface::key(int code) {
    KeypadDispatcher* keys = Director::getInstance()->getKeypadDispatcher();
    if (code == kKeyBack) return keys->dispatchKey(KeypadDispatcher::Key::Back);
    if (code == kKeyMenu) return keys->dispatchKey(KeypadDispatcher::Key::Menu);
    return false;
}

bool HostSurface::readPixels(std::uint32_t* out, size_t count) const {
    if (!out || count != static_cast<size_t>(m_width) * static_cast<size_t>(m_height)) return false;
    return m_renderer->readArgb(out, count);
}

size_t HostSurface::uploadedTextureCount() const { return m_renderer->getUploadedTextureCount(); }

}  // namespace engine
