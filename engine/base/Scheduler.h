#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class ActionManager;

// Per-frame updates and timers of targets (nodes). A paused target's callbacks wait.
// Callbacks may schedule, unschedule (themselves too) and free targets while running.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr int kRepeatForever = -1;

    explicit Scheduler(ActionManager* actions = nullptr) : m_actions(actions) {}

    // runs = kRepeatForever, or how many times the callback runs in all.
    void schedule(const void* target, const std::string& key, Callback callback, float interval,
                  int runs, float delay, bool paused);
    void unschedule(const void* target, const std::string& key);
    bool isScheduled(const void* target, const std::string& key) const;
    void scheduleUpdate(const void* target, int priority, Callback callback, bool paused);
    void unscheduleUpdate(const void* target);
    // An idle per-frame update is not called but keeps its place in the order, so a target
    // with nothing to do costs one flag a frame. Entries start busy; no entry, no change.
    void setUpdateIdle(const void* target, bool idle);
    void unscheduleAllForTarget(const void* target);
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Order within a frame: actions, then per-frame updates (by priority, then age), then timers.
    void update(float dt);
    void setTimeScale(float scale) { m_timeScale = scale; }

private:
    struct Timer {
        const void* target;
        std::string key;
        Callback callback;
        double interval;
        double delay;
        int runsLeft;
        double elapsed = 0.0;
        bool waitingDelay;
        bool paused;
        bool removed = false;
    };
    struct Update {
        const void* target;
        int priority;
        unsigned long long order;
        Callback callback;
        bool paused;
        bool removed = false;
        bool idle = false;
    };
    // A target's live entries, so that calls about one target do not walk every entry.
    struct TargetEntries {
        std::vector<Timer*> timers;
        Update* update = nullptr;
        bool empty() const { return timers.empty() && !update; }
    };
    // A frame's walk over its snapshot of the busy updates, and where it has got to.
    struct Walk {
        std::vector<Update*>* updates;
        std::size_t at;
        // Updates scheduled from this order on came after the snapshot and wait a frame.
        unsigned long long lateFrom;
    };
    static bool runsBefore(const Update* a, const Update* b) {
        return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
    }
    void fire(Timer& t, float dt);
    void markRemoved(Timer& t);
    void markRemoved(Update& u);
    void compact();

    ActionManager* m_actions;
    // Owners, in running order; removed entries stay until the end of the frame's update
    // (removed updates until an eighth of the list is removed).
    std::vector<std::shared_ptr<Timer>> m_timers;
    std::vector<std::shared_ptr<Update>> m_updates;
    // The updates not idle, in running order: what a frame walks.
    std::vector<Update*> m_busyUpdates;
    // The walks under way (a callback may run a nested update).
    std::vector<Walk> m_walks;
    std::unordered_map<const void*, TargetEntries> m_targets;
    std::unordered_set<const void*> m_pausedTargets;
    // Reused snapshots of the lists that a frame walks.
    std::vector<Update*> m_updateSnapshot;
    std::vector<Timer*> m_timerSnapshot;
    bool m_anyRemoved = false;
    // Removed updates still in m_updates.
    std::size_t m_removedUpdates = 0;
    unsigned long long m_nextOrder = 0;
    float m_timeScale = 1.0f;
};

}  // namespace engine
