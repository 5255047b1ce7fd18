/*
 * Offers each touch phase to an optional delegate layer before the menu handles it, and fires the
 * selected item only if the finger lifted close to where it landed.
 */
#include "frontend/MenuEx.h"

#include <cmath>

#include "engine/base/Ref.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/Layer.h"

MenuEx* MenuEx::create() {
    auto* menu = new MenuEx();
    if (menu->initWithArray({})) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool MenuEx::isTap(const engine::Vec2& travelled) {
    // Both axes must pass: (19, -19) is a tap, (20, 0) is not. Only start and end count, so a
    // finger that wanders and returns still taps.
    return std::fabs(travelled.x) < kTapSlop && std::fabs(travelled.y) < kTapSlop;
}

engine::Layer* MenuEx::activeDelegate() const {
    // Asked anew in each phase, so switching the layer's touches off stops the forwarding even in
    // mid-touch.
    return touchDelegateLayer && touchDelegateLayer->isTouchEnabled() ? touchDelegateLayer : nullptr;
}

bool MenuEx::ccTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (engine::Layer* layer = activeDelegate()) layer->ccTouchBegan(touch, event);
    touchBeganLocation = touch->getLocation();
    return engine::Menu::ccTouchBegan(touch, event);
}

void MenuEx::ccTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (engine::Layer* layer = activeDelegate()) layer->ccTouchMoved(touch, event);
    engine::Menu::ccTouchMoved(touch, event);
}

void MenuEx::ccTouchCancelled(engine::Touch* touch, engine::Event* event) {
    if (engine::Layer* layer = activeDelegate()) layer->ccTouchCancelled(touch, event);
    engine::Menu::ccTouchCancelled(touch, event);
}

void MenuEx::ccTouchEnded(engine::Touch* touch, engine::Event* event) {
    const engine::Vec2 travelled = touch->getLocation() - touchBeganLocation;
    if (engine::Layer* layer = activeDelegate()) layer->ccTouchEnded(touch, event);
    if (m_state != State::TrackingTouch) return;
    // Activating may remove this menu, so both objects are held until the end. The item is taken
    // before the selection is cleared, and the state is reset before its callback runs.
    engine::RefGuard<MenuEx> keep(this);
    engine::RefGuard<engine::MenuItem> item(m_selectedItem);
    select(nullptr);
    m_state = State::Waiting;
    if (item.get() && isTap(travelled)) item.get()->activate();
}
