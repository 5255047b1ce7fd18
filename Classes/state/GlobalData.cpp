#include "state/GlobalData.h"

#include <utility>
#include <algorithm>
#include <climits>
#include <sstream>
#include <vector>

#include "data/MapGuankaData.h"
#include "data/UiConfig.h"
#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "platform/OpJni.h"
#include "state/SoundControl.h"
#include "state/UserData.h"

namespace {
GlobalData* g_instance = nullptr;
UserData* record() { return UserData::sharedUserData(); }
engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ';');)
        if (!item.empty()) items.push_back(item);
    return items;
}
}  // namespace

const char* const GlobalData::kProductIds[kProductCount] = {"quillfern.coins1", "quillfern.coins2",
                                                            "quillfern.coins3", "quillfern.coins4",
                                                            "quillfern.coins5"};
const char* const GlobalData::kShopNotifications[kProductCount] = {"shop_099_msg", "shop_499_msg", "shop_999_msg",
                                                                   "shop_1999_msg", "shop_4999_msg"};

GlobalData* GlobalData::sharedGlobalData() {
    if (!g_instance) {
        g_instance = new GlobalData();
        g_instance->initData();
        engine::Context::adopt(g_instance, [] { delete std::exchange(g_instance, nullptr); });
    }
    return g_instance;
}

void GlobalData::destroyInstance() { engine::Context::destroyAdopted(g_instance); }

void GlobalData::initData() {
    UiConfig* config = UiConfig::getInstance();
    config->InitUiConfig("UI/ui_cfg.json");
    int levelFiles = config->getMaxConfigLevel("Level/Level_%d.json");
    MapGuankaData::setTablePath(levelPointFilePath);
    int mapLevels = static_cast<int>(MapGuankaData::ShareLevelMapData()->GetUserLevelData().size());
    if (record()->GetDesignLevelNum() < mapLevels) record()->SetDesignLevelNum(mapLevels);
    if (!record()->GetLevelDataInited()) firstRun(levelFiles, mapLevels);
    if (config->debug) record()->SetUnlockLevel(std::min(levelFiles, mapLevels), true);
    levelSelectPageNum = static_cast<int>(config->scrollViewBgs.size());
    // A purchase the last run took but did not credit before it died.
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
    const bool markWasThere = store()->hasKey("TheGameIsInited");
    record()->SetLevelDataInited(true);
    if (markWasThere || kept > 0)
        engine::logLine("STATE", "first-run mark unreadable: kept %d stored values, filled %d missing", kept, filled);
}

int GlobalData::GetUserGold() {
    if (userGold <= 0) userGold = record()->GetUserGold();
    return userGold;
}

void GlobalData::SetUserGold(int coins) {
    record()->SetUserGold(coins);
    userGold = record()->GetUserGold();
}

void GlobalData::AddUserGold(long long delta) {
    const long long sum = static_cast<long long>(GetUserGold()) + std::clamp<long long>(delta, INT_MIN, INT_MAX);
    SetUserGold(static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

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

int GlobalData::packOf(const std::string& productId) {
    const auto* end = kProductIds + kProductCount;
    const auto* found = std::find_if(kProductIds, end, [&](const char* id) { return productId == id; });
    return found == end ? -1 : static_cast<int>(found - kProductIds);
}

bool GlobalData::creditPack(int pack) {
    const auto& shop = UiConfig::getInstance()->shopConfigs;
    // A pack the configuration does not price credits nothing rather than reading past the list.
    if (pack < 0 || static_cast<size_t>(pack) >= shop.size()) {
        engine::logLine("SHOP", "[%s] has no \"shop\" entry; nothing credited", pack < 0 ? "?" : kProductIds[pack]);
        return false;
    }
    AddUserGold(shop[static_cast<size_t>(pack)].goldnumber);
    return true;
}

void GlobalData::announcePack(int pack) {
    engine::NotificationCenter::getInstance()->postNotification(kShopNotifications[pack]);
    SoundControl::sharedSoundControl()->playEffect("buy");
    std::string event = "shop_" + std::to_string(pack + 1);
    OpJni::onEvent(event.c_str(), event.c_str(), 1);
}

// One path for every purchase: recorded, then credited with the list cleared.
void GlobalData::ShopSuccess(const std::string& productId) {
    if (RecordPendingCredit(productId)) ApplyPendingCredits();
}

bool GlobalData::RecordPendingCredit(const std::string& productId) {
    if (packOf(productId) < 0) return false;
    engine::UserDefault::Batch batch("pending-credit");
    std::string list = store()->getStringForKey(kPendingCreditsKey, "");
    if (static_cast<int>(splitList(list).size()) >= kMaxPendingCredits) {
        engine::logLine("SHOP", "[%s] not recorded: %d purchases already wait to be credited", productId.c_str(),
                        kMaxPendingCredits);
        return false;
    }
    store()->setStringForKey(kPendingCreditsKey, list + productId + ";");
    return true;
}

void GlobalData::ApplyPendingCredits() {
    if (!store()->hasKey(kPendingCreditsKey)) return;
    std::vector<int> credited;
    {
        engine::UserDefault::Batch batch("purchase");
        std::vector<std::string> pending = splitList(store()->getStringForKey(kPendingCreditsKey, ""));
        // A damaged list is bounded like a whole one.
        if (pending.size() > static_cast<size_t>(kMaxPendingCredits)) pending.resize(kMaxPendingCredits);
        for (const std::string& productId : pending) {
            const int pack = packOf(productId);
            if (pack >= 0 && creditPack(pack)) credited.push_back(pack);
        }
        store()->removeKey(kPendingCreditsKey);
    }
    // If the store could not take the transaction, the list is still there for the next try,
    // and the balance shown must be the stored one.
    userGold = record()->GetUserGold();
    if (store()->hasKey(kPendingCreditsKey)) return;
    for (int pack : credited) announcePack(pack);
}
