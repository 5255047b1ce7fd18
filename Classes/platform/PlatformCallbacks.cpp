#include "platform/PlatformCallbacks.h"

#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "platform/OpJni.h"
#include "platform/RewardReceiver.h"
#include "state/GlobalData.h"

namespace {

PlatformCallbacks::PopupFactory& popupFactory() {
    static PlatformCallbacks::PopupFactory factory;
    return factory;
}

RewardReceiver* findGameScreen(engine::Scene* scene) {
    engine::Node* layer = scene ? scene->getChildByTag(PlatformCallbacks::kGameSceneLayerTag) : nullptr;
    engine::Node* screen = layer ? layer->getChildByTag(PlatformCallbacks::kGameScreenTag) : nullptr;
    return dynamic_cast<RewardReceiver*>(screen);
}

PlatformCallbacks::Listener& listener() {
    static PlatformCallbacks::Listener heard;
    return heard;
}

}  // namespace

// The purchase is in the store before this returns to the platform, so a process death
// before the next frame loses nothing; the next frame (or the next start) credits it.
void PlatformCallbacks::paySucc(const std::string& productId) {
    if (!GlobalData::RecordPendingCredit(productId)) return;
    engine::Director::getInstance()->runOnMainThread([productId] {
        if (listener()) listener()(productId, 0);
        deliverPurchases();
    });
}

void PlatformCallbacks::coinsReward(int amount) {
    engine::Director::getInstance()->runOnMainThread([amount] {
        if (listener()) listener()("", amount);
        deliverCoinsReward(amount);
    });
}

void PlatformCallbacks::deliverPurchases() { GlobalData::sharedGlobalData()->ApplyPendingCredits(); }

void PlatformCallbacks::deliverCoinsReward(int amount) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    GlobalData* global = GlobalData::sharedGlobalData();
    if (global->getfreeFuhuo()) {
        if (RewardReceiver* screen = findGameScreen(scene)) {
            screen->lateGameResurrection();
            global->setfreeFuhuo(false);
        }
        return;
    }
    if (amount <= 0) return;
    OpJni::_coinsReward = amount;
    if (!scene || !popupFactory()) return;
    if (engine::Node* popup = popupFactory()()) scene->addChild(popup, kPopupZOrder);
}

void PlatformCallbacks::setFreeCoinsPopupFactory(PopupFactory factory) { popupFactory() = std::move(factory); }

void PlatformCallbacks::setListener(Listener listener_) { listener() = std::move(listener_); }
