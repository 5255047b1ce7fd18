#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/ScreenTags.h"

class CallbackReceiver;

// The two calls that the platform makes back into the game: a completed store purchase and a
// paid-out rewarded video or offer. They may arrive on any thread. The door only carries
// them: the installed CallbackReceiver records each one before the call returns, and one
// "credits waiting" wake-up (never more than one queued) has it credit them on the main
// thread at the start of the next frame.
class PlatformCallbacks {
public:
    static constexpr int kGameSceneLayerTag = ScreenTags::kGameScene;
    static constexpr int kGameScreenTag = ScreenTags::kGameScreen;
    static constexpr int kPopupZOrder = 10000;
    // What the store sells. Anything else is refused at the door with one log line and never
    // counted or held; a longer id is not even compared.
    static constexpr int kStoreProductCount = 5;
    static constexpr const char* kStoreProducts[kStoreProductCount] = {
        "quillfern.coins1", "quillfern.coins2", "quillfern.coins3", "quillfern.coins4", "quillfern.coins5"};
    static constexpr size_t kMaxProductIdLength = 64;
    // Refused ids logged one by one each interval; past that one line counts the rest.
    static constexpr int kRefusedIdLines = 5;
    static constexpr int kRefusedIdSeconds = 60;
    // The product's index in kStoreProducts, or -1.
    static int storeProduct(const std::string& productId);

    // Thread-safe. Before any receiver is installed, purchases are held as a count per
    // product and rewards as one coin sum, and handed on when one is.
    static void paySucc(const std::string& productId);
    static void coinsReward(int amount);
    // The desktop bridge's simulated video: as coinsReward, but the listener does not hear it
    // (a replay's own settings pay it again).
    static void deliverCoinsReward(int amount);

    // Thread-safe: queues the one wake-up that has the receiver credit what waits.
    static void requestCrediting();
    // The main-thread step: the receiver credits what waits.
    static void deliverCredits();

    // Not owned; lives until replaced. Installing one records the held calls.
    static void setReceiver(CallbackReceiver* receiver);
    static CallbackReceiver* receiver();

    // Hears each accepted call as it arrives, on the arriving thread: a purchase (its product
    // id, amount 0) or a reward (empty id, its amount). The replay recorder listens.
    using Listener = std::function<void(const std::string& productId, int amount)>;
    static void setListener(Listener listener);
};
