#pragma once

#include <jni.h>

#include "platform/PlatformBridge.h"

// The bridge on Android: static methods of "com/zentrova/OpMain" and, for events,
// "com/common/utils/UmengEvent". A method the Java side lacks is skipped, its
// NoSuchMethodError cleared; so is any exception a method throws.
class JniPlatformBridge : public PlatformBridge {
public:
    static constexpr const char* kMainClass = "com/zentrova/OpMain";
    static constexpr const char* kEventClass = "com/common/utils/UmengEvent";
    // The name a native thread carries in the VM while attached for an outward call.
    static constexpr const char* kAttachedThreadName = "bubblejars-native";

    // Looks the two classes up with the loader of the thread that loads the library.
    JniPlatformBridge(JavaVM* vm, JNIEnv* env);
    ~JniPlatformBridge() override;

    bool callOnBackPressed() override;
    void callToMarket() override;
    void callShare() override;
    bool callIsVideoReady() override;
    void callVideoPlay() override;
    bool isNativeAdsAvailable() override;
    void showNativeAdByUp(int width, int height) override;
    void showNativeAdByPosin(float position) override;
    void hiddenNativeAd() override;
    int callShowInterstitial(const std::string& page) override;
    int callShowInterstitialByAfter(const std::string& page) override;
    void callOfferWall() override;
    bool hasOffer() override;
    bool hasIcon() override;
    void showIcon(float a, float b, float c, float d) override;
    void hiddenIcon() override;
    void iconClick() override;
    void toaWakenCoin() override;
    void callStartRewardAwaken() override;
    void showGiftAd() override;
    void onEvent(const std::string& id, const std::string& label, int value) override;

    // A Java string as UTF-8 text; empty for null or when the VM cannot give its characters.
    static std::string textOf(JNIEnv* env, jstring value);

private:
    struct Call {
        JNIEnv* env = nullptr;
        jmethodID method = nullptr;
    };
    JNIEnv* env() const;
    Call find(jclass cls, const char* name, const char* signature) const;
    void callVoid(const char* name, const char* signature, ...);
    bool callBool(const char* name, const char* signature);
    int callIntWithText(const char* name, const std::string& text);
    static void clearException(JNIEnv* env);
    static jclass globalClass(JNIEnv* env, const char* name);

    JavaVM* m_vm;
    jclass m_main = nullptr;
    jclass m_event = nullptr;
};
