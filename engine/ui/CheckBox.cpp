/*
 * Draws a cross over a box, both fitted to the widget's size, and shows the cross exactly while
 * the selected flag is set.
 */
#include "engine/ui/CheckBox.h"

namespace engine::ui {

CheckBox* CheckBox::create() { return createWithInit<CheckBox>(); }

bool CheckBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void CheckBox::loadTextures(const std::string& box, const std::string& cross) {
    Size size = m_box.load(this, box, 0);
    m_cross.load(this, cross, 1);
    if (m_box.sprite()) setContentSize(size);
    // Lets the state be set before the pictures are loaded.
    m_cross.setVisible(m_selected);
}

void CheckBox::setSelectedState(bool selected) {
    m_selected = selected;
    m_cross.setVisible(selected);
}

void CheckBox::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    m_box.fit(size);
    m_cross.fit(size);
}

}  // namespace engine::ui
