/*
 * Turns frame time into progress: step() works out a fraction from 0 to 1, marks the action done
 * at 1 and passes the fraction to the subclass's update().
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kTimeEpsilon = 1e-6f;
}

void ActionInterval::setDuration(float d) { m_duration = std::max(0.0f, d); }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0.0f;
    m_doneOnce = false;
}

bool ActionInterval::isDone() const { return m_doneOnce; }

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    float t = m_duration > 0.0f ? m_elapsed / m_duration : 1.0f;
    // Absorbs rounding in the summed dt: 0.9999995 counts as finished instead of costing another
    // frame.
    if (t + kTimeEpsilon >= 1.0f) t = 1.0f;
    t = std::max(0.0f, t);
    if (t >= 1.0f) m_doneOnce = true;
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    m_done = true;
    update(1.0f);
}

}  // namespace engine
