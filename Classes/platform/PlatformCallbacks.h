#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/ScreenTags.h"

class CallbackReceiver;

// The two calls that the platform makes back into the game: a completed store purchase and a
// paid-out rewarded video or offer. They may arrive on any thread; each is queued and run on
// the main thread at the start of the next frame, in arrival order. The door only carries
// them: the installed CallbackReceiver records and credits.
class PlatformCallbacks {
public:
    static constexpr int kGameSceneLayerTag = ScreenTags::kGameScene;
    static constexpr int kGameScreenTag = ScreenTags::kGameScreen;
    static constexpr int kPopupZOrder = 10000;
    // Purchases held while no receiver is installed; past this they are dropped with a log line.
    static constexpr size_t kMaxHeldPurchases = 64;

    // Thread-safe: queue onto the main thread. paySucc first has the receiver record the
    // purchase; a purchase that arrives before any receiver is held until one is installed.
    static void paySucc(const std::string& productId);
    static void coinsReward(int amount);

    // The main-thread steps, handed to the receiver.
    static void deliverPurchases();
    static void deliverCoinsReward(int amount);

    // Not owned; lives until replaced. Installing one records and credits the held purchases.
    static void setReceiver(CallbackReceiver* receiver);
    static CallbackReceiver* receiver();

    // Hears each queued call as it runs on the main thread: a purchase (its product id, amount
    // 0) or a reward (empty id, its amount). The replay recorder listens.
    using Listener = std::function<void(const std::string& productId, int amount)>;
    static void setListener(Listener listener);
};
