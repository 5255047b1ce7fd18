/*
 * Stands in for the phone's rewarded videos with a timer that pays coins through
 * PlatformCallbacks, and passes events on to the analytics log. Whether a video is ready and what
 * it pays both come from fakeRewardAmount, so the two answers agree as long as the setting does
 * not change in between.
 */
#include "platform/DesktopPlatformBridge.h"

#include <string>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/UserDefault.h"
#include "platform/MobClickCpp.h"
#include "platform/PlatformCallbacks.h"

namespace {
int g_configuredAmount = -1;  // -1: not configured, read the store key
float g_delay = DesktopPlatformBridge::kDefaultRewardDelay;
}  // namespace

void DesktopPlatformBridge::configureFakeRewards(int amount, float delaySeconds) {
    g_configuredAmount = amount < 0 ? -1 : amount;
    g_delay = delaySeconds >= 0.0f ? delaySeconds : 0.0f;
}

int DesktopPlatformBridge::fakeRewardAmount() {
    // A configured 0 also ends here, so it turns rewards off even when the store key holds an
    // amount.
    if (g_configuredAmount >= 0) return g_configuredAmount;
    int stored = engine::UserDefault::getInstance()->getIntegerForKey(kRewardKey, 0);
    return stored > 0 ? stored : 0;
}

void DesktopPlatformBridge::simulatePurchase(const std::string& productId) { PlatformCallbacks::paySucc(productId); }

DesktopPlatformBridge::~DesktopPlatformBridge() {
    // The timers are registered under this object, so they must go with it; rewards still waiting
    // are then not paid.
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

bool DesktopPlatformBridge::callIsVideoReady() { return fakeRewardAmount() > 0; }

void DesktopPlatformBridge::callVideoPlay() {
    int amount = fakeRewardAmount();
    if (amount <= 0) return;
    // Each video gets its own timer, so two quick plays pay twice.
    std::string key = "fake_reward_" + std::to_string(++m_videosPlayed);
    // The amount is fixed when the video starts; configuring another one during the delay changes
    // only later videos.
    engine::Director::getInstance()->getScheduler()->schedule(
        this, key, [amount](float) { PlatformCallbacks::deliverCoinsReward(amount); }, 0.0f, 1, g_delay, false);
}

void DesktopPlatformBridge::onEvent(const std::string& id, const std::string& label, int value) {
    umeng::MobClickCpp::event(id, label, value);
}
