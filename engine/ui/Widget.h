#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Touch;
}

namespace engine::ui {

enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };

// The base of every layout element: a node with a size (its content size), switches for
// enabled, touch-enabled and bright, and one touch listener. A widget layer (TouchGroup)
// hands it the touches that begin on it. Anchor (0.5, 0.5) unless the kind says otherwise.
class Widget : public Node {
public:
    using TouchListener = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;

    void setSize(const Size& size) { setContentSize(size); }
    const Size& getSize() const { return getContentSize(); }
    Vec2 getWorldPosition() const { return convertToWorldSpace(getAnchorPointInPoints()); }

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setBright(bool bright);
    bool isBright() const { return m_bright; }
    bool isHighlighted() const { return m_highlighted; }

    void addTouchEventListener(TouchListener listener) { m_listener = std::move(listener); }

    // Whether a world point lies inside the widget's box.
    bool hitTest(const Vec2& worldPoint) const;
    // Visible with all its ancestors, enabled and touch-enabled.
    bool canTakeTouches() const;

    // The widget layer calls these for the touch the widget took.
    void touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    void touchCancelled();

protected:
    // Kinds with a pressed or disabled look redraw here.
    virtual void onLookChanged() {}
    // A release inside the widget, before ENDED is reported (a check box toggles here).
    virtual void onReleasedInside() {}
    void report(TouchEventType type);
    void setHighlighted(bool highlighted);

private:
    bool m_enabled = true;
    bool m_touchEnabled = false;
    bool m_bright = true;
    bool m_highlighted = false;
    TouchListener m_listener;
};

}  // namespace engine::ui
