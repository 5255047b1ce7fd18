#include "engine/render/HeadlessRenderer.h"

#include <SDL.h>

#include <cstring>

#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<HeadlessRenderer> HeadlessRenderer::create(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) return nullptr;
    // A window's pixel layout: software drawing has fast blending fills and copies for it
    // (for RGBA byte order a dimming fill reads and writes each pixel through its format).
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, widthPixels, heightPixels, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        logLine("RENDER", "headless surface %dx%d cannot be made: %s", widthPixels, heightPixels, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        logLine("RENDER", "software renderer cannot start: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<HeadlessRenderer> headless(new HeadlessRenderer());
    headless->m_surface = surface;
    headless->attach(renderer);
    headless->setOutputSize(widthPixels, heightPixels);
    return headless;
}

HeadlessRenderer::~HeadlessRenderer() {
    // The SDL renderer draws into the surface, so it goes first.
    shutdown();
    if (m_surface) SDL_FreeSurface(m_surface);
}

Color4B HeadlessRenderer::readPixel(int x, int y) const {
    if (!m_surface || x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) return Color4B(0, 0, 0, 0);
    const auto* row = static_cast<const unsigned char*>(m_surface->pixels) + y * m_surface->pitch;
    Uint32 pixel = 0;
    std::memcpy(&pixel, row + x * 4, sizeof pixel);
    Color4B c;
    SDL_GetRGBA(pixel, m_surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool HeadlessRenderer::readArgb(std::uint32_t* out, size_t count) const {
    if (!m_surface || !out || count != static_cast<size_t>(m_surface->w) * static_cast<size_t>(m_surface->h)) return false;
    // The surface is ARGB8888: each pixel is already one such value.
    const auto* pixels = static_cast<const unsigned char*>(m_surface->pixels);
    for (int y = 0; y < m_surface->h; ++y)
        std::memcpy(out + static_cast<size_t>(y) * m_surface->w, pixels + y * m_surface->pitch, m_surface->w * 4u);
    return true;
}

bool HeadlessRenderer::saveLastFrame(const std::string& pngPath) const { return readPixels().saveToPNG(pngPath); }

}  // namespace engine
