/*
 * Forwards each static call to the bridge installed at that moment, turning C strings into
 * std::string on the way. It keeps no bridge of its own and gives the bridge's answers back
 * unchanged.
 */
#include "platform/OpJni.h"

#include "engine/base/Director.h"
#include "platform/PlatformBridge.h"

int OpJni::_coinsReward = 0;

namespace {
// Asked anew for each call, because installing another bridge destroys the old one and a kept
// pointer would dangle.
PlatformBridge* bridge() { return PlatformBridge::current(); }
// Lets callers pass null for a page, id or label: the bridge then gets an empty string.
std::string text(const char* value) { return value ? value : ""; }
}  // namespace

bool OpJni::callOnBackPressed() { return bridge()->callOnBackPressed(); }
void OpJni::callToMarket() { bridge()->callToMarket(); }
void OpJni::callShare() { bridge()->callShare(); }
bool OpJni::callIsVideoReady() { return bridge()->callIsVideoReady(); }
void OpJni::callVideoPlay() { bridge()->callVideoPlay(); }
bool OpJni::isNativeAdsAvailable() { return bridge()->isNativeAdsAvailable(); }
void OpJni::showNativeAdByUp() {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The bridge takes whole numbers, so the casts drop any fraction: a width of 750.5 is passed
    // as 750.
    bridge()->showNativeAdByUp(static_cast<int>(visible.width), static_cast<int>(visible.height));
}
void OpJni::showNativeAdByPosin(float position) { bridge()->showNativeAdByPosin(position); }
void OpJni::hiddenNativeAd() { bridge()->hiddenNativeAd(); }
int OpJni::callShowInterstitial(const char* page) { return bridge()->callShowInterstitial(text(page)); }
int OpJni::callShowInterstitialByAfter(const char* page) { return bridge()->callShowInterstitialByAfter(text(page)); }
void OpJni::callOfferWall() { bridge()->callOfferWall(); }
bool OpJni::hasOffer() { return bridge()->hasOffer(); }
bool OpJni::hasIcon() { return bridge()->hasIcon(); }
void OpJni::showIcon(float a, float b, float c, float d) { bridge()->showIcon(a, b, c, d); }
void OpJni::hiddenIcon() { bridge()->hiddenIcon(); }
void OpJni::iconClick() { bridge()->iconClick(); }
void OpJni::toaWakenCoin() { bridge()->toaWakenCoin(); }
void OpJni::callStartRewardAwaken() { bridge()->callStartRewardAwaken(); }
void OpJni::showGiftAd() { bridge()->showGiftAd(); }
void OpJni::onEvent(const char* id, const char* label, int value) { bridge()->onEvent(text(id), text(label), value); }
