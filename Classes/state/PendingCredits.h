#pragma once

#include <functional>
#include <string>
#include <vector>

// Purchases and rewards that the platform reported and the coin balance does not hold yet.
// As data that cannot overflow: a count per store product and one coin sum for rewards,
// written to the store in one transaction with the call that brings them, and credited by
// the main thread in one transaction with the balance. A credit the store cannot take stays
// here in memory and goes with the next write that succeeds (the next call, the retry each
// second, the next store commit). Any thread may record; one lock guards it all.
class PendingCredits {
public:
    static constexpr int kProductCount = 5;
    // Store keys: "PENDING_PACK_1" .. "PENDING_PACK_5" (decimal counts) and the reward sum.
    static constexpr const char* kPackKeyPrefix = "PENDING_PACK_";
    static constexpr const char* kRewardCoinsKey = "PENDING_REWARD_COINS";
    // What older builds wrote: product ids, each followed by ';'. Still credited once.
    static constexpr const char* kLegacyListKey = "PENDING_CREDITS";
    static constexpr int kMaxLegacyCredits = 64;
    static constexpr float kRetrySeconds = 1.0f;
    // Once the store refused the credits, each further try takes its write lock only when it
    // is free at once: a retry on the main thread must not stall a frame for the store's
    // busy wait while another copy of the game holds it.
    static constexpr int kRetryWaitMs = 0;

    // The player's own store, when the game plays on another (a linked level's scratch
    // store): purchases and rewards are recorded there (opened at the first one) and wait,
    // uncredited, for a run on that store to credit them. "" goes back to the store the game
    // plays on; call it once the game plays on the player's store again.
    static void keepForStore(const std::string& path);

    // Main thread, once the "shop" table is read: the coins of each pack; a product without
    // an entry is refused. Until then calls are kept in memory. Writes what waits.
    static void setPrices(const std::vector<long long>& coinsPerPack);
    // Any thread. False (one log line, nothing counted) for a product without a price.
    static bool recordPurchase(int product, long long count);
    static void recordReward(long long coins, int rewards);

    struct Applied {
        bool written = true;  // false: the store refused; everything still waits
        long long packs[kProductCount] = {};
        long long rewardCoins = 0;  // coins credited for rewards
        int rewards = 0;            // rewards taken, the revive's too
        bool revive = false;        // the first reward waiting was taken by a video revive
        bool any() const;
    };
    // Main thread: in one transaction, adds every waiting credit to the balance through
    // `credit` (which writes it) and clears them. With `reviveTakesAReward`, the first reward
    // that arrived since the last crediting revives instead of paying its coins.
    static Applied apply(bool reviveTakesAReward, const std::function<void(long long coins)>& credit);

    // Credits kept in memory only, not yet written.
    static bool waitsInMemory();
    // Main thread: the coins kept for the player's own store (keepForStore) since the last
    // call, for the guest's notice; 0 when none.
    static long long takeKeptCoins();
    // At exit: one log line when something could never be written (it is lost).
    static void reportAtExit();
    // Tests: forgets everything in memory, as a new process.
    static void reset();
};
