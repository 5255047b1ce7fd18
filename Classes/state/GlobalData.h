#pragma once

#include <string>
#include <vector>

#include "state/PendingCredits.h"

// One cached booster count.
struct USER_SKILL {
    int count = 0;
    int skill = 0;
};

// State carried between screens for one run, the caches of coins and boosters, the data
// start-up (first-run grants) and the crediting of store purchases.
class GlobalData {
public:
    // The first call makes the object, registers it, then runs initData.
    static GlobalData* sharedGlobalData();
    static void destroyInstance();

    int GetUserGold();
    void SetUserGold(int coins);
    // Adds (or, negative, takes) coins; the balance saturates at the ends of int range.
    void AddUserGold(long long delta);
    int GetXXSkillNum(int skill);
    void SetXXSkillNum(int skill, int count);

    void getCurrentGainScoreandStar(int& score, int& stars) const;
    void setCurrentGainScoreandStar(int score, int stars);
    bool getGameWin() const { return gameWin; }
    void setGameWin(bool win) { gameWin = win; }
    int getGiftBubbleNum() const { return giftBubbleNum; }
    void setGiftBubbleNum(int count) { giftBubbleNum = count; }
    bool getGiftShow() const { return giftShow; }
    void setGiftShow(bool show) { giftShow = show; }
    bool getGiftOrGame() const { return giftOrGame; }
    void setGiftOrGame(bool toMap) { giftOrGame = toMap; }
    bool getfreeFuhuo() const { return freeFuhuo; }
    void setfreeFuhuo(bool pending) { freeFuhuo = pending; }
    int getGameResut() const { return gameResut; }
    void setGameResut(int count) { gameResut = count; }
    int getBuySkillType() const { return buySkillType; }
    void setBuySkillType(int skill) { buySkillType = skill; }
    int getLevelSelectPageNum() const { return levelSelectPageNum; }
    const std::string& getLevelPointFilePath() const { return levelPointFilePath; }
    std::string getHeadFlagPicPath() const { return "other/level_role.png"; }

    // Credits a coin pack "quillfern.coins1" .. "quillfern.coins5" (recorded as a pending
    // credit, then credited); anything else is ignored.
    void ShopSuccess(const std::string& productId);

    // Any thread: records a paid purchase as a pending credit (PendingCredits) before the
    // platform is told it was taken. False for an unknown or unpriced product.
    static bool RecordPendingCredit(const std::string& productId, long long count = 1);
    // Main thread: credits every pending purchase and reward and clears them in one
    // transaction, so each is credited exactly once whatever moment the process dies; then
    // announces each pack. See PendingCredits::apply for the revive.
    PendingCredits::Applied ApplyPendingCredits(bool reviveTakesAReward = false);

    static constexpr int kProductCount = PendingCredits::kProductCount;
    static const char* const kShopNotifications[kProductCount];

    int giftBubbleNum = 0;
    bool giftShow = false;
    bool giftOrGame = false;
    bool freeFuhuo = false;
    int gameResut = 0;
    std::string levelPointFilePath = "config_CSV/Point.csv";
    int levelSelectPageNum = 0;
    int buySkillType = 0;
    int currentGainScore = 0;
    int currentGainStar = 0;
    bool gameWin = false;
    int userGold = -1;
    std::vector<USER_SKILL> userSkills;
    float contentWidth = 720.0f;
    bool wideScreen = false;

private:
    GlobalData() = default;
    void initData();
    void firstRun(int levelFiles, int mapLevels);
    USER_SKILL* cachedSkill(int skill);
    void announcePack(int pack, long long count);
};
