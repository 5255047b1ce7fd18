#pragma once

#include <string>

#include "platform/CallbackReceiver.h"

// Answers the platform's callbacks with the player state: purchases and rewards are kept as
// pending credits in the store (PendingCredits) and credited on the main thread, where a
// paid-out video revives the game screen when a revive by video is pending; the coins of the
// other rewards are credited at once and shown by the free-coins popup.
class PlatformRewards : public CallbackReceiver {
public:
    void recordPurchase(const std::string& productId, long long count) override;
    void recordReward(long long coins, int rewards) override;
    void creditPending() override;
};
