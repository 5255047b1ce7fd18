#include "engine/base/Scheduler.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"

namespace engine {

namespace {
// Sums of float frame steps drift; an interval counts as reached within this margin.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void Scheduler::markRemoved(Timer& t) {
    if (t.removed) return;
    t.removed = true;
    m_anyRemoved = true;
    auto it = m_targets.find(t.target);
    if (it == m_targets.end()) return;
    std::vector<Timer*>& timers = it->second.timers;
    timers.erase(std::remove(timers.begin(), timers.end(), &t), timers.end());
    if (it->second.empty()) m_targets.erase(it);
}

void Scheduler::markRemoved(Update& u) {
    if (u.removed) return;
    u.removed = true;
    m_anyRemoved = true;
    ++m_removedUpdates;
    auto it = m_targets.find(u.target);
    if (it == m_targets.end()) return;
    if (it->second.update == &u) it->second.update = nullptr;
    if (it->second.empty()) m_targets.erase(it);
}

void Scheduler::schedule(const void* target, const std::string& key, Callback callback,
                         float interval, int runs, float delay, bool paused) {
    TargetEntries& entries = m_targets[target];
    for (Timer* t : entries.timers) {
        if (t->key == key) {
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
    entries.timers.push_back(t.get());
    m_timers.push_back(std::move(t));
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    auto it = m_targets.find(target);
    if (it == m_targets.end()) return;
    // A copy: marking removes from the target's list.
    const std::vector<Timer*> timers = it->second.timers;
    for (Timer* t : timers) {
        if (t->key == key) markRemoved(*t);
    }
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    auto it = m_targets.find(target);
    if (it == m_targets.end()) return false;
    return std::any_of(it->second.timers.begin(), it->second.timers.end(),
                       [&](const Timer* t) { return t->key == key; });
}

void Scheduler::scheduleUpdate(const void* target, int priority, Callback callback, bool paused) {
    TargetEntries& entries = m_targets[target];
    if (entries.update) return;
    auto u = std::make_shared<Update>();
    u->target = target;
    u->priority = priority;
    u->order = m_nextOrder++;
    u->callback = std::move(callback);
    u->paused = paused || isTargetPaused(target);
    entries.update = u.get();
    // The newest of its priority: it runs after every entry of that priority.
    m_busyUpdates.insert(std::upper_bound(m_busyUpdates.begin(), m_busyUpdates.end(), u.get(),
                                          [](const Update* a, const Update* b) { return a->priority < b->priority; }),
                         u.get());
    auto at = std::upper_bound(m_updates.begin(), m_updates.end(), u, [](const auto& a, const auto& b) {
        return a->priority < b->priority;
    });
    m_updates.insert(at, std::move(u));
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = m_targets.find(target);
    if (it != m_targets.end() && it->second.update) markRemoved(*it->second.update);
}

void Scheduler::setUpdateIdle(const void* target, bool idle) {
    auto it = m_targets.find(target);
    if (it == m_targets.end() || !it->second.update) return;
    Update* u = it->second.update;
    if (u->idle == idle) return;
    u->idle = idle;
    auto at = std::lower_bound(m_busyUpdates.begin(), m_busyUpdates.end(), u, runsBefore);
    if (idle) {
        // Walks under way keep it in their snapshots and skip it by its flag.
        if (at != m_busyUpdates.end() && *at == u) m_busyUpdates.erase(at);
        return;
    }
    m_busyUpdates.insert(at, u);
    // Woken in the middle of a frame, it still runs in its turn if that has not passed.
    for (Walk& walk : m_walks) {
        std::vector<Update*>& updates = *walk.updates;
        if (u->order >= walk.lateFrom) continue;
        if (walk.at < updates.size() && !runsBefore(updates[walk.at], u)) continue;
        auto from = updates.begin() + static_cast<std::ptrdiff_t>(std::min(walk.at + 1, updates.size()));
        auto place = std::lower_bound(from, updates.end(), u, runsBefore);
        if (place == updates.end() || *place != u) updates.insert(place, u);
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto it = m_targets.find(target);
    if (it != m_targets.end()) {
        TargetEntries entries = std::move(it->second);
        m_targets.erase(it);
        for (Timer* t : entries.timers) {
            t->removed = true;
            m_anyRemoved = true;
        }
        if (entries.update && !entries.update->removed) {
            entries.update->removed = true;
            m_anyRemoved = true;
            ++m_removedUpdates;
        }
    }
    m_pausedTargets.erase(target);
}

void Scheduler::pauseTarget(const void* target) {
    m_pausedTargets.insert(target);
    auto it = m_targets.find(target);
    if (it == m_targets.end()) return;
    for (Timer* t : it->second.timers) t->paused = true;
    if (it->second.update) it->second.update->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    m_pausedTargets.erase(target);
    auto it = m_targets.find(target);
    if (it == m_targets.end()) return;
    for (Timer* t : it->second.timers) t->paused = false;
    if (it->second.update) it->second.update->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const { return m_pausedTargets.count(target) != 0; }

void Scheduler::compact() {
    if (!m_anyRemoved) return;
    m_anyRemoved = false;
    auto removed = [](const auto& e) { return e->removed; };
    // The walk list first: the owners' erase frees the entries.
    m_busyUpdates.erase(std::remove_if(m_busyUpdates.begin(), m_busyUpdates.end(), removed), m_busyUpdates.end());
    // The owners' list holds the idle updates too (a thousand on a big field): it is swept once
    // an eighth of it is removed, not on every frame something goes.
    if (m_removedUpdates * 8 >= m_updates.size()) {
        m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(), removed), m_updates.end());
        m_removedUpdates = 0;
    }
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), removed), m_timers.end());
}

void Scheduler::update(float dt) {
    dt *= m_timeScale;
    if (m_actions) m_actions->update(dt);

    // Walk snapshots; entries removed meanwhile are skipped by their flag, and none is freed
    // before compact(). The snapshots are taken over (a nested update gets fresh ones).
    std::vector<Update*> updates;
    updates.swap(m_updateSnapshot);
    updates.clear();
    updates.assign(m_busyUpdates.begin(), m_busyUpdates.end());
    m_walks.push_back(Walk{&updates, 0, m_nextOrder});
    const std::size_t walk = m_walks.size() - 1;
    // By index: a woken update may be put into the snapshot while it is walked.
    for (std::size_t i = 0; i < updates.size(); ++i) {
        m_walks[walk].at = i;
        Update* u = updates[i];
        if (!u->removed && !u->paused && !u->idle) u->callback(dt);
    }
    m_walks.pop_back();
    std::vector<Timer*> timers;
    timers.swap(m_timerSnapshot);
    timers.clear();
    for (const auto& t : m_timers) timers.push_back(t.get());
    for (Timer* t : timers) {
        if (!t->removed && !t->paused) fire(*t, dt);
    }
    compact();
    m_updateSnapshot.swap(updates);
    m_timerSnapshot.swap(timers);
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
    if (t.runsLeft != kRepeatForever && --t.runsLeft <= 0) markRemoved(t);
    Callback callback = t.callback;  // the timer may be rescheduled from inside
    callback(dt);
}

}  // namespace engine
