#pragma once

#include <functional>
#include <vector>

namespace engine {

enum class KeypadKey { Back, Menu, AimLeft, AimRight, Shoot, Swap };

// A receiver of the back and menu keys, and of a keyboard's play keys. Returning true
// consumes the key; the defaults pass it on.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    // A play key (aim left or right, shoot, swap); true takes it.
    virtual bool keyPressed(KeypadKey) { return false; }
    virtual bool handlesKeyBack() const { return false; }
    virtual bool handlesKeyMenu() const { return false; }
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

// Keys go to the most recently enabled receiver first; the first one that handles the key
// takes it. Back and Menu are a phone's keys; the play keys come from a desktop keyboard and
// go no further down than the first receiver that takes the back key (a dialog above the
// board keeps them from it).
class KeypadDispatcher {
public:
    using Key = KeypadKey;
    // "back", "menu", "left", "right", "shoot", "swap": the names in scripts and replays.
    static const char* keyName(Key key);
    static bool keyNamed(const char* name, Key& key);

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
