#pragma once

#include "engine/menu/Menu.h"

namespace engine {
class Layer;
}

// A menu that fires only on a tap: a finger that travelled 20 points or more along either
// axis between touching and lifting scrolls the list under it instead of pressing a button.
class MenuEx : public engine::Menu {
public:
    static constexpr float kTapSlop = 20.0f;

    static MenuEx* create();

    // Gets every phase first while it is touch-enabled; none by default.
    void setTouchDelegateLayer(engine::Layer* layer) { touchDelegateLayer = layer; }
    engine::Layer* getTouchDelegateLayer() const { return touchDelegateLayer; }

    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    static bool isTap(const engine::Vec2& travelled);

private:
    engine::Layer* activeDelegate() const;

    engine::Vec2 touchBeganLocation;
    engine::Layer* touchDelegateLayer = nullptr;
};
