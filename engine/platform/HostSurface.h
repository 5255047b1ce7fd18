#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/base/Geometry.h"
#include "engine/render/HeadlessRenderer.h"

namespace engine {

// The game as a host outside the program drives it (a Java host): the director draws each
// frame with the software renderer into a pixel buffer of the surface's size that the host
// reads back, and the host's frames, touches, keys and size changes come in here. Every
// value the host sends is checked before it reaches the engine: a size beyond kMostSide, a
// touch id beyond kMostTouches or a point that is not a finite number is refused, and a
// step is bounded to [0, kMostStep].
class HostSurface {
public:
    static constexpr int kMostSide = 8192;
    static constexpr int kMostTouches = 10;
    static constexpr float kMostStep = 0.25f;
    // The host's key codes (Android's): the back key and the menu key.
    static constexpr int kKeyBack = 4;
    static constexpr int kKeyMenu = 82;

    enum class Phase { Began, Moved, Ended, Cancelled };

    static bool validSize(int width, int height);

    // Null when the size is refused or the drawing target cannot be made. The director
    // draws into it from the next frame on.
    static std::unique_ptr<HostSurface> create(int width, int height);
    ~HostSurface();
    HostSurface(const HostSurface&) = delete;
    HostSurface& operator=(const HostSurface&) = delete;

    // The drawing context was lost: the drawing target is made again, so every texture and
    // rendered text is uploaded again at its next use and no cached copy of the old one stays.
    bool remake();
    // A new surface size: a new target of that size, and the director asked for the frame.
    bool resize(int width, int height);
    // One frame of `seconds` (bounded).
    void frame(float seconds);
    // A finger at a surface pixel (y down). False when refused.
    bool touch(Phase phase, int id, float x, float y);
    // True when a screen took the key; unknown codes are not taken.
    bool key(int code);
    // The last frame as 0xAARRGGBB values, rows from the top; false unless `count` is the
    // surface's width times its height.
    bool readPixels(std::uint32_t* out, size_t count) const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Textures the current target holds copies of (they are made at first use).
    size_t uploadedTextureCount() const;

private:
    HostSurface() = default;
    bool makeTarget(int width, int height);

    std::unique_ptr<HeadlessRenderer> m_renderer;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace engine
