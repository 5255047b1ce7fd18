#pragma once

#include <string>

// What answers the platform's two callbacks. Crediting coins needs the player state, which
// sits above the bridge, so the game installs one at start-up (`PlatformCallbacks::setReceiver`).
class CallbackReceiver {
public:
    virtual ~CallbackReceiver() = default;
    // On the platform's own thread, before the call returns to it: keeps the purchase safe
    // across a process death. False drops the purchase (an unknown product).
    virtual bool recordPurchase(const std::string& productId) = 0;
    // Main thread: credits every purchase recorded so far.
    virtual void creditPurchases() = 0;
    // Main thread: a rewarded video or offer paid out `amount` coins.
    virtual void rewardCoins(int amount) = 0;
};
