/*
 * Passes purchases on to the global state and turns a video reward into either a revive or a
 * free-coins popup, depending on a pending flag.
 */
#include "frontend/PlatformRewards.h"

#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "platform/OpJni.h"
#include "platform/PlatformCallbacks.h"
#include "platform/RewardReceiver.h"
#include "play/Navigator.h"
#include "state/GlobalData.h"

namespace {

// Goes down two tagged levels and gives null if either is absent or the node can't receive
// rewards.
RewardReceiver* findGameScreen(engine::Scene* scene) {
    engine::Node* layer = scene ? scene->getChildByTag(PlatformCallbacks::kGameSceneLayerTag) : nullptr;
    engine::Node* screen = layer ? layer->getChildByTag(PlatformCallbacks::kGameScreenTag) : nullptr;
    return dynamic_cast<RewardReceiver*>(screen);
}

}  // namespace

bool PlatformRewards::recordPurchase(const std::string& productId) { return GlobalData::RecordPendingCredit(productId); }

void PlatformRewards::creditPurchases() { GlobalData::sharedGlobalData()->ApplyPendingCredits(); }

void PlatformRewards::rewardCoins(int amount) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    GlobalData* global = GlobalData::sharedGlobalData();
    // A pending revive ignores the amount. The flag is cleared only once a game screen was found,
    // so otherwise the revive stays pending.
    if (global->getfreeFuhuo()) {
        if (RewardReceiver* screen = findGameScreen(scene)) {
            screen->lateGameResurrection();
            global->setfreeFuhuo(false);
        }
        return;
    }
    if (amount <= 0) return;
    // Stored before the popup is made, and kept even when no scene is running.
    OpJni::_coinsReward = amount;
    if (!scene) return;
    if (engine::Node* popup = Navigator::current().freeCoinsPopup()) scene->addChild(popup, PlatformCallbacks::kPopupZOrder);
}
