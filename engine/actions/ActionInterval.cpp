/*
 * Changes node properties over time and combines actions into larger ones. Property actions record
 * the node's value in startWithTarget() and compute each frame from that start, so rounding does
 * not pile up. Sequence, Spawn and Repeat turn t back into seconds and drive their parts through
 * startWithTarget(), update() and stop(), whereas RepeatForever passes dt to its inner action's
 * step(). The combining actions retain their parts and release them in their destructors.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->setDuration(duration);
    a->m_end = position;
    return autoreleased(a);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, not at creation, so a move within a Sequence begins where the step before
    // it left the node.
    m_start = target->getPosition();
}

void MoveTo::update(float t) {
    if (m_target) m_target->setPosition(m_start + (m_end - m_start) * t);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->setDuration(duration);
    a->m_delta = delta;
    return autoreleased(a);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveBy::update(float t) {
    // Writes a position computed from m_start, so two moves running on one node overwrite each
    // other instead of adding up.
    if (m_target) m_target->setPosition(m_start + m_delta * t);
}

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* a = new ScaleTo();
    a->setDuration(duration);
    a->m_endX = sx;
    a->m_endY = sy;
    return autoreleased(a);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (m_target) m_target->setScale(lerp(m_startX, m_endX, t), lerp(m_startY, m_endY, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float fx, float fy) {
    auto* a = new ScaleBy();
    a->setDuration(duration);
    a->m_factorX = fx;
    a->m_factorY = fy;
    return autoreleased(a);
}

// The end scale depends on the start scale, so the base call must come first. A factor of 2 takes
// 1.5 to 3, and starting the action again takes 3 to 6.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    m_endX = m_startX * m_factorX;
    m_endY = m_startY * m_factorY;
}

FadeTo* FadeTo::create(float duration, unsigned char opacity) {
    auto* a = new FadeTo();
    a->setDuration(duration);
    a->m_end = opacity;
    return autoreleased(a);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float t) {
    // Rounds to the nearest step: halfway from 0 to 255 is 127.5, which becomes 128 where a bare
    // cast would give 127.
    if (m_target) m_target->setOpacity(static_cast<unsigned char>(std::lround(lerp(m_start, m_end, t))));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->setDuration(duration);
    a->m_end = 255;
    return autoreleased(a);
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->setDuration(duration);
    a->m_end = 0;
    return autoreleased(a);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->setDuration(duration);
    a->m_end = degrees;
    return autoreleased(a);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Whole turns are dropped before comparing. From 350 to 10 the difference is -340, and adding
    // 360 makes it 20, so the node turns 20 degrees forward instead of 340 back.
    m_start = std::fmod(target->getRotation(), 360.0f);
    m_diff = std::fmod(m_end, 360.0f) - m_start;
    if (m_diff > 180.0f) m_diff -= 360.0f;
    if (m_diff < -180.0f) m_diff += 360.0f;
}

void RotateTo::update(float t) {
    // The final rotation can differ from m_end by whole turns: going from 350 to 10 ends at 370.
    if (m_target) m_target->setRotation(m_start + m_diff * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy();
    a->setDuration(duration);
    a->m_delta = degrees;
    return autoreleased(a);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Unlike RotateTo, nothing is wrapped, so a delta of 720 makes two full turns.
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* a = new BezierTo();
    a->setDuration(duration);
    a->m_config = config;
    return autoreleased(a);
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void BezierTo::update(float t) {
    if (!m_target) return;
    float u = 1.0f - t;
    // Weights of a cubic Bezier curve, which sum to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and
    // 0.125. The control points and the end are used as positions, not as offsets from the start.
    float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    Vec2 p = m_start * w0 + m_config.controlPoint_1 * w1 + m_config.controlPoint_2 * w2 +
             m_config.endPosition * w3;
    m_target->setPosition(p);
}

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->setDuration(duration);
    return autoreleased(a);
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new Sequence();
    float start = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        action->retain();
        // Stores the part's offset from the beginning: parts of 0.5, 0 and 1 s start at 0, 0.5 and
        // 0.5, and the total is 1.5.
        a->m_parts.push_back({action, start});
        start += action->getDuration();
    }
    a->setDuration(start);
    return autoreleased(a);
}

Sequence::~Sequence() {
    for (auto& p : m_parts) p.action->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Only the flags are reset here. update() starts each part when its turn comes, so the part
    // reads the node as the earlier ones left it.
    for (auto& p : m_parts) p.started = p.finished = false;
}

void Sequence::stop() {
    for (auto& p : m_parts) {
        // Finished parts were already stopped in update(), and the rest have not been started in
        // this run.
        if (p.started && !p.finished) p.action->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const float now = t * m_duration;
    RefGuard<Sequence> keep(this);  // a callback step may stop and release this sequence
    for (auto& p : m_parts) {
        if (!m_target) return;  // stopped from inside a step
        if (p.finished) continue;
        const float d = p.action->getDuration();
        // Parts are in time order, so the first one not yet due ends the pass. A timed part also
        // waits while now equals its start, but an instant one runs at once: with parts of 0.5, 0
        // and 0.5 s, now = 0.5 ends the first and runs the second, and the third waits for a later
        // step.
        if (now < p.start || (d > 0.0f && now <= p.start && t < 1.0f)) return;
        if (!p.started) {
            p.started = true;
            p.action->startWithTarget(m_target);
        }
        // At t = 1 the remaining parts are all brought to their end, even if rounding leaves now
        // slightly short. A part of zero duration also counts as ended here, so the division below
        // is not reached with d = 0.
        const bool reachesEnd = t >= 1.0f || now >= p.start + d;
        p.action->update(reachesEnd ? 1.0f : (now - p.start) / d);
        // Without a return the loop goes on to the next part, so a long frame that passes several
        // parts still runs each of them in order.
        if (!reachesEnd) return;
        p.finished = true;
        p.action->stop();
    }
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new Spawn();
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        action->retain();
        a->m_parts.push_back({action});
        // The parts run side by side, so the longest one sets the duration.
        longest = std::max(longest, action->getDuration());
    }
    a->setDuration(longest);
    return autoreleased(a);
}

Spawn::~Spawn() {
    for (auto& p : m_parts) p.action->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (auto& p : m_parts) {
        p.finished = false;
        p.action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (auto& p : m_parts) {
        // Parts that ended early were stopped in update() and are not stopped twice.
        if (!p.finished) p.action->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const float now = t * m_duration;
    // A part's callback may release this object while the loop still needs m_parts and m_target.
    RefGuard<Spawn> keep(this);
    for (auto& p : m_parts) {
        if (!m_target) return;
        if (p.finished) continue;
        const float d = p.action->getDuration();
        // A shorter part reaches 1 before the others: at now = 0.5, a part of 0.25 s gets 1 and is
        // stopped, while one of 1 s gets 0.5. A part of zero duration ends in the first update.
        const float local = (d <= 0.0f || t >= 1.0f) ? 1.0f : std::min(1.0f, now / d);
        p.action->update(local);
        if (local >= 1.0f) {
            p.finished = true;
            p.action->stop();
        }
    }
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* a = new Repeat();
    action->retain();
    a->m_inner = action;
    // A count of 0 becomes 1, which keeps the division by m_times in update() defined.
    a->m_times = std::max(1u, times);
    a->setDuration(action->getDuration() * static_cast<float>(a->m_times));
    return autoreleased(a);
}

Repeat::~Repeat() { m_inner->release(); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    m_inner->startWithTarget(target);
}

void Repeat::update(float t) {
    const float each = m_duration / static_cast<float>(m_times);
    const float now = t * m_duration;
    while (m_target && m_completed < m_times) {
        // The end of the current round in seconds. With 3 rounds of 1 s, now = 1.5 first closes
        // round one, then gives the inner action (1.5 - 2 + 1) / 1 = 0.5.
        const float end = each * static_cast<float>(m_completed + 1);
        if (now < end && t < 1.0f) {
            m_inner->update(each > 0.0f ? (now - end + each) / each : 1.0f);
            return;
        }
        // A round is driven to its full end before the next start, so relative actions build on
        // it: two rounds of a 10-point MoveBy end 20 points away.
        m_inner->update(1.0f);
        m_inner->stop();
        if (++m_completed < m_times) m_inner->startWithTarget(m_target);
    }
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* a = new RepeatForever();
    action->retain();
    a->m_inner = action;
    return autoreleased(a);
}

RepeatForever::~RepeatForever() { m_inner->release(); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    m_inner->step(dt);
    // A callback inside the inner action may have stopped this one, leaving no target for another
    // round.
    if (!m_inner->isDone() || !m_target) return;
    // Carry the time past the end into the next round, so rounds do not drift.
    float overflow = m_inner->getElapsed() - m_inner->getDuration();
    m_inner->startWithTarget(m_target);
    // A 1 s round at 0.98 with dt = 0.05 leaves 0.03 for the next one. A rest longer than a round
    // stays in the inner elapsed time, and the next step carries it on.
    if (overflow > 0.0f && m_inner->getDuration() > 0.0f) m_inner->step(overflow);
}

}  // namespace engine
