#include "state/PendingCredits.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>
#include <mutex>
#include <sstream>
#include <utility>

#include "engine/base/Context.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/UserDefault.h"
#include "platform/PlatformCallbacks.h"

namespace {

constexpr int kProducts = PendingCredits::kProductCount;

long long add(long long a, long long b) {
    if (b > 0 && a > LLONG_MAX - b) return LLONG_MAX;
    return a + b;
}

long long times(long long count, long long each) {
    if (count <= 0 || each == 0) return 0;
    if (each > 0 && count > LLONG_MAX / each) return LLONG_MAX;
    if (each < 0 && count > LLONG_MIN / each) return LLONG_MIN;
    return count * each;
}

struct Ledger {
    std::mutex lock;
    bool ready = false;
    bool priced[kProducts] = {};
    long long gold[kProducts] = {};
    // Not yet written to the store.
    long long packs[kProducts] = {};
    long long rewardCoins = 0;
    bool rewardUnwritten = false;
    // Rewards since the last crediting, for the revive that takes one.
    int rewards = 0;
    long long firstReward = 0;
    bool failureLogged = false;
    int listener = 0;
    // The store refused the last write: further tries take its lock only when it is free.
    bool refused = false;
    // The player's own store while the game plays on another; opened at the first credit.
    std::string ownerPath;
    std::unique_ptr<engine::UserDefault> owner;
    // What arrived since the last crediting while the credits are kept there, for the log.
    long long keptPacks[kProducts] = {};
    long long keptRewardCoins = 0;
    // The coins of what was kept there, until the guest's notice takes them.
    long long keptCoinsToShow = 0;
};

Ledger& ledger() {
    static Ledger all;
    // The ledger starts empty in a fresh context, as in a fresh process.
    static const bool emptied = (engine::Context::addEmptier(&all, [] { PendingCredits::reset(); }), true);
    (void)emptied;
    return all;
}

std::atomic<bool> g_inMemory{false};
const int kRetryTarget = 0;

// Where the credits are recorded and credited: the store the game plays on, or the player's
// own while a guest plays on scratch. Caller holds the lock.
engine::UserDefault* store(Ledger& all) {
    if (all.ownerPath.empty()) return engine::UserDefault::getInstance();
    if (!all.owner) all.owner = engine::UserDefault::openAt(all.ownerPath);
    return all.owner.get();
}

int lockWait(const Ledger& all) {
    return all.refused ? PendingCredits::kRetryWaitMs : engine::UserDefault::kBusyTimeoutMs;
}

std::string packKey(int product) { return PendingCredits::kPackKeyPrefix + std::to_string(product + 1); }

long long readCount(engine::UserDefault* kv, const std::string& key) {
    const std::string text = kv->getStringForKey(key.c_str(), "");
    long long value = 0;
    std::istringstream in(text);
    if (!(in >> value) || value < 0) return 0;
    return value;
}

void writeCount(engine::UserDefault* kv, const std::string& key, long long value) {
    kv->setStringForKey(key.c_str(), std::to_string(value));
}

// Nothing waits any more: what was held has reached the store (or the ledger starts over).
void clearCredits(Ledger& all) {
    std::fill(std::begin(all.packs), std::end(all.packs), 0);
    all.rewardCoins = 0;
    all.rewardUnwritten = false;
    all.rewards = 0;
    all.firstReward = 0;
    all.failureLogged = false;
    all.refused = false;
}

bool unwritten(const Ledger& all) {
    return all.rewardUnwritten || std::any_of(std::begin(all.packs), std::end(all.packs), [](long long n) { return n > 0; });
}

void noteUnwritten(Ledger& all) {
    g_inMemory = unwritten(all);
    if (!g_inMemory || all.failureLogged) return;
    all.failureLogged = true;
    engine::logLine("CREDITS", "the store refused the credits; they wait in memory and are retried");
}

// Any commit of the store may mean it takes writes again.
void listenForCommits(Ledger& all) {
    if (all.listener) return;
    all.listener = engine::UserDefault::addCommitListener([] {
        if (g_inMemory) PlatformCallbacks::requestCrediting();
    });
}

// Adds what waits in memory to the store's counts, in one transaction. Caller holds the lock.
void writeLocked(Ledger& all) {
    if (!all.ready || !unwritten(all)) return;
    listenForCommits(all);
    engine::UserDefault* kv = store(all);
    // A store kept in memory only would take the counts and lose them at exit.
    if (!kv->unsavedReason().empty()) {
        noteUnwritten(all);
        return;
    }
    engine::UserDefault::Batch batch(*kv, "pending-credit", lockWait(all));
    for (int k = 0; k < kProducts; ++k)
        if (all.packs[k] > 0) writeCount(kv, packKey(k), add(readCount(kv, packKey(k)), all.packs[k]));
    // Held reward coins may be less than none: a guest's revive took a reward already stored.
    const std::string rewardKey = PendingCredits::kRewardCoinsKey;
    if (all.rewardUnwritten)
        writeCount(kv, rewardKey, std::max(0LL, add(readCount(kv, rewardKey), all.rewardCoins)));
    all.refused = !batch.commit().saved();
    if (!all.refused) {
        std::fill(std::begin(all.packs), std::end(all.packs), 0);
        all.rewardCoins = 0;
        all.rewardUnwritten = false;
        all.failureLogged = false;
    }
    noteUnwritten(all);
}

std::vector<std::string> legacyList(engine::UserDefault* kv) {
    std::vector<std::string> items;
    std::stringstream in(kv->getStringForKey(PendingCredits::kLegacyListKey, ""));
    for (std::string item; std::getline(in, item, ';') && items.size() < PendingCredits::kMaxLegacyCredits;)
        if (!item.empty()) items.push_back(item);
    return items;
}

bool anyStored(engine::UserDefault* kv) {
    if (kv->hasKey(PendingCredits::kLegacyListKey) || kv->hasKey(PendingCredits::kRewardCoinsKey)) return true;
    for (int k = 0; k < kProducts; ++k)
        if (kv->hasKey(packKey(k).c_str())) return true;
    return false;
}

void scheduleRetry() {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    if (scheduler->isScheduled(&kRetryTarget, "credits")) return;
    scheduler->schedule(
        &kRetryTarget, "credits", [](float) { PlatformCallbacks::requestCrediting(); }, 0.0f, 1,
        PendingCredits::kRetrySeconds, false);
}

// While a guest plays on scratch nothing is credited to the game played: the credits wait in
// the player's own store for the next run on it. A video revive still takes its reward (the
// revive is the guest's; its coins are not owed to anyone). Caller holds the lock.
PendingCredits::Applied keepForOwner(Ledger& all, bool reviveTakesAReward) {
    PendingCredits::Applied applied;
    applied.rewards = all.rewards;
    applied.revive = reviveTakesAReward && all.rewards > 0;
    if (applied.revive) {
        all.rewardCoins = add(all.rewardCoins, -all.firstReward);
        all.rewardUnwritten = true;
        all.keptRewardCoins = std::max(0LL, add(all.keptRewardCoins, -all.firstReward));
    }
    all.rewards = 0;
    all.firstReward = 0;
    long long purchases = 0, packCoins = 0;
    for (int k = 0; k < kProducts; ++k) {
        purchases = add(purchases, all.keptPacks[k]);
        packCoins = add(packCoins, times(all.keptPacks[k], all.gold[k]));
    }
    if (purchases > 0 || all.keptRewardCoins > 0) {
        engine::logLine("CREDITS", "kept for the player's own store [%s]: %lld purchases (%lld coins), %lld reward coins",
                        all.ownerPath.c_str(), purchases, packCoins, all.keptRewardCoins);
        all.keptCoinsToShow = add(all.keptCoinsToShow, add(packCoins, all.keptRewardCoins));
    }
    std::fill(std::begin(all.keptPacks), std::end(all.keptPacks), 0);
    all.keptRewardCoins = 0;
    writeLocked(all);
    return applied;
}

}  // namespace

