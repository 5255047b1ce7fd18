#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Stretched copies kept for software drawing: frames a copy may go unused, and the most
// pixel bytes kept (a full-screen copy is 3.7 MB at 720 x 1280).
constexpr unsigned long kScaledCopyIdleFrames = 60;
constexpr size_t kScaledCopyBudgetBytes = 48u << 20;
constexpr long long kScaledCopyMostPixels = 4096LL * 4096LL;

// The parallelogram's area from a corner and its two neighbours (a quad's pixels, unclipped).
double quadArea(const SDL_FPoint& corner, const SDL_FPoint& a, const SDL_FPoint& b) {
    return std::fabs(static_cast<double>(a.x - corner.x) * (b.y - corner.y) - static_cast<double>(a.y - corner.y) * (b.x - corner.x));
}

SDL_FRect roundedEdges(const SDL_FRect& r) {
    const float left = std::round(r.x), top = std::round(r.y);
    return SDL_FRect{left, top, std::round(r.x + r.w) - left, std::round(r.y + r.h) - top};
}
}  // namespace

Viewport Viewport::fit(const Size& visibleSize, float outputWidth, float outputHeight) {
    return fit(Rect(0, 0, visibleSize.width, visibleSize.height), outputWidth, outputHeight);
}

Viewport Viewport::fit(const Rect& visibleArea, float outputWidth, float outputHeight) {
    Viewport v;
    const Size& visibleSize = visibleArea.size;
    v.visibleSize = visibleSize;
    v.origin = visibleArea.origin;
    if (visibleSize.width <= 0 || visibleSize.height <= 0 || outputWidth <= 0 || outputHeight <= 0) return v;
    v.scale = std::min(outputWidth / visibleSize.width, outputHeight / visibleSize.height);
    v.offsetX = (outputWidth - visibleSize.width * v.scale) * 0.5f;
    v.offsetY = (outputHeight - visibleSize.height * v.scale) * 0.5f;
    return v;
}

Vec2 Viewport::toPixels(const Vec2& p) const {
    return Vec2(offsetX + (p.x - origin.x) * scale, offsetY + (origin.y + visibleSize.height - p.y) * scale);
}

Vec2 Viewport::toDesign(const Vec2& pixel) const {
    return Vec2(origin.x + (pixel.x - offsetX) / scale, origin.y + visibleSize.height - (pixel.y - offsetY) / scale);
}

SdlRenderer::~SdlRenderer() { shutdown(); }

void SdlRenderer::shutdown() {
    Texture2D::removeObserver(this);
    releaseDeviceTextures();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    m_renderer = nullptr;
}

