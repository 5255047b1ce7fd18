/*
 * Turns PNG, JPG or other surfaces that SDL_image decodes into one RGBA buffer, and reads, paints
 * and saves that buffer. Loading drops the old pixels and passes the decoded surface to
 * copySurface, which sets the size only once conversion has worked. The surface is freed straight
 * after, so an Image owns no SDL object between calls. Pixel access and painting clip to the
 * picture instead of failing.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Copies any SDL surface into tightly packed RGBA rows.
bool copySurface(SDL_Surface* source, int& width, int& height, std::vector<unsigned char>& out) {
    // Without a palette or a colour key (PNGs with alpha, JPGs) the pixels convert straight
    // into the rows: no second copy of the whole picture to allocate, fill and free.
    if (!SDL_ISPIXELFORMAT_INDEXED(source->format->format) && !SDL_HasColorKey(source) && source->w > 0 && source->h > 0) {
        // The cast comes first so that the whole product is computed in size_t, not int.
        out.resize(static_cast<size_t>(source->w) * source->h * 4);
        SDL_LockSurface(source);
        int converted = 0;
        if (source->format->format == SDL_PIXELFORMAT_RGB24) {
            // A JPG: SDL's general converter took four times this loop on a 720 x 1280 picture.
            unsigned char* to = out.data();
            // Each row starts from pitch, not from width * 3, because SDL may pad rows: a 5 pixel
            // RGB24 row holds 15 bytes but can have a pitch of 16.
            for (int y = 0; y < source->h; ++y) {
                const unsigned char* from = static_cast<const unsigned char*>(source->pixels) + static_cast<size_t>(y) * source->pitch;
                for (int x = 0; x < source->w; ++x, from += 3, to += 4) {
                    to[0] = from[0];
                    to[1] = from[1];
                    to[2] = from[2];
                    to[3] = 255;
                }
            }
        } else {
            converted = SDL_ConvertPixels(source->w, source->h, source->format->format, source->pixels, source->pitch,
                                          SDL_PIXELFORMAT_RGBA32, out.data(), source->w * 4);
        }
        SDL_UnlockSurface(source);
        // The RGB24 loop leaves converted at 0, so it counts as a success here.
        if (converted == 0) {
            width = source->w;
            height = source->h;
            return true;
        }
        // A format the converter refuses is not fatal: the buffer is emptied and the surface route
        // below tries again.
        out.clear();
    }
    // Converting a whole surface takes its palette and colour key into account, which a conversion
    // of bare pixels cannot do.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    width = rgba->w;
    height = rgba->h;
    out.resize(static_cast<size_t>(width) * height * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < height; ++y) {
        std::memcpy(out.data() + static_cast<size_t>(y) * width * 4,
                    static_cast<const unsigned char*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

// Negative sizes become 0, so Image(-3, 5) is empty and allocates nothing.
Image::Image(int width, int height, const Color4B& fill) : m_width(std::max(0, width)), m_height(std::max(0, height)) {
    m_pixels.resize(static_cast<size_t>(m_width) * m_height * 4);
    fillRect(0, 0, m_width, m_height, fill);
}

bool Image::initWithFileData(const std::vector<unsigned char>& bytes) {
    m_width = m_height = 0;
    m_pixels.clear();
    if (bytes.empty()) return false;
    // The stream reads the caller's bytes in place, so they must stay alive until decoding ends,
    // as they do here.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return false;
    // The 1 makes SDL_image close the stream itself, even when decoding fails; closing it here too
    // would free it twice.
    SDL_Surface* surface = IMG_Load_RW(rw, 1);
    if (!surface) return false;
    const bool ok = copySurface(surface, m_width, m_height, m_pixels);
    SDL_FreeSurface(surface);
    if (!ok) m_width = m_height = 0;
    return ok;
}

// An empty result from FileUtils ends as false in initWithFileData, with the old picture already
// dropped.
bool Image::initWithAsset(const std::string& assetPath) {
    return initWithFileData(FileUtils::getInstance()->getFileData(assetPath));
}

bool Image::initWithFile(const std::string& filePath) {
    SDL_Surface* surface = IMG_Load(filePath.c_str());
    m_width = m_height = 0;
    m_pixels.clear();
    if (!surface) return false;
    const bool ok = copySurface(surface, m_width, m_height, m_pixels);
    SDL_FreeSurface(surface);
    return ok;
}

// The temporary surface borrows m_pixels instead of copying them, and freeing it leaves them
// alone. The const_cast only satisfies SDL's signature, since saving just reads.
bool Image::saveToPNG(const std::string& filePath) const {
    if (isEmpty()) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<unsigned char*>(m_pixels.data()), m_width, m_height, 32, m_width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    const bool ok = IMG_SavePNG(surface, filePath.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) logLine("RENDER", "[%s] cannot be written", filePath.c_str());
    return ok;
}

// Four bytes a pixel, row after row: in a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 +
// 3) * 4 = 92.
Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color4B(0, 0, 0, 0);
    const unsigned char* p = m_pixels.data() + (static_cast<size_t>(y) * m_width + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Image::setPixel(int x, int y, const Color4B& color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    unsigned char* p = m_pixels.data() + (static_cast<size_t>(y) * m_width + x) * 4;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

// The loops run over the overlap with the picture: x = -2 and w = 5 paint columns 0 to 2. A zero
// or negative size paints nothing. Colours are overwritten, alpha included, not blended.
void Image::fillRect(int x, int y, int w, int h, const Color4B& color) {
    for (int py = std::max(0, y); py < std::min(m_height, y + h); ++py) {
        for (int px = std::max(0, x); px < std::min(m_width, x + w); ++px) setPixel(px, py, color);
    }
}

}  // namespace engine
