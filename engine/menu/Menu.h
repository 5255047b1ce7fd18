#pragma once

#include <initializer_list>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

class MenuItem;

// Holds menu items and takes touches for them with its own handler, registered while the
// menu is in the running scene (priority settable, swallowing by default). Began selects the
// item under the finger (hit test in world space), moved re-selects, ended unselects and
// activates, cancelled unselects. A subclass may override the four phases and call these.
// Like a layer, the anchor does not move the menu: its position is its origin.
class Menu : public Node, public TouchDelegate {
public:
    enum class State { Waiting, TrackingTouch };
    static constexpr int kDefaultTouchPriority = -128;

    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool initWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;

    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return m_swallowsTouches; }
    // A disabled menu claims no touches.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    State getState() const { return m_state; }
    MenuItem* getSelectedItem() const { return m_selectedItem; }

    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;

    void onEnter() override;
    void onExit() override;

protected:
    // The topmost visible, enabled item under the touch, or null.
    MenuItem* itemForTouch(Touch* touch) const;
    void registerWithTouchDispatcher();
    void unregisterFromTouchDispatcher();
    // Unselects the current item and selects this one (null: none).
    void select(MenuItem* item);

    State m_state = State::Waiting;
    MenuItem* m_selectedItem = nullptr;
    int m_touchPriority = kDefaultTouchPriority;
    bool m_swallowsTouches = true;
    bool m_enabled = true;
    bool m_registered = false;
};

}  // namespace engine
