/*
 * Turns a label's text into a white texture with SDL_ttf and draws it tinted with the node's
 * colour. A change of text, font, size or wrap width goes through renderText, which bounds the
 * sizes, resolves the font file and asks renderedText for the picture. Two maps are shared by the
 * labels: open fonts, and rendered pictures that a label or prerender can fill. The cache and each
 * label hold their own reference to a picture, so either may let go first.
 */
#include "engine/render/LabelTTF.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>

#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/render/Autoreleased.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

// Sizes come from layout and configuration files: a huge one would have FreeType allocate glyph
// bitmaps of gigabytes, and one beyond int range does not convert.
constexpr float kMaxPixelSize = 512.0f;
constexpr float kMaxWrapWidth = 16384.0f;

// Written as !(size >= least) so that NaN, which fails every comparison, also gives the least
// value. With limits 1 and 512, 0.3 becomes 1 and 9000 becomes 512.
float boundedSize(float size, float least, float most) {
    if (!(size >= least)) return least;
    return size > most ? most : size;
}

// Open fonts by file and pixel size; kept until the context is torn down.
TTF_Font* openFont(const std::string& file, int pixelSize) {
    static std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    // A static initialiser runs once, so the emptier is registered on the first call only, however
    // many fonts are opened.
    static const bool emptied = (Context::addEmptier(&fonts,
                                                     [] {
                                                         for (auto& [key, font] : fonts)
                                                             if (font) TTF_CloseFont(font);
                                                         fonts.clear();
                                                     }),
                                 true);
    (void)emptied;
    auto key = std::make_pair(file, pixelSize);
    auto it = fonts.find(key);
    // The entry may be null: a font that failed to open is remembered, so later labels neither try
    // the disk nor log again until the map is emptied.
    if (it != fonts.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logLine("FONT", "TrueType cannot start: %s", TTF_GetError());
        return fonts[key] = nullptr;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) logLine("FONT", "[%s] cannot be opened", file.c_str());
    return fonts[key] = font;
}

// Rendered texts by font file, pixel size, wrap width and text. Rendering is a pure function
// of these, so labels share one picture (and one device copy); a dialog built again draws
// its texts without FreeType.
using TextKey = std::tuple<std::string, int, int, std::string>;
std::map<TextKey, Texture2D*>& renderedTexts() {
    static std::map<TextKey, Texture2D*> texts;
    static const bool emptied = (Context::addEmptier(&texts,
                                                     [] {
                                                         for (auto& [key, texture] : texts) texture->release();
                                                         texts.clear();
                                                     }),
                                 true);
    (void)emptied;
    return texts;
}

void keepRendered(const TextKey& key, Texture2D* texture) {
    auto& texts = renderedTexts();
    if (texts.size() >= LabelTTF::kMaxCachedTexts) {
        // Full: those only the cache holds go.
        releaseUnheld(texts);
        // Labels still hold the remaining pictures, so this one goes uncached; the caller still
        // gets it, and the next request for the same text renders again.
        if (texts.size() >= LabelTTF::kMaxCachedTexts) return;
    }
    // The cache's own reference, given back by the emptier above.
    texture->retain();
    texts.emplace(key, texture);
}

Image imageFromSurface(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return Image();
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because a surface's pitch may be wider than w * 4, while Image has no
        // padding.
        std::memcpy(image.getData().data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const unsigned char*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

// The text's picture, from the cache or rendered now (and kept); null when it cannot be
// rendered. The cache holds the reference.
Texture2D* renderedText(const TextKey& key, TTF_Font* font) {
    auto kept = renderedTexts().find(key);
    if (kept != renderedTexts().end()) return kept->second;
    const auto& [file, pixelSize, wrap, text] = key;
    // White, so that the tint multiplied in at drawing gives exactly the node's colour and one
    // picture serves labels of different colours.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (wrap > 0) {
        // Fonts are shared between labels: set the alignment for this rendering.
        TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrap));
    } else {
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    }
    if (!surface) return nullptr;
    // The pixels are copied into an Image first, so the surface can be freed right after.
    Texture2D* texture = Texture2D::createWithImage(imageFromSurface(surface));
    SDL_FreeSurface(surface);
    if (texture) keepRendered(key, texture);
    return texture;
}

}  // namespace

