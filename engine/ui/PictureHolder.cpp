/*
 * Keeps at most one sprite on an owner node; load swaps it and fit stretches it over a box.
 */
#include "engine/ui/PictureHolder.h"

#include "engine/render/Sprite.h"

namespace engine::ui {

Size PictureHolder::load(Node* owner, const std::string& path, int z) {
    if (m_sprite) m_sprite->removeFromParent();
    // Cleared before the early returns, so the pointer does not outlast the removed sprite.
    m_sprite = nullptr;
    m_path = path;
    if (path.empty()) return Size();
    m_sprite = Sprite::create(path);
    if (!m_sprite) return Size();
    owner->addChild(m_sprite, z);
    return m_sprite->getContentSize();
}

void PictureHolder::fit(const Size& box) {
    if (!m_sprite) return;
    Size own = m_sprite->getContentSize();
    m_sprite->setPosition(Vec2(box.width * 0.5f, box.height * 0.5f));
    // An empty picture keeps its scale, which avoids dividing by zero.
    if (own.width > 0 && own.height > 0) m_sprite->setScale(box.width / own.width, box.height / own.height);
}

void PictureHolder::setVisible(bool visible) {
    if (m_sprite) m_sprite->setVisible(visible);
}

}  // namespace engine::ui
