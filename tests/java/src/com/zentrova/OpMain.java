package com.zentrova;

import java.util.ArrayList;
import java.util.List;

// Test double of the application's OpMain: records every call the native side makes.
// "getGiftAd" is left out on purpose: the native wrapper must skip a missing method.
public final class OpMain {
    public static final List<String> calls = new ArrayList<>();

    private static synchronized void record(String call) { calls.add(call); }

    public static boolean callOnBackPressed() { record("callOnBackPressed"); return true; }
    public static void callViewInMarket() { record("callViewInMarket"); }
    // Throws, so the native side must clear the exception.
    public static void callShare() { record("callShare"); throw new IllegalStateException("share failed"); }
    public static boolean callIsVideoReady() { record("callIsVideoReady"); return true; }
    public static void callVideoPlay() { record("callVideoPlay"); }
    public static boolean usableNativeAds() { record("usableNativeAds"); return true; }
    public static void showNativeAdByUp(int width, int height) { record("showNativeAdByUp " + width + " " + height); }
    public static void showNativeAdByPostion(float position) { record("showNativeAdByPostion " + position); }
    public static void concealNativeAd() { record("concealNativeAd"); }
    public static int callShowInterstitial(String page) { record("callShowInterstitial " + page); return 7; }
    public static int callShowInterstitialByAfter(String page) { record("callShowInterstitialByAfter " + page); return 8; }
    public static void callOferrwallPlay() { record("callOferrwallPlay"); }
    public static boolean hasOffer() { record("hasOffer"); return false; }
    public static boolean hasIcon() { record("hasIcon"); return true; }
    public static void showIcon(float a, float b, float c, float d) { record("showIcon " + a + " " + b + " " + c + " " + d); }
    public static void hiddenIcon() { record("hiddenIcon"); }
    public static void clickIcon() { record("clickIcon"); }
    public static void callOnRewardAwaken() { record("callOnRewardAwaken"); }
    public static void callStartRewardAwaken() { record("callStartRewardAwaken"); }

    public static native void paySucc(String productId);
    public static native void coinsReward(int amount);
}
