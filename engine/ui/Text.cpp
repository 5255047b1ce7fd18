/*
 * Shows text through a label child and keeps the widget's size equal to the label's. Setters that
 * can change the measure store or pass on their value and then call fitToLabel.
 */
#include "engine/ui/Text.h"

#include "engine/render/LabelTTF.h"

namespace engine::ui {

Text* Text::create() { return createWithInit<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = create();
    if (!t) return nullptr;
    t->setFontName(fontName);
    t->setFontSize(fontSize);
    // Set last, so the label still holds init's empty string while the font and size change.
    t->setText(text);
    return t;
}

bool Text::init() {
    if (!Widget::init()) return false;
    m_label = LabelTTF::create("", m_fontName, m_fontSize);
    if (m_label) addChild(m_label);
    return true;
}

void Text::setText(const std::string& text) {
    m_text = text;
    if (m_label) m_label->setString(text);
    fitToLabel();
}

void Text::setFontName(const std::string& name) {
    m_fontName = name;
    if (m_label) m_label->setFontName(name);
    fitToLabel();
}

void Text::setFontSize(float size) {
    m_fontSize = size;
    if (m_label) m_label->setFontSize(size);
    fitToLabel();
}

void Text::setWrapWidth(float points) {
    // The width is not kept in the widget, so without a label it is lost.
    if (m_label) m_label->setWrapWidth(points);
    fitToLabel();
}

void Text::setColor(const Color3B& color) {
    // Colour does not alter the measure, so no refit follows.
    Widget::setColor(color);
    if (m_label) m_label->setColor(color);
}

void Text::fitToLabel() {
    if (!m_label) return;
    Size size = m_label->getContentSize();
    setContentSize(size);
    m_label->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
}

}  // namespace engine::ui
