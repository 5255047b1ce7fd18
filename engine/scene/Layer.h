#pragma once

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

// A node the size of the visible area that can take touches and the back and menu keys.
// Touches are registered while the layer is in the running scene.
class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    void setSwallowsTouches(bool swallows) { m_swallowsTouches = swallows; }
    // Called when touches turn on while running; override to register differently.
    virtual void registerWithTouchDispatcher();
    void unregisterFromTouchDispatcher();

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }

    bool ccTouchBegan(Touch* touch, Event* event) override;

    void onEnter() override;
    void onExit() override;

protected:
    bool m_touchEnabled = false;
    bool m_keypadEnabled = false;
    int m_touchPriority = 0;
    bool m_swallowsTouches = false;
};

}  // namespace engine
