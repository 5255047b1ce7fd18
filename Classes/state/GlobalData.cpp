/*
 * Keeps one shared object with the state that passes between screens, and caches the coin balance
 * and booster counts in front of the stored user record. Its first use loads the configuration and
 * level table, fills in missing first-run values, hands the pack prices to PendingCredits and then
 * credits what is still waiting. Later purchases are recorded first and credited second, through
 * that same crediting call. Setters write to the record and read the value back, so the caches
 * follow what was stored.
 */
#include "state/GlobalData.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "data/MapGuankaData.h"
#include "data/UiConfig.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "platform/OpJni.h"
#include "platform/PlatformCallbacks.h"
#include "state/SoundControl.h"
#include "state/UserData.h"

namespace {
GlobalData* g_instance = nullptr;
UserData* record() { return UserData::sharedUserData(); }
engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

}  // namespace

// Indexed by the zero-based pack number, so the order must match the product order in
// PendingCredits.
const char* const GlobalData::kShopNotifications[kProductCount] = {"shop_099_msg", "shop_499_msg", "shop_999_msg",
                                                                   "shop_1999_msg", "shop_4999_msg"};

GlobalData* GlobalData::sharedGlobalData() {
    if (!g_instance) {
        g_instance = new GlobalData();
        // Runs after g_instance is set, so code reached from initData that asks for the shared
        // object gets this one instead of building another.
        g_instance->initData();
    }
    return g_instance;
}

void GlobalData::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void GlobalData::initData() {
    UiConfig* config = UiConfig::getInstance();
    config->InitUiConfig("UI/ui_cfg.json");
    int levelFiles = config->getMaxConfigLevel("Level/Level_%d.json");
    MapGuankaData::setTablePath(levelPointFilePath);
    int mapLevels = static_cast<int>(MapGuankaData::ShareLevelMapData()->GetUserLevelData().size());
    // The design count is only ever raised here: a stored 120 stays 120 when the table has 100
    // rows.
    if (record()->GetDesignLevelNum() < mapLevels) record()->SetDesignLevelNum(mapLevels);
    if (!record()->GetLevelDataInited()) firstRun(levelFiles, mapLevels);
    // Comes after firstRun so that the debug unlock has the last word. With 80 level files and 100
    // table rows it unlocks 80.
    if (config->debug) record()->SetUnlockLevel(std::min(levelFiles, mapLevels), true);
    levelSelectPageNum = static_cast<int>(config->scrollViewBgs.size());
    std::vector<long long> prices;
    for (const SHOPCONFIG& pack : config->shopConfigs) prices.push_back(pack.goldnumber);
    // Must precede the crediting below: until prices are set the ledger is not ready and apply
    // returns without crediting.
    PendingCredits::setPrices(prices);
    // What the last run took but did not credit before it died.
    ApplyPendingCredits();
}

// Runs when the first-run mark is missing or unreadable. It only fills values that are
// missing, so a garbled mark never costs the player the progress that is stored.
// The design count was raised by initData already.
void GlobalData::firstRun(int levelFiles, int mapLevels) {
    UiConfig* config = UiConfig::getInstance();
    engine::UserDefault::Batch batch("first-run");
    int kept = 0;
    int filled = 0;
    auto fill = [&](const std::string& key, auto set) {
        if (record()->HasNumberForKey(key.c_str())) {
            ++kept;
        } else {
            set();
            ++filled;
        }
    };
    // Both ends are included, so three map levels cover the keys 0 to 3.
    for (int level = 0; level <= mapLevels; ++level) {
        fill("LEVEL_SCORE_" + std::to_string(level), [&] { record()->SetLevelScore(level, 0); });
        fill("LEVEL_STAR_" + std::to_string(level), [&] { record()->SetLevelStarNum(level, 0); });
    }
    fill("USER_GOLD", [&] { SetUserGold(config->initGold); });
    for (const INITSKILL& grant : config->initSkills)
        fill("SKILL_NUM_" + std::to_string(grant.skillth), [&] { SetXXSkillNum(grant.skillth, grant.num); });
    fill("UNLOCK_LEVEL", [&] { record()->SetUnlockLevel(levelFiles > 0 ? 1 : 0, true); });
    if (!store()->hasKey("SOUND_ON")) SoundControl::sharedSoundControl()->SetIsSoundOn(true);
    if (!store()->hasKey("MUSIC_ON")) SoundControl::sharedSoundControl()->SetIsMusicOn(true);
    // Read before the mark is set on the next line; afterwards a missing mark and an unreadable
    // one would look the same.
    const bool markWasThere = store()->hasKey("TheGameIsInited");
    record()->SetLevelDataInited(true);
    if (markWasThere || kept > 0)
        engine::logLine("STATE", "first-run mark unreadable: kept %d stored values, filled %d missing", kept, filled);
}