void PendingCredits::keepForStore(const std::string& path) {
    Ledger& all = ledger();
    std::lock_guard<std::mutex> guard(all.lock);
    if (all.ownerPath == path) return;
    all.ownerPath = path;
    all.owner.reset();
    all.refused = false;
    // What waited in memory goes to the store it now belongs in.
    writeLocked(all);
}

bool PendingCredits::Applied::any() const {
    return rewards > 0 || std::any_of(std::begin(packs), std::end(packs), [](long long n) { return n > 0; });
}

void PendingCredits::setPrices(const std::vector<long long>& coinsPerPack) {
    Ledger& all = ledger();
    std::lock_guard<std::mutex> guard(all.lock);
    for (int k = 0; k < kProducts; ++k) {
        all.priced[k] = static_cast<size_t>(k) < coinsPerPack.size();
        all.gold[k] = all.priced[k] ? coinsPerPack[static_cast<size_t>(k)] : 0;
        if (!all.priced[k] && all.packs[k] > 0) {
            engine::logLine("CREDITS", "[%s] has no \"shop\" entry; %lld purchases refused",
                            PlatformCallbacks::kStoreProducts[k], all.packs[k]);
            all.packs[k] = 0;
        }
    }
    all.ready = true;
    writeLocked(all);
}

bool PendingCredits::recordPurchase(int product, long long count) {
    if (product < 0 || product >= kProducts || count <= 0) return false;
    Ledger& all = ledger();
    std::lock_guard<std::mutex> guard(all.lock);
    if (all.ready && !all.priced[product]) {
        engine::logLine("CREDITS", "[%s] has no \"shop\" entry; purchase refused", PlatformCallbacks::kStoreProducts[product]);
        return false;
    }
    all.packs[product] = add(all.packs[product], count);
    if (!all.ownerPath.empty()) all.keptPacks[product] = add(all.keptPacks[product], count);
    g_inMemory = true;
    writeLocked(all);
    return true;
}

