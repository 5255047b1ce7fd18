/*
 * The base of menu entries: it holds a callback, an enabled flag and a selected flag, runs the
 * callback on activation and tests points against its content size.
 */
#include "engine/menu/MenuItem.h"

#include "engine/render/Autoreleased.h"

namespace engine {

MenuItem* MenuItem::create() { return create(nullptr); }

MenuItem* MenuItem::create(const Callback& callback) { return makeAutoreleased<MenuItem>([&](MenuItem* m) { return m->initWithCallback(callback); }); }

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_callback = callback;
    return true;
}

void MenuItem::activate() {
    if (!m_enabled || !m_callback) return;
    // The callback may remove this item (or its menu) from the scene.
    RefGuard<MenuItem> keep(this);
    // The copy keeps the running function alive if the callback calls setCallback on this item and
    // so replaces m_callback.
    Callback callback = m_callback;
    callback(this);
}

void MenuItem::selected() { m_selected = true; }

void MenuItem::unselected() { m_selected = false; }

void MenuItem::setEnabled(bool enabled) { m_enabled = enabled; }

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    // The point is already in the node's own space, where the item's area starts at (0, 0)
    // whatever its anchor.
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

}  // namespace engine
