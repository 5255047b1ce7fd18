#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/SdlRenderer.h"

struct SDL_Surface;

namespace engine {

// The same drawing onto an in-memory surface; needs no display. The last frame stays in
// the surface until the next beginFrame, so it can be read or saved after the loop.
class HeadlessRenderer : public SdlRenderer {
public:
    // Null when the surface cannot be made.
    static std::unique_ptr<HeadlessRenderer> create(int widthPixels, int heightPixels);
    ~HeadlessRenderer() override;

    Color4B readPixel(int x, int y) const;  // y down from the top row
    bool saveLastFrame(const std::string& pngPath) const;
    // The last frame as 0xAARRGGBB values, rows from the top; count must be width x height.
    bool readArgb(std::uint32_t* out, size_t count) const;

private:
    HeadlessRenderer() = default;
    SDL_Surface* m_surface = nullptr;
};

}  // namespace engine
