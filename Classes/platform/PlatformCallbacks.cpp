#include "platform/PlatformCallbacks.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <mutex>

#include "engine/base/Context.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/LogBudget.h"
#include "platform/CallbackReceiver.h"

namespace {

// The receiver and what came before it, under one lock: paySucc runs on the platform's
// thread while the main thread installs the receiver. Counts, not lists, so nothing is full.
struct Door {
    std::mutex lock;
    CallbackReceiver* receiver = nullptr;
    long long heldPurchases[PlatformCallbacks::kStoreProductCount] = {};
    long long heldRewardCoins = 0;
    int heldRewards = 0;
};

// A platform (or anything posing as one) may call with refused ids without end: a few are
// shown, the rest counted in one line an interval.
engine::LogBudget& refusedLines() {
    static engine::LogBudget budget("PLATFORM", "refused product ids", PlatformCallbacks::kRefusedIdLines,
                                    std::chrono::seconds(PlatformCallbacks::kRefusedIdSeconds));
    return budget;
}

Door& door() {
    static Door all;
    // A fresh context holds nothing for a receiver that has gone with the old one.
    static const bool emptied = (engine::Context::addEmptier(&all,
                                                             [] {
                                                                 std::lock_guard<std::mutex> guard(all.lock);
                                                                 all.receiver = nullptr;
                                                                 std::fill(std::begin(all.heldPurchases),
                                                                           std::end(all.heldPurchases), 0);
                                                                 all.heldRewardCoins = 0;
                                                                 all.heldRewards = 0;
                                                                 refusedLines().flush();
                                                             }),
                                 true);
    (void)emptied;
    return all;
}

std::mutex& listenerLock() {
    static std::mutex lock;
    return lock;
}

PlatformCallbacks::Listener& listener() {
    static PlatformCallbacks::Listener heard;
    return heard;
}

void hear(const std::string& productId, int amount) {
    std::lock_guard<std::mutex> guard(listenerLock());
    if (listener()) listener()(productId, amount);
}

const int kWakeKey = 0;

long long saturatingAdd(long long a, long long b) { return a > LLONG_MAX - b ? LLONG_MAX : a + b; }

// A bounded, printable piece of a refused id for the log.
std::string shown(const std::string& productId) {
    std::string out;
    for (size_t i = 0; i < productId.size() && i < 40; ++i) {
        const unsigned char c = static_cast<unsigned char>(productId[i]);
        out += c >= 0x20 && c < 0x7f && c != '%' ? static_cast<char>(c) : '?';
    }
    if (productId.size() > 40) out += "... (" + std::to_string(productId.size()) + " bytes)";
    return out;
}

}  // namespace

int PlatformCallbacks::storeProduct(const std::string& productId) {
    if (productId.size() > kMaxProductIdLength) return -1;
    for (int k = 0; k < kStoreProductCount; ++k)
        if (productId == kStoreProducts[k]) return k;
    return -1;
}

// The purchase is recorded before this returns to the platform, so a process death before
// the next frame loses nothing; the next frame (or the next start) credits it.
void PlatformCallbacks::paySucc(const std::string& productId) {
    const int product = storeProduct(productId);
    if (product < 0) {
        if (refusedLines().take())
            engine::logLine("PLATFORM", "purchase of unknown product [%s] refused", shown(productId).c_str());
        return;
    }
    hear(productId, 0);
    CallbackReceiver* receiver = nullptr;
    {
        std::lock_guard<std::mutex> guard(door().lock);
        receiver = door().receiver;
        if (!receiver) {
            long long& held = door().heldPurchases[product];
            held = saturatingAdd(held, 1);
            engine::logLine("PLATFORM", "purchase %s held: no receiver installed yet", productId.c_str());
            return;
        }
    }
    receiver->recordPurchase(productId, 1);
    requestCrediting();
}

void PlatformCallbacks::coinsReward(int amount) {
    hear("", amount);
    deliverCoinsReward(amount);
}

void PlatformCallbacks::deliverCoinsReward(int amount) {
    const long long coins = std::max(0, amount);
    CallbackReceiver* receiver = nullptr;
    {
        std::lock_guard<std::mutex> guard(door().lock);
        receiver = door().receiver;
        if (!receiver) {
            door().heldRewardCoins = saturatingAdd(door().heldRewardCoins, coins);
            door().heldRewards = door().heldRewards == INT_MAX ? INT_MAX : door().heldRewards + 1;
            engine::logLine("PLATFORM", "reward of %d coins held: no receiver installed yet", amount);
            return;
        }
    }
    receiver->recordReward(coins, 1);
    requestCrediting();
}

// One wake-up at most waits in the main-thread queue; everything it credits waits in the
// receiver's records, so a full queue delays crediting and never loses it.
void PlatformCallbacks::requestCrediting() {
    engine::Director::getInstance()->runOnMainThreadOnce(&kWakeKey, [] { deliverCredits(); });
}

void PlatformCallbacks::deliverCredits() {
    if (CallbackReceiver* installed = receiver()) installed->creditPending();
}

void PlatformCallbacks::setReceiver(CallbackReceiver* receiver_) {
    long long purchases[kStoreProductCount] = {};
    long long rewardCoins = 0;
    int rewards = 0;
    {
        std::lock_guard<std::mutex> guard(door().lock);
        door().receiver = receiver_;
        if (!receiver_) return;
        std::copy(std::begin(door().heldPurchases), std::end(door().heldPurchases), purchases);
        std::fill(std::begin(door().heldPurchases), std::end(door().heldPurchases), 0);
        rewardCoins = door().heldRewardCoins;
        rewards = door().heldRewards;
        door().heldRewardCoins = 0;
        door().heldRewards = 0;
    }
    bool any = false;
    for (int k = 0; k < kStoreProductCount; ++k) {
        if (purchases[k] == 0) continue;
        receiver_->recordPurchase(kStoreProducts[k], purchases[k]);
        any = true;
    }
    if (rewards > 0) {
        receiver_->recordReward(rewardCoins, rewards);
        any = true;
    }
    if (any) requestCrediting();
}

CallbackReceiver* PlatformCallbacks::receiver() {
    std::lock_guard<std::mutex> guard(door().lock);
    return door().receiver;
}

void PlatformCallbacks::setListener(Listener listener_) {
    std::lock_guard<std::mutex> guard(listenerLock());
    listener() = std::move(listener_);
}
