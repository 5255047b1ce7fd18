#include "engine/base/Scheduler.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"

namespace engine {

namespace {
// Sums of float frame steps drift; an interval counts as reached within this margin.
constexpr double kTimeEpsilon = 1e-6;

template <typename List>
void compact(List& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& e) { return e->removed; }),
               list.end());
}
}  // namespace

void Scheduler::schedule(const void* target, const std::string& key, Callback callback,
                         float interval, int runs, float delay, bool paused) {
    for (auto& t : m_timers) {
        if (!t->removed && t->target == target && t->key == key) {
            // Rescheduling changes the interval and keeps the timer.
            t->interval = interval;
            t->callback = std::move(callback);
            return;
        }
    }
    auto t = std::make_shared<Timer>();
    t->target = target;
    t->key = key;
    t->callback = std::move(callback);
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->runsLeft = runs;
    t->waitingDelay = delay > 0.0f;
    t->paused = paused || isTargetPaused(target);
    m_timers.push_back(std::move(t));
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    for (auto& t : m_timers) {
        if (t->target == target && t->key == key) t->removed = true;
    }
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const auto& t) {
        return !t->removed && t->target == target && t->key == key;
    });
}

void Scheduler::scheduleUpdate(const void* target, int priority, Callback callback, bool paused) {
    for (auto& u : m_updates) {
        if (!u->removed && u->target == target) return;
    }
    auto u = std::make_shared<Update>();
    u->target = target;
    u->priority = priority;
    u->order = m_nextOrder++;
    u->callback = std::move(callback);
    u->paused = paused || isTargetPaused(target);
    auto at = std::upper_bound(m_updates.begin(), m_updates.end(), u, [](const auto& a, const auto& b) {
        return a->priority < b->priority;
    });
    m_updates.insert(at, std::move(u));
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& u : m_updates) {
        if (u->target == target) u->removed = true;
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& t : m_timers) {
        if (t->target == target) t->removed = true;
    }
    unscheduleUpdate(target);
    m_pausedTargets.erase(std::remove(m_pausedTargets.begin(), m_pausedTargets.end(), target),
                          m_pausedTargets.end());
}

void Scheduler::pauseTarget(const void* target) {
    if (!isTargetPaused(target)) m_pausedTargets.push_back(target);
    for (auto& t : m_timers) {
        if (t->target == target) t->paused = true;
    }
    for (auto& u : m_updates) {
        if (u->target == target) u->paused = true;
    }
}

void Scheduler::resumeTarget(const void* target) {
    m_pausedTargets.erase(std::remove(m_pausedTargets.begin(), m_pausedTargets.end(), target),
                          m_pausedTargets.end());
    for (auto& t : m_timers) {
        if (t->target == target) t->paused = false;
    }
    for (auto& u : m_updates) {
        if (u->target == target) u->paused = false;
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    return std::find(m_pausedTargets.begin(), m_pausedTargets.end(), target) != m_pausedTargets.end();
}

void Scheduler::update(float dt) {
    dt *= m_timeScale;
    if (m_actions) m_actions->update(dt);

    // Walk snapshots; entries removed meanwhile are skipped by their flag.
    auto updates = m_updates;
    for (auto& u : updates) {
        if (!u->removed && !u->paused) u->callback(dt);
    }
    auto timers = m_timers;
    for (auto& t : timers) {
        if (!t->removed && !t->paused) fire(*t, dt);
    }
    compact(m_updates);
    compact(m_timers);
}

void Scheduler::fire(Timer& t, float dt) {
    t.elapsed += dt;
    if (t.waitingDelay) {
        if (t.elapsed + kTimeEpsilon < t.delay) return;
        t.elapsed -= t.delay;
        t.waitingDelay = false;
    } else {
        if (t.elapsed + kTimeEpsilon < t.interval) return;
        t.elapsed -= t.interval;
    }
    // A long frame fires once, not a burst of catch-up calls.
    if (t.elapsed > t.interval) t.elapsed = 0.0;
    if (t.runsLeft != kRepeatForever && --t.runsLeft <= 0) t.removed = true;
    Callback callback = t.callback;  // the timer may be rescheduled from inside
    callback(dt);
}

}  // namespace engine
