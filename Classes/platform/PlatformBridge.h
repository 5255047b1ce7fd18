#pragma once

#include <memory>
#include <string>

// What the game asks of the phone's side: advertisements, rewarded videos, offers, the store
// page, sharing and analytics events. On Android the Java bridge answers; on a desktop the
// desktop bridge does. `OpJni` forwards to the installed one.
class PlatformBridge {
public:
    virtual ~PlatformBridge() = default;

    virtual bool callOnBackPressed() = 0;
    virtual void callToMarket() = 0;
    virtual void callShare() = 0;
    virtual bool callIsVideoReady() = 0;
    virtual void callVideoPlay() = 0;
    virtual bool isNativeAdsAvailable() = 0;
    virtual void showNativeAdByUp(int width, int height) = 0;
    virtual void showNativeAdByPosin(float position) = 0;
    virtual void hiddenNativeAd() = 0;
    virtual int callShowInterstitial(const std::string& page) = 0;
    virtual int callShowInterstitialByAfter(const std::string& page) = 0;
    virtual void callOfferWall() = 0;
    virtual bool hasOffer() = 0;
    virtual bool hasIcon() = 0;
    virtual void showIcon(float a, float b, float c, float d) = 0;
    virtual void hiddenIcon() = 0;
    virtual void iconClick() = 0;
    virtual void toaWakenCoin() = 0;
    virtual void callStartRewardAwaken() = 0;
    virtual void showGiftAd() = 0;
    virtual void onEvent(const std::string& id, const std::string& label, int value) = 0;

    // The installed bridge; the desktop one until another is installed.
    static PlatformBridge* current();
    static void install(std::unique_ptr<PlatformBridge> bridge);
};