int GlobalData::GetUserGold() {
    // Zero or less counts as not cached, so the initial -1 and an empty balance both go back to
    // the record.
    if (userGold <= 0) userGold = record()->GetUserGold();
    return userGold;
}

void GlobalData::SetUserGold(int coins) {
    record()->SetUserGold(coins);
    userGold = record()->GetUserGold();
}

void GlobalData::AddUserGold(long long delta) {
    // The delta is clamped before adding so the 64-bit sum cannot overflow. A balance of
    // 2147483000 plus 1000 then ends at 2147483647.
    const long long sum = static_cast<long long>(GetUserGold()) + std::clamp<long long>(delta, INT_MIN, INT_MAX);
    SetUserGold(static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

// The pointer aims into userSkills and is invalid once an entry is appended. Null means the
// booster has not been cached yet.
USER_SKILL* GlobalData::cachedSkill(int skill) {
    for (USER_SKILL& entry : userSkills) {
        if (entry.skill == skill) return &entry;
    }
    return nullptr;
}

int GlobalData::GetXXSkillNum(int skill) {
    if (USER_SKILL* entry = cachedSkill(skill)) return entry->count;
    USER_SKILL fresh{record()->GetXXSkillNum(skill), skill};
    userSkills.push_back(fresh);
    return fresh.count;
}

void GlobalData::SetXXSkillNum(int skill, int count) {
    record()->SetXXSkillNum(skill, count);
    int stored = record()->GetXXSkillNum(skill);
    if (USER_SKILL* entry = cachedSkill(skill)) {
        entry->count = stored;
    } else {
        userSkills.push_back({stored, skill});
    }
}

void GlobalData::getCurrentGainScoreandStar(int& score, int& stars) const {
    score = currentGainScore;
    stars = currentGainStar;
}

void GlobalData::setCurrentGainScoreandStar(int score, int stars) {
    currentGainScore = score;
    currentGainStar = stars;
}

// The sound plays once, while the notification and event repeat for each purchase. Pack 0 posts
// "shop_099_msg" and logs "shop_1".
void GlobalData::announcePack(int pack, long long count) {
    SoundControl::sharedSoundControl()->playEffect("buy");
    const std::string event = "shop_" + std::to_string(pack + 1);
    for (long long n = 0; n < count; ++n) {
        engine::NotificationCenter::getInstance()->postNotification(kShopNotifications[pack]);
        OpJni::onEvent(event.c_str(), event.c_str(), 1);
    }
}

// One path for every purchase: recorded, then credited with the record cleared.
void GlobalData::ShopSuccess(const std::string& productId) {
    if (RecordPendingCredit(productId)) ApplyPendingCredits();
}

bool GlobalData::RecordPendingCredit(const std::string& productId, long long count) {
    return PendingCredits::recordPurchase(PlatformCallbacks::storeProduct(productId), count);
}

PendingCredits::Applied GlobalData::ApplyPendingCredits(bool reviveTakesAReward) {
    // The callback runs while PendingCredits holds its non-recursive lock, so nothing it reaches
    // may call back into functions that take that lock.
    PendingCredits::Applied applied =
        PendingCredits::apply(reviveTakesAReward, [this](long long coins) { AddUserGold(coins); });
    // A transaction the store did not take leaves the credits waiting, and the balance shown
    // must be the stored one.
    userGold = record()->GetUserGold();
    // Unwritten packs are not announced now; they stay pending for a later attempt.
    if (!applied.written) return applied;
    for (int pack = 0; pack < kProductCount; ++pack)
        if (applied.packs[pack] > 0) announcePack(pack, applied.packs[pack]);
    return applied;
}
