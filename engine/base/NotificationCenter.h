#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Ref;

// Named notifications, delivered synchronously. An observer is a (target, name) pair,
// registered once; observers may add or remove observers (themselves included) while a
// notification is being delivered, and one removed during a post is not called later in it.
class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();

    void addObserver(const void* target, const std::string& name, Handler handler);
    void removeObserver(const void* target, const std::string& name);
    // Removes every registration of a target; returns how many there were.
    int removeAllObservers(const void* target);
    void postNotification(const std::string& name, Ref* object = nullptr);

    bool hasObserver(const void* target, const std::string& name) const;
    size_t observerCount() const;

private:
    struct Observer {
        const void* target;
        std::string name;
        std::shared_ptr<Handler> handler;
        bool removed = false;
    };
    void compact();

    std::vector<std::shared_ptr<Observer>> m_observers;
    int m_posting = 0;
};

}  // namespace engine
