#pragma once

#include <string>

#include "platform/CallbackReceiver.h"

// Answers the platform's callbacks with the player state: a purchase is kept as a pending
// credit in the store and credited on the main thread; a paid-out video revives the game
// screen when a revive by video is pending, otherwise opens the free-coins popup.
class PlatformRewards : public CallbackReceiver {
public:
    bool recordPurchase(const std::string& productId) override;
    void creditPurchases() override;
    void rewardCoins(int amount) override;
};
