#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// One finger (or the mouse). Locations are design points, y up.
class Touch {
public:
    Touch() = default;
    Touch(int id, const Vec2& location) : m_id(id), m_start(location), m_previous(location), m_location(location) {}

    int getID() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }
    void moveTo(const Vec2& location) {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id = 0;
    Vec2 m_start;
    Vec2 m_previous;
    Vec2 m_location;
};

class Event;  // never used by the game; kept so handler signatures read naturally

// A handler of single touches. Began returns whether it claims the touch; only claimers
// get that touch's later phases.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool ccTouchBegan(Touch* touch, Event* event) = 0;
    virtual void ccTouchMoved(Touch*, Event*) {}
    virtual void ccTouchEnded(Touch*, Event*) {}
    virtual void ccTouchCancelled(Touch*, Event*) {}
    // A mouse wheel over `location` (design points), `points` up (positive) or down; true
    // takes it.
    virtual bool ccScrollWheel(const Vec2& /*location*/, float /*points*/) { return false; }
};

}  // namespace engine
