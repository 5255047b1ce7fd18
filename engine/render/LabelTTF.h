#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

// One line of TrueType text, rendered to a texture and re-rendered when the text, font or
// size changes. Font names map to the DejaVu files: "DejaVuSans", "DejaVuSans-Bold",
// "DejaVuSansMono", "DejaVuSerif"...; an unknown name uses DejaVuSans. The text is
// rendered white and tinted by Node::setColor. Anchor (0.5, 0.5).
class LabelTTF : public Node {
public:
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize);
    ~LabelTTF() override;

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float fontSize);
    float getFontSize() const { return m_fontSize; }
    // Lines longer than this many points wrap, centred; 0 keeps one line.
    void setWrapWidth(float points);
    float getWrapWidth() const { return m_wrapWidth; }
    // Null while the text is empty or the font cannot be opened.
    Texture2D* getTexture() const { return m_texture; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, float opacity) override;

    // The font file a name stands for.
    static std::string fontFileForName(const std::string& fontName);
    // Renders a text as a label of that font, size and wrap width would, into the shared
    // cache of rendered texts, so that a screen can do it while it loads.
    static void prerender(const std::string& text, const std::string& fontName, float fontSize, float wrapWidth = 0);
    // Rendered texts kept for labels to share (bounded; those no label uses go first).
    static size_t cachedTextCount();
    static constexpr size_t kMaxCachedTexts = 512;

private:
    void renderText();

    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 12.0f;
    float m_wrapWidth = 0.0f;
    Texture2D* m_texture = nullptr;
};

}  // namespace engine
