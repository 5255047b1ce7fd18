/*
 * Keeps the time of interval and instant actions: step() turns elapsed time into a fraction for
 * update(), and starting again rewinds it. The done flag is set before the last update(), which
 * therefore already sees isDone() true.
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

namespace {
// A zero duration is finished at once, and 0.9999995 snaps to 1, so rounding costs no extra step.
float progress(float elapsed, float duration) {
    float t = duration > 0.0f ? elapsed / duration : 1.0f;
    if (t + kTimeEpsilon >= 1.0f) t = 1.0f;
    return std::max(0.0f, t);
}
}  // namespace

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    const float t = progress(m_elapsed, m_duration);
    if (t >= 1.0f) m_doneOnce = true;
    update(t);
}

// Repeats the additions one by one, since a division could round differently.
int ActionInterval::stepsToFinish(float dt) const {
    if (m_doneOnce) return 0;
    float elapsed = m_elapsed;
    int steps = 1;
    // A step of no time never finishes a timed action; a day of steps is far beyond any.
    for (constexpr int kMostSteps = 60 * 60 * 24; steps < kMostSteps; ++steps) {
        elapsed += dt;
        if (progress(elapsed, m_duration) >= 1.0f) break;
    }
    return steps;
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
