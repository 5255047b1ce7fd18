#pragma once

#include "engine/ui/Widget.h"

namespace engine {
class LabelAtlas;
}

namespace engine::ui {

// Text drawn from a character-map picture (the layout kind "TextAtlas"). The text is kept
// even when the map is missing, so reading it back always works.
class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    // startCharMap: its first character is the map's first glyph ("0").
    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setStringValue(const std::string& text);
    const std::string& getStringValue() const { return m_text; }
    void setString(const std::string& text) { setStringValue(text); }
    const std::string& getString() const { return m_text; }

private:
    void fitToLabel();

    LabelAtlas* m_label = nullptr;
    std::string m_text;
};

}  // namespace engine::ui
