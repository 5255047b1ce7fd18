/*
 * Keeps three pictures and an optional label in step with the widget's size and state.
 * loadTextures() fills the pictures and takes its size from the normal one; every size change goes
 * through layout(), which fits the pictures and centres the title. The label is made when first
 * needed, with whatever font and size were set before.
 */
#include "engine/ui/Button.h"

#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"

namespace engine::ui {

Button* Button::create() { return createWithInit<Button>(); }

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    Size size = m_pictures[0].load(this, normal);
    m_pictures[1].load(this, pressed);
    m_pictures[2].load(this, disabled);
    if (m_pictures[0].sprite()) setContentSize(size);
    onLookChanged();
}

void Button::ensureTitle() {
    if (m_title) return;
    m_title = LabelTTF::create("", m_titleFont, m_titleSize);
    if (m_title) addChild(m_title, 1);
    layout();
}

void Button::setTitleText(const std::string& text) {
    // Clearing the text of a button without a title does not create a label.
    if (text.empty() && !m_title) return;
    ensureTitle();
    if (m_title) m_title->setString(text);
}

std::string Button::getTitleText() const { return m_title ? m_title->getString() : std::string(); }

void Button::setTitleFontName(const std::string& name) {
    m_titleFont = name;
    if (m_title) m_title->setFontName(name);
}

void Button::setTitleFontSize(float size) {
    m_titleSize = size;
    if (m_title) m_title->setFontSize(size);
}

void Button::setTitleColor(const Color3B& color) {
    ensureTitle();
    if (m_title) m_title->setColor(color);
}

void Button::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    layout();
}

void Button::layout() {
    for (auto& p : m_pictures) p.fit(getContentSize());
    if (m_title) m_title->setPosition(Vec2(getContentSize().width * 0.5f, getContentSize().height * 0.5f));
}

void Button::onLookChanged() {
    // Disabled wins over pressed, and a button that is enabled but not bright also gets look 2.
    int wanted = (!isEnabled() || !isBright()) ? 2 : (isHighlighted() ? 1 : 0);
    // Records the picture chosen, not the state: a pressed button without a pressed picture
    // reports 0.
    m_look = m_pictures[wanted].sprite() ? wanted : 0;
    for (int i = 0; i < 3; ++i) m_pictures[i].setVisible(i == m_look);
}

}  // namespace engine::ui