// Folder and extension are stripped: "fonts/DejaVuSans-Bold.ttf" becomes "DejaVuSans-Bold", looked
// up in kFontFolder. A name that does not begin with "DejaVu", or whose file does not open, gives
// DejaVuSans.ttf, so such names share cache entries with it.
std::string LabelTTF::fontFileForName(const std::string& fontName) {
    std::string name = fontName;
    const auto slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const auto dot = name.rfind(".ttf");
    if (dot != std::string::npos) name = name.substr(0, dot);
    const std::string file = std::string(kFontFolder) + name + ".ttf";
    if (!name.empty() && name.find("DejaVu") == 0) {
        if (SDL_RWops* probe = SDL_RWFromFile(file.c_str(), "rb")) {
            SDL_RWclose(probe);
            return file;
        }
    }
    return std::string(kFontFolder) + "DejaVuSans.ttf";
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return makeAutoreleased<LabelTTF>(
        [&](LabelTTF* label) { return label->initWithString(text, fontName, fontSize); });
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The fields are set directly, not through the setters, so the text is rendered once.
    m_text = text;
    m_fontName = fontName;
    m_fontSize = fontSize;
    renderText();
    return true;
}

LabelTTF::~LabelTTF() {
    if (m_texture) m_texture->release();
}

void LabelTTF::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    renderText();
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == m_fontName) return;
    m_fontName = fontName;
    renderText();
}

void LabelTTF::setFontSize(float fontSize) {
    if (fontSize == m_fontSize) return;
    m_fontSize = fontSize;
    renderText();
}

void LabelTTF::setWrapWidth(float points) {
    // Clamped before the comparison, so a negative width on an unwrapped label changes nothing.
    points = std::max(0.0f, points);
    if (points == m_wrapWidth) return;
    m_wrapWidth = points;
    renderText();
}

void LabelTTF::renderText() {
    // Drops only this label's reference; a cached picture stays for other labels.
    if (m_texture) m_texture->release();
    m_texture = nullptr;
    const int pixelSize = static_cast<int>(std::lround(boundedSize(m_fontSize, 1.0f, kMaxPixelSize)));
    const std::string file = fontFileForName(m_fontName);
    TTF_Font* font = openFont(file, pixelSize);
    if (!font) {
        setContentSize(Size());
        return;
    }
    // Zero is kept for "no wrapping": a width of 0.3 is raised to 1 rather than rounding to 0 and
    // turning wrapping off.
    const int wrap = m_wrapWidth > 0.0f ? static_cast<int>(std::lround(boundedSize(m_wrapWidth, 1.0f, kMaxWrapWidth))) : 0;
    m_texture = m_text.empty() ? nullptr : renderedText(TextKey{file, pixelSize, wrap, m_text}, font);
    if (!m_texture) {
        // An empty text keeps the height of a line at zero width.
        setContentSize(Size(0, static_cast<float>(TTF_FontHeight(font))));
        return;
    }
    // Keeps the picture alive for this label even when the cache never took it or is emptied.
    m_texture->retain();
    setContentSize(m_texture->getContentSize());
}

void LabelTTF::prerender(const std::string& text, const std::string& fontName, float fontSize, float wrapWidth) {
    if (text.empty()) return;
    // Size, file and wrap must be worked out exactly as in renderText, or the label would look
    // under another key and render again. Nothing but the cache keeps the result, so it can go
    // when the cache fills before a label uses it.
    const int pixelSize = static_cast<int>(std::lround(boundedSize(fontSize, 1.0f, kMaxPixelSize)));
    const std::string file = fontFileForName(fontName);
    TTF_Font* font = openFont(file, pixelSize);
    if (!font) return;
    const int wrap = wrapWidth > 0.0f ? static_cast<int>(std::lround(boundedSize(wrapWidth, 1.0f, kMaxWrapWidth))) : 0;
    renderedText(TextKey{file, pixelSize, wrap, text}, font);
}

size_t LabelTTF::cachedTextCount() { return renderedTexts().size(); }

void LabelTTF::draw(Renderer* renderer, const AffineTransform& nodeToWorld, float opacity) {
    if (!renderer || !m_texture || opacity <= 0.0f) return;
    const Color3B& c = getColor();
    const Size size = m_texture->getContentSize();
    // The colour is read at each draw, so recolouring needs no new rendering. Adding 0.5 rounds
    // the alpha: opacity 0.5 gives 128.
    renderer->drawTexture(m_texture, Rect(0, 0, size.width, size.height), nodeToWorld, getContentSize(),
                          Color4B(c.r, c.g, c.b, static_cast<unsigned char>(opacity * 255.0f + 0.5f)));
}

}  // namespace engine
