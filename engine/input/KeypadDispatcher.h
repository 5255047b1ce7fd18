#pragma once

#include <functional>
#include <vector>

namespace engine {

// A receiver of the back and menu keys. Returning true consumes the key; the defaults pass it on.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual bool handlesKeyBack() const { return false; }
    virtual bool handlesKeyMenu() const { return false; }
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

// Keys go to the most recently enabled receiver first; the first one that handles the key takes it.
class KeypadDispatcher {
public:
    enum class Key { Back, Menu };

    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    bool isRegistered(const KeypadDelegate* delegate) const;
    // Returns whether someone took the key.
    bool dispatchKey(Key key);
    // Hears every key fed, before it is dispatched (the replay recorder).
    using Listener = std::function<void(Key key)>;
    void setListener(Listener listener) { m_listener = std::move(listener); }

private:
    std::vector<KeypadDelegate*> m_delegates;
    Listener m_listener;
};

}  // namespace engine
