/*
 * Shows a percentage of a picture by cropping it from the right, then scales by the full picture's
 * size so that the fill is cut off and not squeezed. Changes of picture, size and percentage all
 * end in layout.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine::ui {

LoadingBar* LoadingBar::create() { return createWithInit<LoadingBar>(); }

bool LoadingBar::loadTexture(const std::string& path) {
    if (m_bar) m_bar->removeFromParent();
    m_bar = Sprite::create(path);
    if (!m_bar) return false;
    // Anchored at its left edge, the sprite stays at x 0 whatever its cropped width.
    m_bar->setAnchorPoint(Vec2(0, 0.5f));
    addChild(m_bar);
    setContentSize(m_bar->getTexture() ? m_bar->getTexture()->getContentSize() : m_bar->getContentSize());
    return true;
}

void LoadingBar::setPercent(int percent) {
    m_percent = std::clamp(percent, 0, 100);
    layout();
}

void LoadingBar::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    layout();
}

void LoadingBar::layout() {
    if (!m_bar || !m_bar->getTexture()) return;
    Size full = m_bar->getTexture()->getContentSize();
    if (full.width <= 0 || full.height <= 0) return;
    m_bar->setTextureRect(Rect(0, 0, full.width * static_cast<float>(m_percent) / 100.0f, full.height));
    const Size& box = getContentSize();
    m_bar->setPosition(Vec2(0, box.height * 0.5f));
    // A 100 wide picture at 50 percent in a 200 wide box is cropped to 50 and doubled to 100, half
    // the box.
    m_bar->setScale(box.width / full.width, box.height / full.height);
    m_bar->setVisible(m_percent > 0);
}

}  // namespace engine::ui
