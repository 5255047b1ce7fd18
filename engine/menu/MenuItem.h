#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

// Something a Menu can select and activate. A plain item has no picture: give it a content
// size and a callback. Anchor (0.5, 0.5).
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(const Callback& callback);
    bool initWithCallback(const Callback& callback);

    void setCallback(const Callback& callback) { m_callback = callback; }
    // Calls the callback with this item as the sender, when enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // The item's area in its parent's space.
    Rect rect() const { return getBoundingBox(); }
    // Whether a world-space point falls on the item (through every transform above it).
    bool containsWorldPoint(const Vec2& worldPoint) const;

protected:
    Callback m_callback;
    bool m_selected = false;
    bool m_enabled = true;
};

}  // namespace engine