void PendingCredits::recordReward(long long coins, int rewards) {
    if (rewards <= 0) return;
    Ledger& all = ledger();
    std::lock_guard<std::mutex> guard(all.lock);
    if (all.rewards == 0) all.firstReward = rewards == 1 ? std::max(0LL, coins) : 0;
    all.rewards = all.rewards > INT_MAX - rewards ? INT_MAX : all.rewards + rewards;
    all.rewardCoins = add(all.rewardCoins, std::max(0LL, coins));
    all.rewardUnwritten = true;
    if (!all.ownerPath.empty()) all.keptRewardCoins = add(all.keptRewardCoins, std::max(0LL, coins));
    g_inMemory = true;
    writeLocked(all);
}

PendingCredits::Applied PendingCredits::apply(bool reviveTakesAReward, const std::function<void(long long)>& credit) {
    Ledger& all = ledger();
    Applied applied;
    {
        std::lock_guard<std::mutex> guard(all.lock);
        if (!all.ready) return applied;
        if (!all.ownerPath.empty()) {
            applied = keepForOwner(all, reviveTakesAReward);
            if (g_inMemory) scheduleRetry();
            return applied;
        }
        engine::UserDefault* kv = store(all);
        // Nothing is credited that a restart would not find: the credits wait.
        if (!kv->unsavedReason().empty()) {
            noteUnwritten(all);
            return Applied{false};
        }
        // Nothing waiting: no write lock to take (another copy may hold it).
        if (!unwritten(all) && all.rewards == 0 && !anyStored(kv)) return applied;
        engine::UserDefault::Batch batch(*kv, "purchase", lockWait(all));
        long long rewardCoins = add(readCount(kv, kRewardCoinsKey), all.rewardCoins);
        for (int k = 0; k < kProducts; ++k) applied.packs[k] = add(readCount(kv, packKey(k)), all.packs[k]);
        const bool legacy = kv->hasKey(kLegacyListKey);
        for (const std::string& productId : legacy ? legacyList(kv) : std::vector<std::string>()) {
            const int k = PlatformCallbacks::storeProduct(productId);
            if (k >= 0) applied.packs[k] = add(applied.packs[k], 1);
        }
        long long coins = 0;
        for (int k = 0; k < kProducts; ++k) {
            if (applied.packs[k] > 0 && !all.priced[k]) {
                engine::logLine("CREDITS", "[%s] has no \"shop\" entry; nothing credited", PlatformCallbacks::kStoreProducts[k]);
                applied.packs[k] = 0;
            }
            coins = add(coins, times(applied.packs[k], all.gold[k]));
        }
        applied.rewards = all.rewards;
        applied.revive = reviveTakesAReward && all.rewards > 0;
        applied.rewardCoins = std::max(0LL, rewardCoins - (applied.revive ? all.firstReward : 0));
        if (!applied.any() && !anyStored(kv) && !unwritten(all)) {
            batch.commit();
            return applied;
        }
        coins = add(coins, applied.rewardCoins);
        if (coins != 0) credit(coins);
        for (int k = 0; k < kProducts; ++k)
            if (kv->hasKey(packKey(k).c_str())) kv->removeKey(packKey(k).c_str());
        if (kv->hasKey(kRewardCoinsKey)) kv->removeKey(kRewardCoinsKey);
        if (legacy) kv->removeKey(kLegacyListKey);
        applied.written = batch.commit().saved();
        if (applied.written) {
            clearCredits(all);
        } else {
            all.refused = true;
        }
        noteUnwritten(all);
    }
    if (!applied.written) {
        applied = Applied{false};
        scheduleRetry();
    }
    return applied;
}

bool PendingCredits::waitsInMemory() { return g_inMemory; }

long long PendingCredits::takeKeptCoins() {
    Ledger& all = ledger();
    std::lock_guard<std::mutex> guard(all.lock);
    return std::exchange(all.keptCoinsToShow, 0);
}

void PendingCredits::reportAtExit() {
    Ledger& all = ledger();
    std::lock_guard<std::mutex> guard(all.lock);
    if (!unwritten(all)) return;
    long long purchases = 0;
    for (long long n : all.packs) purchases = add(purchases, n);
    engine::logLine("CREDITS", "never written to the store, lost at exit: %lld purchases, %lld reward coins", purchases,
                    std::max(0LL, all.rewardCoins));
}

void PendingCredits::reset() {
    Ledger& all = ledger();
    std::lock_guard<std::mutex> guard(all.lock);
    all.ready = false;
    std::fill(std::begin(all.priced), std::end(all.priced), false);
    std::fill(std::begin(all.gold), std::end(all.gold), 0);
    clearCredits(all);
    all.ownerPath.clear();
    all.owner.reset();
    std::fill(std::begin(all.keptPacks), std::end(all.keptPacks), 0);
    all.keptRewardCoins = 0;
    all.keptCoinsToShow = 0;
    g_inMemory = false;
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(&kRetryTarget);
}
