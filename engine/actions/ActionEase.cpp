/*
 * Runs an inner action on a bent time scale. The wrapper keeps the clock and passes a reshaped
 * fraction straight to the inner update(), bypassing the inner step(), so start and stop must be
 * forwarded for the inner action to have its target and start values.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>
#include <numbers>

namespace engine {

ActionEase::~ActionEase() {
    if (m_inner) m_inner->release();
}

bool ActionEase::initWithAction(ActionInterval* inner) {
    if (!inner) return false;
    inner->retain();
    m_inner = inner;
    m_duration = inner->getDuration();
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

namespace {
template <typename T>
T* makeEase() {
    auto* ease = new T();
    ease->autorelease();
    return ease;
}
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
}  // namespace

EaseSineIn* EaseSineIn::create(ActionInterval* inner) {
    auto* e = makeEase<EaseSineIn>();
    e->initWithAction(inner);
    return e;
}

// The end is given as exactly 1 because the float cosine of kHalfPi is not quite 0. Halfway, the
// result is 1 - 0.707 = 0.293.
void EaseSineIn::update(float t) { m_inner->update(t >= 1.0f ? 1.0f : 1.0f - std::cos(t * kHalfPi)); }

EaseSineOut* EaseSineOut::create(ActionInterval* inner) {
    auto* e = makeEase<EaseSineOut>();
    e->initWithAction(inner);
    return e;
}

// Halfway in time the inner action is already at 0.707.
void EaseSineOut::update(float t) { m_inner->update(t >= 1.0f ? 1.0f : std::sin(t * kHalfPi)); }

EaseSineInOut* EaseSineInOut::create(ActionInterval* inner) {
    auto* e = makeEase<EaseSineInOut>();
    e->initWithAction(inner);
    return e;
}

void EaseSineInOut::update(float t) {
    // A quarter of the way in, this gives -0.5 * (0.707 - 1) = 0.146; halfway it gives 0.5.
    m_inner->update(t >= 1.0f ? 1.0f : -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1.0f));
}

}  // namespace engine
