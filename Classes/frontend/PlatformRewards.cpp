/*
 * Hands reported purchases and rewards on to be kept as pending credits, then settles them in
 * creditPending. That call finds the game screen if a revive is awaited, has GlobalData apply the
 * credits, and acts on the result. The outcome is a revived game, a cleared revive flag, the coins
 * popup over the running scene, or nothing when no credit was written.
 */
#include "frontend/PlatformRewards.h"

#include <algorithm>
#include <climits>

#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "platform/OpJni.h"
#include "platform/PlatformCallbacks.h"
#include "platform/RewardReceiver.h"
#include "play/Navigator.h"
#include "state/GlobalData.h"
#include "state/PendingCredits.h"

namespace {

RewardReceiver* findGameScreen(engine::Scene* scene) {
    engine::Node* layer = scene ? scene->getChildByTag(PlatformCallbacks::kGameSceneLayerTag) : nullptr;
    engine::Node* screen = layer ? layer->getChildByTag(PlatformCallbacks::kGameScreenTag) : nullptr;
    return dynamic_cast<RewardReceiver*>(screen);
}

}  // namespace

void PlatformRewards::recordPurchase(const std::string& productId, long long count) {
    GlobalData::RecordPendingCredit(productId, count);
}

void PlatformRewards::recordReward(long long coins, int rewards) { PendingCredits::recordReward(coins, rewards); }

void PlatformRewards::creditPending() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    GlobalData* global = GlobalData::sharedGlobalData();
    // The screen is looked up only while a revive is awaited; finding one is what tells
    // ApplyPendingCredits that a revive can happen.
    RewardReceiver* screen = global->getfreeFuhuo() ? findGameScreen(scene) : nullptr;
    const PendingCredits::Applied applied = global->ApplyPendingCredits(screen != nullptr);
    if (!applied.written) return;
    if (applied.revive) {
        // The pointer is used unchecked, so revive may be reported only when true was passed in
        // above.
        screen->lateGameResurrection();
        global->setfreeFuhuo(false);
    } else if (applied.rewards > 0 && global->getfreeFuhuo()) {
        // The revive it was waiting for cannot happen any more: this reward paid coins.
        global->setfreeFuhuo(false);
    }
    if (applied.rewardCoins <= 0) return;
    // The coins are in the balance already; the popup shows them.
    OpJni::_coinsReward = static_cast<int>(std::min<long long>(applied.rewardCoins, INT_MAX));
    if (!scene) return;
    if (engine::Node* popup = Navigator::current().freeCoinsPopup()) scene->addChild(popup, PlatformCallbacks::kPopupZOrder);
}
