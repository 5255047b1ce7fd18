/*
 * Turns the touches a widget is given into highlight changes and listener events. A press goes
 * from touchBegan through touchMoved to touchEnded or touchCancelled, and each holds the widget
 * alive because its listener may remove it. Subclasses hear of a changed look only when a value
 * really changes.
 */
#include "engine/ui/Widget.h"

#include "engine/input/Touch.h"

namespace engine::ui {

Widget* Widget::create() { return createWithInit<Widget>(); }

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Widget::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Cleared directly and not through setHighlighted, so one onLookChanged covers both changes.
    if (!enabled) m_highlighted = false;
    onLookChanged();
}

void Widget::setBright(bool bright) {
    if (m_bright == bright) return;
    m_bright = bright;
    onLookChanged();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Testing in the widget's own space takes its rotation and scale into account.
    Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool Widget::canTakeTouches() const { return m_enabled && m_touchEnabled && isVisibleInTree(); }

void Widget::touchBegan(const Touch&) {
    RefGuard<Widget> keepAlive(this);
    setHighlighted(true);
    report(TouchEventType::BEGAN);
}

void Widget::touchMoved(const Touch& touch) {
    RefGuard<Widget> keepAlive(this);
    // The highlight goes when the finger slides off and returns when it slides back; MOVED is
    // reported either way.
    setHighlighted(hitTest(touch.getLocation()));
    report(TouchEventType::MOVED);
}

void Widget::touchEnded(const Touch& touch) {
    RefGuard<Widget> keepAlive(this);
    setHighlighted(false);
    // A widget disabled or hidden while pressed does not fire.
    if (hitTest(touch.getLocation()) && canTakeTouches()) {
        onReleasedInside();
        report(TouchEventType::ENDED);
    } else {
        report(TouchEventType::CANCELED);
    }
}

void Widget::touchCancelled() {
    RefGuard<Widget> keepAlive(this);
    setHighlighted(false);
    report(TouchEventType::CANCELED);
}

void Widget::report(TouchEventType type) {
    // A copy, so a listener may replace itself.
    TouchListener listener = m_listener;
    if (listener) listener(this, type);
}

void Widget::setHighlighted(bool highlighted) {
    if (m_highlighted == highlighted) return;
    m_highlighted = highlighted;
    onLookChanged();
}

}  // namespace engine::ui
