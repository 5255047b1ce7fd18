#pragma once

#include "engine/ui/Widget.h"

namespace engine {
class LabelTTF;
}

namespace engine::ui {

// One line of TrueType text; colour set on the widget tints the text.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    void setText(const std::string& text);
    void setString(const std::string& text) { setText(text); }
    const std::string& getStringValue() const { return m_text; }
    const std::string& getString() const { return m_text; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float size);
    // Wraps lines longer than this many points (centred); 0 keeps one line.
    void setWrapWidth(float points);
    float getFontSize() const { return m_fontSize; }
    void setColor(const Color3B& color) override;

private:
    void fitToLabel();

    LabelTTF* m_label = nullptr;
    std::string m_text;
    std::string m_fontName = "DejaVuSans";
    float m_fontSize = 24.0f;
};

}  // namespace engine::ui
