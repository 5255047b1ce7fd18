#pragma once

#include "platform/PlatformBridge.h"

// The bridge on a desktop: no advertisements, offers or store. With fake rewards on (the
// program option --fake-platform, or the store key "FAKE_PLATFORM_REWARD" = amount), videos
// are always ready and each callVideoPlay pays `amount` coins through the reward callback
// a moment later, so every coin and revive flow can be played without a phone.
class DesktopPlatformBridge : public PlatformBridge {
public:
    static constexpr const char* kRewardKey = "FAKE_PLATFORM_REWARD";
    static constexpr float kDefaultRewardDelay = 0.5f;

    // amount > 0 turns fake rewards on and 0 off, whatever the store key says; a negative
    // amount goes back to the store key.
    static void configureFakeRewards(int amount, float delaySeconds = kDefaultRewardDelay);
    // The amount a video pays: the configured one, else the store key, else 0.
    static int fakeRewardAmount();
    // A completed purchase as the store would report it (desktop tools and tests).
    static void simulatePurchase(const std::string& productId);

    ~DesktopPlatformBridge() override;

    bool callOnBackPressed() override { return false; }
    void callToMarket() override {}
    void callShare() override {}
    bool callIsVideoReady() override;
    void callVideoPlay() override;
    bool isNativeAdsAvailable() override { return false; }
    void showNativeAdByUp(int, int) override {}
    void showNativeAdByPosin(float) override {}
    void hiddenNativeAd() override {}
    int callShowInterstitial(const std::string&) override { return 0; }
    int callShowInterstitialByAfter(const std::string&) override { return 0; }
    void callOfferWall() override {}
    bool hasOffer() override { return false; }
    bool hasIcon() override { return false; }
    void showIcon(float, float, float, float) override {}
    void hiddenIcon() override {}
    void iconClick() override {}
    void toaWakenCoin() override {}
    void callStartRewardAwaken() override {}
    void showGiftAd() override {}
    void onEvent(const std::string& id, const std::string& label, int value) override;

private:
    unsigned m_videosPlayed = 0;
};
