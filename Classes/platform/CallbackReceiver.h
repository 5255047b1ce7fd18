#pragma once

#include <string>

// What answers the platform's two callbacks. Crediting coins needs the player state, which
// sits above the bridge, so the game installs one at start-up (`PlatformCallbacks::setReceiver`).
class CallbackReceiver {
public:
    virtual ~CallbackReceiver() = default;
    // On the platform's own thread, before the call returns to it: keeps `count` purchases of
    // a store product (one of PlatformCallbacks::kStoreProducts) safe across a process death.
    virtual void recordPurchase(const std::string& productId, long long count) = 0;
    // Likewise for `rewards` paid-out videos or offers worth `coins` in all.
    virtual void recordReward(long long coins, int rewards) = 0;
    // Main thread: credits everything recorded so far (coins, a video revive, the popup).
    virtual void creditPending() = 0;
};
