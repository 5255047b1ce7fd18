#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;

namespace engine {

// Where the visible design area lands in the output: a uniform scale and a centring
// offset, so a window of another aspect gets bars (letterbox) instead of stretching.
struct Viewport {
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    Size visibleSize;  // design points shown
    Vec2 origin;       // the design point at the shown area's bottom-left corner

    static Viewport fit(const Size& visibleSize, float outputWidth, float outputHeight);
    static Viewport fit(const Rect& visibleArea, float outputWidth, float outputHeight);
    // Design point (y up) to output pixel (y down), and back.
    Vec2 toPixels(const Vec2& designPoint) const;
    Vec2 toDesign(const Vec2& pixel) const;
};

// Drawing with an SDL_Renderer: textured and solid quads through SDL_RenderGeometry with
// full affine transforms, alpha blending, vertex colours for tint and opacity.
class SdlRenderer : public Renderer, public Texture2D::Observer {
public:
    ~SdlRenderer() override;

    void beginFrame(const Color4B& clearColor) override;
    void endFrame() override;
    void drawSolidRect(const AffineTransform& nodeToWorld, const Size& size, const Color4B& color) override;
    void drawTexture(Texture2D* texture, const Rect& sourcePixels, const AffineTransform& nodeToWorld,
                     const Size& drawSize, const Color4B& tint) override;

    // The design area (visible size) shown; by default the output size, one point a pixel.
    void setVisibleSize(const Size& visibleSize) override;
    void setVisibleArea(const Rect& visibleArea) override;
    const Viewport& getViewport() const { return m_viewport; }
    int getOutputWidth() const { return m_outputWidth; }
    int getOutputHeight() const { return m_outputHeight; }
    // The pixels of the current render target (call before the frame is presented).
    Image readPixels() const;
    size_t getUploadedTextureCount() const { return m_uploaded.size(); }
    // Stretched or flipped copies kept for software drawing (below).
    size_t getScaledCopyCount() const;

    void textureDestroyed(const Texture2D* texture) override;

    // What a frame asked of the device, for finding overdraw: draws, output pixels covered
    // (the clear included) and changes of texture between draws. Counted only while on.
    struct FrameStats {
        long draws = 0;
        long long pixels = 0;
        long textureChanges = 0;
    };
    void setCountingFrames(bool on) { m_counting = on; }
    // The last whole frame's counts (zero while counting is off).
    const FrameStats& getLastFrameStats() const { return m_lastStats; }

protected:
    SdlRenderer() = default;
    // Takes ownership of the SDL renderer.
    void attach(SDL_Renderer* renderer);
    // Frees the device textures and the SDL renderer; safe to call twice.
    void shutdown();
    void setOutputSize(int width, int height);
    SDL_Renderer* sdlRenderer() const { return m_renderer; }
    virtual void present() {}

private:
    SDL_Texture* deviceTexture(Texture2D* texture);
    // A static device texture holding w × h RGBA pixels; null when it cannot be made.
    SDL_Texture* upload(const void* rgba, int w, int h, int pitch);
    void drawTextureQuad(SDL_Texture* device, Texture2D* texture, const Rect& source, const AffineTransform& nodeToWorld,
                         const Size& drawSize, const Color4B& tint);
    bool drawAxisAligned(SDL_Texture* device, Texture2D* texture, const Rect& source, const AffineTransform& nodeToWorld,
                         const Size& drawSize, const Color4B& tint);
    void releaseDeviceTextures();
    // Software drawing only: the picture's part stretched to w × h pixels and flipped as
    // asked, made once it is drawn so two frames running; null while it is not (yet) kept.
    SDL_Texture* scaledCopy(Texture2D* texture, const SDL_Rect& source, int w, int h, int flip);
    // Software drawing only: a w × h picture of one colour, kept like a stretched copy.
    SDL_Texture* solidCopy(const Color4B& color, int w, int h);
    void dropStaleScaledCopies();
    // Upright solid fills (output pixels): one see-through fill is held back so that the
    // next can join or cover it (drawSolidRect); any other draw and the frame's end draw it.
    void fillUpright(const SDL_FRect& rect, const Color4B& color);
    void flushFill();
    void drawFill(const SDL_FRect& rect, const Color4B& color);
    bool sameClippedPixels(const SDL_FRect& a, const SDL_FRect& b) const;
    // Counts one draw covering the rectangle (output pixels, clipped to the frame's area).
    void countDraw(const SDL_Texture* texture, float x, float y, float w, float h);
    void countDraw(const SDL_Texture* texture, double pixels);

    // Where a stretched copy comes from: the picture, its part, the size and the flip.
    struct ScaledKey {
        const Texture2D* texture;
        int x, y, w, h, dw, dh, flip;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        size_t operator()(const ScaledKey& k) const;
    };
    struct ScaledCopy {
        SDL_Texture* device = nullptr;
        unsigned long lastFrame = 0;
        size_t bytes = 0;
    };

    SDL_Renderer* m_renderer = nullptr;
    std::unordered_map<const Texture2D*, SDL_Texture*> m_uploaded;
    // Device textures whose every pixel is opaque: drawn without blending unless faded.
    std::unordered_set<const SDL_Texture*> m_opaque;
    std::unordered_map<ScaledKey, ScaledCopy, ScaledKeyHash> m_scaled;
    size_t m_scaledBytes = 0;
    unsigned long m_frame = 0;
    bool m_software = false;
    bool m_pendingFill = false;
    Rect m_pendingRect;  // output pixels, y down
    Color4B m_pendingColor;
    bool m_counting = false;
    FrameStats m_stats;
    FrameStats m_lastStats;
    const SDL_Texture* m_lastTexture = nullptr;
    // The frame's clip (output pixels): left, top, right, bottom.
    float m_clip[4] = {0, 0, 0, 0};
    Viewport m_viewport;
    Rect m_requestedVisible;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
};

}  // namespace engine
