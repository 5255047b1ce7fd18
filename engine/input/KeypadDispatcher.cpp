/*
 * Offers a key to the registered delegates, newest first, until one takes it or a receiver of the
 * back key stops a play key. Delegates are held as plain pointers and not owned, so each must be
 * removed before it is destroyed.
 */
#include "engine/input/KeypadDispatcher.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// Indexed by the enum's value, so the order must match KeypadKey.
const char* const kNames[] = {"back", "menu", "left", "right", "shoot", "swap"};
}

const char* KeypadDispatcher::keyName(Key key) { return kNames[static_cast<int>(key)]; }

bool KeypadDispatcher::keyNamed(const char* name, Key& key) {
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i) {
        if (name && !std::strcmp(name, kNames[i])) {
            key = static_cast<Key>(i);
            return true;
        }
    }
    return false;
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    // Adding again keeps the old place; remove first to move to the top.
    if (!isRegistered(delegate)) m_delegates.push_back(delegate);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate), m_delegates.end());
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
    return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

bool KeypadDispatcher::dispatchKey(Key key) {
    if (m_listener) m_listener(key);
    // Walk a copy from the newest down: a handler may open or close layers.
    auto receivers = m_delegates;
    for (auto it = receivers.rbegin(); it != receivers.rend(); ++it) {
        KeypadDelegate* d = *it;
        // An earlier handler may have removed, even destroyed, this delegate, so the live list is
        // asked before the pointer is used.
        if (!isRegistered(d)) continue;
        if (key == Key::Back && d->handlesKeyBack()) {
            d->keyBackClicked();
            return true;
        }
        if (key == Key::Menu && d->handlesKeyMenu()) {
            d->keyMenuClicked();
            return true;
        }
        if (key != Key::Back && key != Key::Menu) {
            if (d->keyPressed(key)) return true;
            if (d->handlesKeyBack()) return false;
        }
    }
    return false;
}

}  // namespace engine
