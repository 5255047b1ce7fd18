#pragma once

#include <string>

// The game's calls to the platform side, by their Java method names' wrappers.
class OpJni {
public:
    static bool callOnBackPressed();
    static void callToMarket();
    static void callShare();
    static bool callIsVideoReady();
    static void callVideoPlay();
    static bool isNativeAdsAvailable();
    static void showNativeAdByUp();  // passes the visible size
    static void showNativeAdByPosin(float position);
    static void hiddenNativeAd();
    static int callShowInterstitial(const char* page);
    static int callShowInterstitialByAfter(const char* page);
    static void callOfferWall();
    static bool hasOffer();
    static bool hasIcon();
    static void showIcon(float a, float b, float c, float d);
    static void hiddenIcon();
    static void iconClick();
    static void toaWakenCoin();
    static void callStartRewardAwaken();
    static void showGiftAd();
    static void onEvent(const char* id, const char* label, int value);

    // The free-coins reward that the popup shows and credits; set by the reward callback.
    static int _coinsReward;
};
