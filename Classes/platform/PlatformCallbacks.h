#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

// The two calls that the platform makes back into the game: a completed store purchase and a
// paid-out rewarded video or offer. They may arrive on any thread; each is queued and run on
// the main thread at the start of the next frame, in arrival order.
class PlatformCallbacks {
public:
    // Makes the free-coins popup (`CoinsFreeLayer::create`); the front end registers it. The
    // reward callback adds what it returns to the running scene at z-order 10000.
    using PopupFactory = std::function<engine::Node*()>;

    static constexpr int kGameSceneLayerTag = 41;
    static constexpr int kGameScreenTag = 39;
    static constexpr int kPopupZOrder = 10000;

    // Thread-safe: queue onto the main thread. paySucc first records the purchase in the
    // store as a pending credit.
    static void paySucc(const std::string& productId);
    static void coinsReward(int amount);

    // The main-thread steps: credits every pending purchase; opens the reward popup.
    static void deliverPurchases();
    static void deliverCoinsReward(int amount);

    static void setFreeCoinsPopupFactory(PopupFactory factory);

    // Hears each queued call as it runs on the main thread: a purchase (its product id, amount
    // 0) or a reward (empty id, its amount). The replay recorder listens.
    using Listener = std::function<void(const std::string& productId, int amount)>;
    static void setListener(Listener listener);
};
