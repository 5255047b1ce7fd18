/*
 * Shows text through a character-map label, which setProperty builds anew and setStringValue
 * updates.
 */
#include "engine/ui/TextAtlas.h"

#include "engine/render/LabelAtlas.h"

namespace engine::ui {

TextAtlas* TextAtlas::create() { return createWithInit<TextAtlas>(); }

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap) {
    if (m_label) m_label->removeFromParent();
    // An empty string means '0'. The cast keeps a byte such as 0xE9 at 233 where a signed char
    // would make it negative.
    int startChar = startCharMap.empty() ? '0' : static_cast<unsigned char>(startCharMap[0]);
    m_label = LabelAtlas::create(text, charMapFile, itemWidth, itemHeight, startChar);
    if (m_label) addChild(m_label);
    m_text = text;
    fitToLabel();
}

void TextAtlas::setStringValue(const std::string& text) {
    m_text = text;
    if (m_label) m_label->setString(text);
    fitToLabel();
}

void TextAtlas::fitToLabel() {
    // Without a label the widget keeps its previous size.
    if (!m_label) return;
    m_label->setPosition(Vec2(0, 0));
    setContentSize(m_label->getContentSize());
}

}  // namespace engine::ui
