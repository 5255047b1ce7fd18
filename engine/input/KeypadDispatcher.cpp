/*
 * Keeps an ordered list of delegate pointers it does not own and offers each key to them until one
 * takes it, so a delegate has to be removed before it is destroyed.
 */
#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

namespace engine {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    // Adding a registered delegate again leaves its place unchanged; to become the newest it must
    // be removed first.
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
        // The copy may still hold a delegate that was removed during this walk, so the live list
        // is asked before the pointer is used.
        if (!isRegistered(d)) continue;
        if (key == Key::Back && d->handlesKeyBack()) {
            d->keyBackClicked();
            return true;
        }
        if (key == Key::Menu && d->handlesKeyMenu()) {
            d->keyMenuClicked();
            return true;
        }
    }
    return false;
}

}  // namespace engine
