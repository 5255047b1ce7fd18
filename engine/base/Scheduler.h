#pragma once

#include <functional>
#include <memory>
#include <string>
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
    };
    void fire(Timer& t, float dt);

    ActionManager* m_actions;
    std::vector<std::shared_ptr<Timer>> m_timers;
    std::vector<std::shared_ptr<Update>> m_updates;
    std::vector<const void*> m_pausedTargets;
    unsigned long long m_nextOrder = 0;
    float m_timeScale = 1.0f;
};

}  // namespace engine
