/*
 * Picks the topmost widget under a new touch and sends it the rest of that touch. The widget is
 * retained in m_touched, with the touch's id beside it, from ccTouchBegan until releaseTouched;
 * touches with another id are ignored. Listeners run inside these calls and may remove the widget
 * or this layer, so guards hold both meanwhile.
 */
#include "engine/ui/TouchGroup.h"

#include "engine/ui/Helper.h"

namespace engine::ui {

namespace {

// The topmost widget that takes the touch: the reverse of drawing order, where children
// below zero draw behind their parent and the rest in front.
Widget* topmostAt(Node* node, const Vec2& point) {
    // A hidden node rules out its whole subtree.
    if (!node->isVisible()) return nullptr;
    const auto& children = node->getChildren();
    auto it = children.rbegin();
    // Relies on the children being sorted by z order. The iterator carries on into the second
    // loop: with children at -1, 0 and 2 the visits go 2, 0, the node itself, then -1.
    for (; it != children.rend() && (*it)->getLocalZOrder() >= 0; ++it) {
        if (Widget* w = topmostAt(*it, point)) return w;
    }
    if (auto* self = dynamic_cast<Widget*>(node); self && self->canTakeTouches() && self->hitTest(point)) return self;
    for (; it != children.rend(); ++it) {
        if (Widget* w = topmostAt(*it, point)) return w;
    }
    return nullptr;
}

}  // namespace

TouchGroup* TouchGroup::create() { return createWithInit<TouchGroup>(); }

bool TouchGroup::init() {
    if (!Layer::init()) return false;
    m_touchPriority = kDefaultTouchPriority;
    m_swallowsTouches = true;
    setTouchEnabled(true);
    return true;
}

TouchGroup::~TouchGroup() { releaseTouched(); }

void TouchGroup::addWidget(Widget* widget) {
    if (widget) addChild(widget);
}

void TouchGroup::removeWidget(Widget* widget) {
    if (widget) removeChild(widget, true);
}

void TouchGroup::clear() { removeAllChildren(); }

Widget* TouchGroup::getWidgetByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (Widget* w = Helper::seekWidgetByName(child, name)) return w;
    }
    return nullptr;
}

Widget* TouchGroup::getWidgetByTag(int tag) const {
    for (Node* child : getChildren()) {
        if (Widget* w = Helper::seekWidgetByTag(child, tag)) return w;
    }
    return nullptr;
}

Widget* TouchGroup::widgetAt(const Vec2& worldPoint) const {
    // The walk below checks visibility only from the root widgets down, so the layer and its
    // ancestors are checked here.
    if (!isVisibleInTree()) return nullptr;
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Widget* w = topmostAt(*it, worldPoint)) return w;
    }
    return nullptr;
}

bool TouchGroup::ccTouchBegan(Touch* touch, Event*) {
    if (m_touched) return false;  // one finger at a time
    Widget* hit = widgetAt(touch->getLocation());
    if (!hit) return false;
    RefGuard<TouchGroup> keepAlive(this);
    // Keeps the widget alive between touch calls even if it leaves the tree; releaseTouched gives
    // this reference back.
    hit->retain();
    m_touched = hit;
    m_touchId = touch->getID();
    // Comes after the fields are set, so that if a listener takes the layer off the scene, onExit
    // finds the widget and cancels it.
    hit->touchBegan(*touch);
    return true;
}

void TouchGroup::ccTouchMoved(Touch* touch, Event*) {
    if (m_touched && touch->getID() == m_touchId) {
        RefGuard<TouchGroup> keepAlive(this);
        RefGuard<Widget> widget(m_touched);
        widget.get()->touchMoved(*touch);
    }
}

void TouchGroup::ccTouchEnded(Touch* touch, Event*) {
    if (!m_touched || touch->getID() != m_touchId) return;
    RefGuard<TouchGroup> keepAlive(this);
    RefGuard<Widget> widget(m_touched);
    // The local guard already holds the widget, so dropping the field's reference is harmless.
    // Clearing before the call means an onExit caused by the listener does not cancel a touch that
    // has ended.
    releaseTouched();
    widget.get()->touchEnded(*touch);
}

void TouchGroup::ccTouchCancelled(Touch* touch, Event*) {
    if (!m_touched || touch->getID() != m_touchId) return;
    RefGuard<TouchGroup> keepAlive(this);
    RefGuard<Widget> widget(m_touched);
    releaseTouched();
    widget.get()->touchCancelled();
}

void TouchGroup::onExit() {
    // The dispatcher forgets this layer on exit, so the pressed widget will hear no more.
    if (m_touched) {
        RefGuard<Widget> widget(m_touched);
        releaseTouched();
        widget.get()->touchCancelled();
    }
    Layer::onExit();
}

void TouchGroup::releaseTouched() {
    if (m_touched) m_touched->release();
    m_touched = nullptr;
    m_touchId = -1;
}

}  // namespace engine::ui
