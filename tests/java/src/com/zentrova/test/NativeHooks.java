package com.zentrova.test;

// Test-only natives of the bridge library: frames on this thread, and state to read back.
public final class NativeHooks {
    public static native void setUp(String assetRoot, String storeFile, String analyticsLog);
    public static native void runFrame(float dt);
    public static native int storedCoins();
    public static native int shopPostsOnMainThread();
    public static native int shopPostsElsewhere();
    public static native void addGameScreen();
    public static native void setFreeFuhuo(boolean pending);
    public static native boolean freeFuhuo();
    public static native int revives();
    public static native int popupZOrder();
    public static native int coinsRewardValue();
    public static native String callWrappers();
    public static native String pendingCredits();
    public static native void restartGame();
    public static native void eventFromNativeThread();
    public static native void tearDown();

    // Beside the game host (GameRenderer): what the surface shows, where a node of this tag or
    // a widget of this name is on it ("x y" in surface pixels, or ""), the state dump, the
    // music as the audio back end reports it, textures the drawing target holds.
    public static native String page();
    public static native String pointOf(int tag);
    public static native String widgetPoint(String name);
    public static native String state();
    public static native String musicState();
    public static native int uploadedTextures();
}
