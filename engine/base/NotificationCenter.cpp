/*
 * Keeps observers in one list, in order of registration, and a post calls the matching ones before
 * it returns. Removal has two steps: the entry is flagged, which hides it from every lookup at
 * once, and compact() erases flagged entries when no post is under way.
 */
#include "engine/base/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter center;
    return &center;
}

void NotificationCenter::addObserver(const void* target, const std::string& name, Handler handler) {
    // A second registration is ignored and the first handler stays; to change it, remove the
    // observer first.
    if (hasObserver(target, name)) return;
    auto observer = std::make_shared<Observer>();
    observer->target = target;
    observer->name = name;
    observer->handler = std::make_shared<Handler>(std::move(handler));
    m_observers.push_back(std::move(observer));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    for (auto& o : m_observers) {
        if (!o->removed && o->target == target && o->name == name) o->removed = true;
    }
    compact();
}

int NotificationCenter::removeAllObservers(const void* target) {
    int count = 0;
    for (auto& o : m_observers) {
        if (!o->removed && o->target == target) {
            o->removed = true;
            ++count;
        }
    }
    compact();
    return count;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Walk a snapshot: handlers may change the list; the removed flag is checked live.
    std::vector<std::shared_ptr<Observer>> snapshot;
    // An observer added by a handler is not in this snapshot and first hears a later post.
    for (auto& o : m_observers) {
        if (!o->removed && o->name == name) snapshot.push_back(o);
    }
    // A depth, not a flag: a handler may post again, and the end of that inner post must not
    // compact while the outer one runs.
    ++m_posting;
    for (auto& o : snapshot) {
        if (o->removed) continue;
        std::shared_ptr<Handler> handler = o->handler;  // survives the observer's removal
        (*handler)(object);
    }
    --m_posting;
    compact();
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const {
    return std::any_of(m_observers.begin(), m_observers.end(), [&](const auto& o) {
        return !o->removed && o->target == target && o->name == name;
    });
}

size_t NotificationCenter::observerCount() const {
    return static_cast<size_t>(std::count_if(m_observers.begin(), m_observers.end(),
                                             [](const auto& o) { return !o->removed; }));
}

void NotificationCenter::compact() {
    if (m_posting > 0) return;
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [](const auto& o) { return o->removed; }),
                      m_observers.end());
}

}  // namespace engine
