#include "platform/PlatformCallbacks.h"

#include <mutex>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "platform/CallbackReceiver.h"

namespace {

// The receiver and the purchases that came before it, under one lock: paySucc runs on the
// platform's thread while the main thread installs the receiver.
struct Door {
    std::mutex lock;
    CallbackReceiver* receiver = nullptr;
    std::vector<std::string> held;
};

Door& door() {
    static Door all;
    return all;
}

PlatformCallbacks::Listener& listener() {
    static PlatformCallbacks::Listener heard;
    return heard;
}

void queueCrediting(const std::string& productId) {
    engine::Director::getInstance()->runOnMainThread([productId] {
        if (listener()) listener()(productId, 0);
        PlatformCallbacks::deliverPurchases();
    });
}

}  // namespace

// The purchase is recorded before this returns to the platform, so a process death before
// the next frame loses nothing; the next frame (or the next start) credits it.
void PlatformCallbacks::paySucc(const std::string& productId) {
    CallbackReceiver* receiver = nullptr;
    {
        std::lock_guard<std::mutex> guard(door().lock);
        receiver = door().receiver;
        if (!receiver) {
            if (door().held.size() >= kMaxHeldPurchases) {
                engine::logLine("PLATFORM", "purchase %s dropped: %zu already held", productId.c_str(), door().held.size());
                return;
            }
            door().held.push_back(productId);
            engine::logLine("PLATFORM", "purchase %s held: no receiver installed yet", productId.c_str());
            return;
        }
    }
    if (!receiver->recordPurchase(productId)) return;
    queueCrediting(productId);
}

void PlatformCallbacks::coinsReward(int amount) {
    engine::Director::getInstance()->runOnMainThread([amount] {
        if (listener()) listener()("", amount);
        deliverCoinsReward(amount);
    });
}

void PlatformCallbacks::deliverPurchases() {
    if (CallbackReceiver* installed = receiver()) installed->creditPurchases();
}

void PlatformCallbacks::deliverCoinsReward(int amount) {
    CallbackReceiver* installed = receiver();
    if (!installed) {
        engine::logLine("PLATFORM", "reward of %d coins dropped: no receiver installed", amount);
        return;
    }
    installed->rewardCoins(amount);
}

void PlatformCallbacks::setReceiver(CallbackReceiver* receiver_) {
    std::vector<std::string> held;
    {
        std::lock_guard<std::mutex> guard(door().lock);
        door().receiver = receiver_;
        if (receiver_) held.swap(door().held);
    }
    for (const std::string& productId : held) {
        if (receiver_->recordPurchase(productId)) queueCrediting(productId);
    }
}

CallbackReceiver* PlatformCallbacks::receiver() {
    std::lock_guard<std::mutex> guard(door().lock);
    return door().receiver;
}

void PlatformCallbacks::setListener(Listener listener_) { listener() = std::move(listener_); }