void SdlRenderer::attach(SDL_Renderer* renderer) {
    m_renderer = renderer;
    SDL_RendererInfo info;
    m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    Texture2D::addObserver(this);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::setOutputSize(int width, int height) {
    m_outputWidth = width;
    m_outputHeight = height;
    const Rect visible = m_requestedVisible.size.width > 0
                             ? m_requestedVisible
                             : Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    m_viewport = Viewport::fit(visible, static_cast<float>(width), static_cast<float>(height));
}

void SdlRenderer::setVisibleSize(const Size& visibleSize) {
    setVisibleArea(Rect(0, 0, visibleSize.width, visibleSize.height));
}

void SdlRenderer::setVisibleArea(const Rect& visibleArea) {
    if (visibleArea.origin == m_requestedVisible.origin && visibleArea.size == m_requestedVisible.size) return;
    m_requestedVisible = visibleArea;
    setOutputSize(m_outputWidth, m_outputHeight);
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    if (!m_renderer) return;
    m_pendingFill = false;
    const Vec2 topLeft = m_viewport.toPixels(Vec2(m_viewport.origin.x, m_viewport.origin.y + m_viewport.visibleSize.height));
    SDL_FRect area{topLeft.x, topLeft.y, m_viewport.visibleSize.width * m_viewport.scale,
                   m_viewport.visibleSize.height * m_viewport.scale};
    SDL_Rect clip{static_cast<int>(area.x + 0.5f), static_cast<int>(area.y + 0.5f), static_cast<int>(area.w + 0.5f),
                  static_cast<int>(area.h + 0.5f)};
    // The bars outside the design area are black; the area itself gets the clear colour.
    // An area over the whole output (every phone) is one clear: a second full-screen fill
    // is a whole frame of pixels more for the device, nine times as many at density 3.
    const bool noBars = clip.x <= 0 && clip.y <= 0 && clip.x + clip.w >= m_outputWidth && clip.y + clip.h >= m_outputHeight;
    if (noBars) SDL_SetRenderDrawColor(m_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    else SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    if (!noBars) {
        SDL_SetRenderDrawColor(m_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(m_renderer, &area);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    }
    // Nothing is drawn over the bars.
    SDL_RenderSetClipRect(m_renderer, &clip);
    m_clip[0] = static_cast<float>(clip.x);
    m_clip[1] = static_cast<float>(clip.y);
    m_clip[2] = static_cast<float>(clip.x + clip.w);
    m_clip[3] = static_cast<float>(clip.y + clip.h);
    if (m_counting) {
        m_stats = FrameStats();
        m_lastTexture = nullptr;
        countDraw(nullptr, static_cast<double>(m_outputWidth) * m_outputHeight);
        if (!noBars) countDraw(nullptr, area.x, area.y, area.w, area.h);
    }
}

void SdlRenderer::countDraw(const SDL_Texture* texture, float x, float y, float w, float h) {
    const float left = std::max(x, m_clip[0]), top = std::max(y, m_clip[1]);
    const float right = std::min(x + w, m_clip[2]), bottom = std::min(y + h, m_clip[3]);
    countDraw(texture, right > left && bottom > top ? static_cast<double>(right - left) * (bottom - top) : 0.0);
}

void SdlRenderer::countDraw(const SDL_Texture* texture, double pixels) {
    ++m_stats.draws;
    m_stats.pixels += std::llround(pixels);
    if (texture != m_lastTexture) ++m_stats.textureChanges;
    m_lastTexture = texture;
}

void SdlRenderer::endFrame() {
    if (!m_renderer) return;
    flushFill();
    SDL_RenderFlush(m_renderer);
    m_lastStats = m_counting ? m_stats : FrameStats();
    if (++m_frame % kScaledCopyIdleFrames == 0) dropStaleScaledCopies();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    present();
}

void SdlRenderer::drawSolidRect(const AffineTransform& nodeToWorld, const Size& size, const Color4B& color) {
    if (!m_renderer || color.a == 0 || size.width <= 0 || size.height <= 0) return;
    constexpr float kEpsilon = 1e-6f;
    if (std::fabs(nodeToWorld.b) <= kEpsilon && std::fabs(nodeToWorld.c) <= kEpsilon) {
        const Vec2 p0 = m_viewport.toPixels(nodeToWorld.apply(Vec2(0, 0)));
        const Vec2 p1 = m_viewport.toPixels(nodeToWorld.apply(Vec2(size.width, size.height)));
        fillUpright(SDL_FRect{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)},
                    color);
        return;
    }
    flushFill();
    // An opaque colour covers what is under it: no blending.
    if (color.a == 255) SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m_viewport.toPixels(nodeToWorld.apply(corners[i]));
        vertices[i].position = SDL_FPoint{p.x, p.y};
        vertices[i].color = SDL_Color{color.r, color.g, color.b, color.a};
        vertices[i].tex_coord = SDL_FPoint{0, 0};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (m_counting) countDraw(nullptr, quadArea(vertices[0].position, vertices[1].position, vertices[3].position));
    SDL_RenderGeometry(m_renderer, nullptr, vertices, 4, indices, 6);
    if (color.a == 255) SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

bool SdlRenderer::sameClippedPixels(const SDL_FRect& a, const SDL_FRect& b) const {
    const auto edges = [this](const SDL_FRect& r) {
        return std::array<long, 4>{std::lround(std::clamp(r.x, m_clip[0], m_clip[2])), std::lround(std::clamp(r.y, m_clip[1], m_clip[3])),
                                   std::lround(std::clamp(r.x + r.w, m_clip[0], m_clip[2])),
                                   std::lround(std::clamp(r.y + r.h, m_clip[1], m_clip[3]))};
    };
    return edges(a) == edges(b);
}

void SdlRenderer::fillUpright(const SDL_FRect& rect, const Color4B& color) {
    // A see-through fill waits for the next draw. Stacked fills of one colour over the same
    // pixels (a dialog's dimming under a panel's own dark background) are one fill of the
    // combined opacity, and an opaque fill over them leaves nothing of the first to draw:
    // each full-screen layer less is a frame of pixels the device does not blend.
    const SDL_FRect pending{m_pendingRect.origin.x, m_pendingRect.origin.y, m_pendingRect.size.width, m_pendingRect.size.height};
    if (m_pendingFill && sameClippedPixels(pending, rect)) {
        if (color.a == 255) {
            m_pendingFill = false;
        } else if (color.r == m_pendingColor.r && color.g == m_pendingColor.g && color.b == m_pendingColor.b) {
            const int under = 255 - m_pendingColor.a, over = 255 - color.a;
            m_pendingColor.a = static_cast<unsigned char>(255 - (under * over + 127) / 255);
            return;
        }
    }
    flushFill();
    if (color.a < 255) {
        m_pendingFill = true;
        m_pendingRect = Rect(rect.x, rect.y, rect.w, rect.h);
        m_pendingColor = color;
        return;
    }
    drawFill(rect, color);
}

void SdlRenderer::flushFill() {
    if (!m_pendingFill) return;
    m_pendingFill = false;
    drawFill(SDL_FRect{m_pendingRect.origin.x, m_pendingRect.origin.y, m_pendingRect.size.width, m_pendingRect.size.height},
             m_pendingColor);
}

void SdlRenderer::drawFill(const SDL_FRect& rect, const Color4B& color) {
    // Upright: a rectangle fill, which software drawing does far faster than triangles
    // (a full-screen dimming layer took 6 ms as triangles).
    if (m_counting) countDraw(nullptr, rect.x, rect.y, rect.w, rect.h);
    // A see-through fill kept on screen (a dialog's dimming) is cheaper in software as a
    // copy of a solid picture at that opacity than as a blended fill (3 ms a frame).
    if (color.a < 255 && m_software) {
        if (SDL_Texture* solid = solidCopy(color, static_cast<int>(rect.w), static_cast<int>(rect.h))) {
            SDL_SetTextureAlphaMod(solid, color.a);
            const SDL_FRect at{rect.x, rect.y, std::floor(rect.w), std::floor(rect.h)};
            SDL_RenderCopyF(m_renderer, solid, nullptr, &at);
            return;
        }
    }
    // An opaque colour covers what is under it: no blending.
    if (color.a == 255) SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(m_renderer, &rect);
    if (color.a == 255) SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::drawTexture(Texture2D* texture, const Rect& source, const AffineTransform& nodeToWorld,
                              const Size& drawSize, const Color4B& tint) {
    if (!m_renderer || !texture || tint.a == 0 || drawSize.width <= 0 || drawSize.height <= 0) return;
    SDL_Texture* device = deviceTexture(texture);
    if (!device) return;
    flushFill();
    // A faded opaque picture blends for this draw only.
    const bool fadedOpaque = tint.a < 255 && m_opaque.count(device);
    if (fadedOpaque) SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
    drawTextureQuad(device, texture, source, nodeToWorld, drawSize, tint);
    if (fadedOpaque) SDL_SetTextureBlendMode(device, SDL_BLENDMODE_NONE);
}

void SdlRenderer::drawTextureQuad(SDL_Texture* device, Texture2D* texture, const Rect& source,
                                  const AffineTransform& nodeToWorld, const Size& drawSize, const Color4B& tint) {
    if (drawAxisAligned(device, texture, source, nodeToWorld, drawSize, tint)) return;
    const float w = static_cast<float>(texture->getPixelsWide());
    const float h = static_cast<float>(texture->getPixelsHigh());
    const float u0 = source.getMinX() / w, u1 = source.getMaxX() / w;
    // Node y grows up, picture rows grow down: the node's bottom edge shows the rect's last row.
    const float vBottom = source.getMaxY() / h, vTop = source.getMinY() / h;
    const Vec2 corners[4] = {{0, 0}, {drawSize.width, 0}, {drawSize.width, drawSize.height}, {0, drawSize.height}};
    const SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    // Four triangles around the centre, not two: SDL's software renderer turns a pair of
    // triangles that forms an upright rectangle into a plain copy and loses a quarter or
    // three-quarter turn of the texture.
    SDL_Vertex vertices[5];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m_viewport.toPixels(nodeToWorld.apply(corners[i]));
        vertices[i].position = SDL_FPoint{p.x, p.y};
        vertices[i].color = SDL_Color{tint.r, tint.g, tint.b, tint.a};
        vertices[i].tex_coord = uv[i];
    }
    const Vec2 centre = m_viewport.toPixels(nodeToWorld.apply(Vec2(drawSize.width * 0.5f, drawSize.height * 0.5f)));
    vertices[4].position = SDL_FPoint{centre.x, centre.y};
    vertices[4].color = vertices[0].color;
    vertices[4].tex_coord = SDL_FPoint{(u0 + u1) * 0.5f, (vBottom + vTop) * 0.5f};
    static const int indices[12] = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
    if (m_counting) countDraw(device, quadArea(vertices[0].position, vertices[1].position, vertices[3].position));
    SDL_RenderGeometry(m_renderer, device, vertices, 5, indices, 12);
}

bool SdlRenderer::drawAxisAligned(SDL_Texture* device, Texture2D* texture, const Rect& source, const AffineTransform& nodeToWorld,
                                   const Size& drawSize, const Color4B& tint) {
    // Unrotated quads are copied as rectangles: exact, and much faster than the software
    // renderer's triangles, whose texture stepping drifts across a large quad.
    constexpr float kEpsilon = 1e-6f;
    if (std::fabs(nodeToWorld.b) > kEpsilon || std::fabs(nodeToWorld.c) > kEpsilon) return false;
    const Vec2 p0 = m_viewport.toPixels(nodeToWorld.apply(Vec2(0, 0)));
    const Vec2 p1 = m_viewport.toPixels(nodeToWorld.apply(Vec2(drawSize.width, drawSize.height)));
    SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
    // The software renderer truncates a rectangle's corner and its size each on its own, so
    // two quads meeting at an edge (a backdrop's copies side by side) could leave a column of
    // nothing between them: it is given the quad's rounded pixel edges instead.
    if (m_software) dst = roundedEdges(dst);
    // Off the output altogether (most of a long field while it scrolls by): nothing to copy.
    if (dst.x >= m_outputWidth || dst.y >= m_outputHeight || dst.x + dst.w <= 0 || dst.y + dst.h <= 0) return true;
    const SDL_Rect src{static_cast<int>(std::lround(source.getMinX())), static_cast<int>(std::lround(source.getMinY())),
                       static_cast<int>(std::lround(source.size.width)),
                       static_cast<int>(std::lround(source.size.height))};
    if (src.w <= 0 || src.h <= 0) return true;
    int flip = SDL_FLIP_NONE;
    if (nodeToWorld.a < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (nodeToWorld.d < 0) flip |= SDL_FLIP_VERTICAL;
    // A stretched or flipped copy costs the software renderer fresh surfaces every draw, so
    // a kept copy of that size is drawn instead.
    const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
    if (m_software && dw > 0 && dh > 0 && (dw != src.w || dh != src.h || flip != SDL_FLIP_NONE)) {
        if (SDL_Texture* copy = scaledCopy(texture, src, dw, dh, flip)) {
            const bool blend = !m_opaque.count(device) || tint.a < 255;
            SDL_SetTextureBlendMode(copy, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(copy, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(copy, tint.a);
            const SDL_FRect at{dst.x, dst.y, static_cast<float>(dw), static_cast<float>(dh)};
            if (m_counting) countDraw(copy, at.x, at.y, at.w, at.h);
            SDL_RenderCopyF(m_renderer, copy, nullptr, &at);
            return true;
        }
    }
    if (m_counting) countDraw(device, dst.x, dst.y, dst.w, dst.h);
    SDL_SetTextureColorMod(device, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(device, tint.a);
    SDL_RenderCopyExF(m_renderer, device, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(device, 255, 255, 255);
    SDL_SetTextureAlphaMod(device, 255);
    return true;
}

SDL_Texture* SdlRenderer::upload(const void* rgba, int w, int h, int pitch) {
    // Software drawing blends and copies fastest between pictures in the output's own layout
    // (and that of a window's surface): ARGB words rather than RGBA bytes.
    const Uint32 format = m_software ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
    SDL_Texture* device = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!device) return nullptr;
    int status = 0;
    if (format == SDL_PIXELFORMAT_RGBA32) {
        status = SDL_UpdateTexture(device, nullptr, rgba, pitch);
    } else {
        std::vector<unsigned char> converted(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        status = SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, pitch, format, converted.data(), w * 4);
        if (status == 0) status = SDL_UpdateTexture(device, nullptr, converted.data(), w * 4);
    }
    if (status != 0) {
        SDL_DestroyTexture(device);
        return nullptr;
    }
    return device;
}

SDL_Texture* SdlRenderer::deviceTexture(Texture2D* texture) {
    auto it = m_uploaded.find(texture);
    if (it != m_uploaded.end()) return it->second;
    const Image& image = texture->getImage();
    SDL_Texture* device = upload(image.getData().data(), image.getWidth(), image.getHeight(), image.getWidth() * 4);
    if (!device) {
        logLine("RENDER", "texture %dx%d cannot be uploaded: %s", image.getWidth(), image.getHeight(),
                SDL_GetError());
    } else {
        // Blending an opaque pixel gives the pixel itself: such pictures skip it.
        const std::vector<unsigned char>& pixels = image.getData();
        bool opaque = !pixels.empty();
        for (size_t i = 3; i < pixels.size() && opaque; i += 4) opaque = pixels[i] == 255;
        SDL_SetTextureBlendMode(device, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (opaque) m_opaque.insert(device);
        SDL_SetTextureScaleMode(device, SDL_ScaleModeLinear);
    }
    m_uploaded[texture] = device;
    return device;
}

size_t SdlRenderer::ScaledKeyHash::operator()(const ScaledKey& k) const {
    size_t h = std::hash<const void*>()(k.texture);
    for (int v : {k.x, k.y, k.w, k.h, k.dw, k.dh, k.flip}) h = h * 1000003u ^ static_cast<size_t>(v);
    return h;
}

size_t SdlRenderer::getScaledCopyCount() const {
    size_t n = 0;
    for (const auto& [key, copy] : m_scaled) n += copy.device != nullptr;
    return n;
}

SDL_Texture* SdlRenderer::scaledCopy(Texture2D* texture, const SDL_Rect& source, int w, int h, int flip) {
    const ScaledKey key{texture, source.x, source.y, source.w, source.h, w, h, flip};
    auto [it, fresh] = m_scaled.try_emplace(key);
    ScaledCopy& copy = it->second;
    const bool drawnLastFrame = !fresh && copy.lastFrame + 1 >= m_frame;
    copy.lastFrame = m_frame;
    // A size seen once (a picture growing in an animation) is drawn directly.
    if (copy.device || !drawnLastFrame) return copy.device;
    const Image& image = texture->getImage();
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (static_cast<long long>(w) * h > kScaledCopyMostPixels || m_scaledBytes + bytes > kScaledCopyBudgetBytes)
        return nullptr;
    if (source.x < 0 || source.y < 0 || source.x + source.w > image.getWidth() ||
        source.y + source.h > image.getHeight())
        return nullptr;
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(image.getData().data()),
                                                           image.getWidth(), image.getHeight(), 32,
                                                           image.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = from && to && SDL_SoftStretchLinear(from, &source, to, nullptr) == 0;
    if (ok && flip != SDL_FLIP_NONE) {
        auto* rows = static_cast<unsigned char*>(to->pixels);
        for (int y = 0; y < (flip & SDL_FLIP_VERTICAL ? h / 2 : 0); ++y) {
            unsigned char* a = rows + y * to->pitch;
            unsigned char* b = rows + (h - 1 - y) * to->pitch;
            std::swap_ranges(a, a + w * 4, b);
        }
        if (flip & SDL_FLIP_HORIZONTAL) {
            for (int y = 0; y < h; ++y) {
                auto* px = reinterpret_cast<Uint32*>(rows + y * to->pitch);
                std::reverse(px, px + w);
            }
        }
    }
    if (ok) {
        copy.device = upload(to->pixels, w, h, to->pitch);
        ok = copy.device != nullptr;
    }
    if (from) SDL_FreeSurface(from);
    if (to) SDL_FreeSurface(to);
    if (!ok) return nullptr;
    copy.bytes = bytes;
    m_scaledBytes += bytes;
    return copy.device;
}

SDL_Texture* SdlRenderer::solidCopy(const Color4B& color, int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    // Kept with the stretched copies: no picture, the colour in place of the part.
    const ScaledKey key{nullptr, color.r, color.g, color.b, 0, w, h, -1};
    auto [it, fresh] = m_scaled.try_emplace(key);
    ScaledCopy& copy = it->second;
    const bool drawnLastFrame = !fresh && copy.lastFrame + 1 >= m_frame;
    copy.lastFrame = m_frame;
    if (copy.device || !drawnLastFrame) return copy.device;
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (static_cast<long long>(w) * h > kScaledCopyMostPixels || m_scaledBytes + bytes > kScaledCopyBudgetBytes)
        return nullptr;
    // No alpha channel: SDL blends such a picture at one opacity with its fastest copy.
    copy.device = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!copy.device) return nullptr;
    const Uint32 pixel = (Uint32{color.r} << 16) | (Uint32{color.g} << 8) | Uint32{color.b};
    std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), pixel);
    if (SDL_UpdateTexture(copy.device, nullptr, pixels.data(), w * 4) != 0) {
        SDL_DestroyTexture(copy.device);
        copy.device = nullptr;
        return nullptr;
    }
    SDL_SetTextureBlendMode(copy.device, SDL_BLENDMODE_BLEND);
    copy.bytes = bytes;
    m_scaledBytes += bytes;
    return copy.device;
}

void SdlRenderer::dropStaleScaledCopies() {
    for (auto it = m_scaled.begin(); it != m_scaled.end();) {
        if (it->second.lastFrame + kScaledCopyIdleFrames < m_frame) {
            if (it->second.device) SDL_DestroyTexture(it->second.device);
            m_scaledBytes -= it->second.bytes;
            it = m_scaled.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::textureDestroyed(const Texture2D* texture) {
    for (auto it = m_scaled.begin(); it != m_scaled.end();) {
        if (it->first.texture == texture) {
            if (it->second.device) SDL_DestroyTexture(it->second.device);
            m_scaledBytes -= it->second.bytes;
            it = m_scaled.erase(it);
        } else {
            ++it;
        }
    }
    auto it = m_uploaded.find(texture);
    if (it == m_uploaded.end()) return;
    m_opaque.erase(it->second);
    if (it->second) SDL_DestroyTexture(it->second);
    m_uploaded.erase(it);
}

void SdlRenderer::releaseDeviceTextures() {
    for (auto& [key, copy] : m_scaled) {
        if (copy.device) SDL_DestroyTexture(copy.device);
    }
    m_scaled.clear();
    m_scaledBytes = 0;
    for (auto& [texture, device] : m_uploaded) {
        if (device) SDL_DestroyTexture(device);
    }
    m_uploaded.clear();
    m_opaque.clear();
}

Image SdlRenderer::readPixels() const {
    if (!m_renderer || m_outputWidth <= 0 || m_outputHeight <= 0) return Image();
    Image image(m_outputWidth, m_outputHeight);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.getData().data(),
                             m_outputWidth * 4) != 0) {
        logLine("RENDER", "pixels cannot be read back: %s", SDL_GetError());
        return Image();
    }
    return image;
}

}  // namespace engine
