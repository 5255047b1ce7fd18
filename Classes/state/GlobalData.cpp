#include "state/GlobalData.h"

#include <algorithm>

#include "data/MapGuankaData.h"
#include "data/UiConfig.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "platform/OpJni.h"
#include "state/SoundControl.h"
#include "state/UserData.h"

namespace {
GlobalData* g_instance = nullptr;
UserData* record() { return UserData::sharedUserData(); }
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
    if (record()->GetDesignLevelNum() < mapLevels) record()->SetDesignLevelNum(mapLevels);
    if (!record()->GetLevelDataInited()) firstRun(levelFiles, mapLevels);
    if (config->debug) record()->SetUnlockLevel(std::min(levelFiles, mapLevels), true);
    levelSelectPageNum = static_cast<int>(config->scrollViewBgs.size());
}

void GlobalData::firstRun(int levelFiles, int mapLevels) {
    UiConfig* config = UiConfig::getInstance();
    record()->SetDesignLevelNum(mapLevels);
    for (int level = 0; level <= mapLevels; ++level) {
        record()->SetLevelScore(level, 0);
        record()->SetLevelStarNum(level, 0);
    }
    SetUserGold(config->initGold);
    for (const INITSKILL& grant : config->initSkills) SetXXSkillNum(grant.skillth, grant.num);
    record()->SetUnlockLevel(levelFiles > 0 ? 1 : 0, true);
    SoundControl::sharedSoundControl()->SetIsSoundOn(true);
    SoundControl::sharedSoundControl()->SetIsMusicOn(true);
    record()->SetLevelDataInited(true);
}

int GlobalData::GetUserGold() {
    if (userGold <= 0) userGold = record()->GetUserGold();
    return userGold;
}

void GlobalData::SetUserGold(int coins) {
    record()->SetUserGold(coins);
    userGold = record()->GetUserGold();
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

void GlobalData::ShopSuccess(const std::string& productId) {
    const auto* end = kProductIds + kProductCount;
    const auto* found = std::find_if(kProductIds, end, [&](const char* id) { return productId == id; });
    if (found == end) return;
    size_t pack = static_cast<size_t>(found - kProductIds);
    const auto& shop = UiConfig::getInstance()->shopConfigs;
    // A pack the configuration does not price credits nothing rather than reading past the list.
    if (pack >= shop.size()) {
        engine::logLine("SHOP", "[%s] has no \"shop\" entry; nothing credited", productId.c_str());
        return;
    }
    SetUserGold(GetUserGold() + shop[pack].goldnumber);
    engine::NotificationCenter::getInstance()->postNotification(kShopNotifications[pack]);
    SoundControl::sharedSoundControl()->playEffect("buy");
    std::string event = "shop_" + std::to_string(pack + 1);
    OpJni::onEvent(event.c_str(), event.c_str(), 1);
}
