package com.zentrova.test;

import com.common.utils.UmengEvent;
import com.zentrova.OpMain;
import java.io.File;
import java.util.List;

// Loads the bridge library into a real JVM and plays the platform's side of it.
// Arguments: the library path, the asset folder, a scratch folder.
public final class JniBridgeTest {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    private static void expectEquals(Object expected, Object actual, String what) {
        check(expected.equals(actual), what + " (expected " + expected + ", got " + actual + ")");
    }

    private static void fromJavaThread(Runnable call) throws InterruptedException {
        Thread thread = new Thread(call, "platform-callback");
        thread.start();
        thread.join();
    }

    public static void main(String[] args) throws Exception {
        System.load(new File(args[0]).getAbsolutePath());
        File scratch = new File(args[2]);
        scratch.mkdirs();
        File store = new File(scratch, "store.db");
        store.delete();
        NativeHooks.setUp(args[1], store.getPath(), new File(scratch, "analytics.log").getPath());

        purchaseIsCreditedOnTheNextFrame();
        purchaseWithNullIdentifierDoesNothing();
        rewardOpensThePopupOnTheNextFrame();
        rewardRevivesAPendingGameScreen();
        wrappersCallTheJavaMethods();
        purchaseSurvivesADeathBeforeTheFrame();
        manyThreadsCreditEveryCoinOnce();
        attachedThreadIsDetachedWhenItEnds();

        NativeHooks.tearDown();
        System.out.println(failures == 0 ? "all passed" : failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    private static void purchaseIsCreditedOnTheNextFrame() throws InterruptedException {
        int before = NativeHooks.storedCoins();
        fromJavaThread(() -> OpMain.paySucc("quillfern.coins2"));
        expectEquals(before, NativeHooks.storedCoins(), "nothing credited on the Java thread");
        NativeHooks.runFrame(1f / 60);
        expectEquals(before + 600, NativeHooks.storedCoins(), "pack 2 credited on the next frame");
        expectEquals(1, NativeHooks.shopPostsOnMainThread(), "shop_499_msg posted on the main thread");
        expectEquals(0, NativeHooks.shopPostsElsewhere(), "and nowhere else");
    }

    private static void purchaseWithNullIdentifierDoesNothing() throws InterruptedException {
        int before = NativeHooks.storedCoins();
        fromJavaThread(() -> OpMain.paySucc(null));
        NativeHooks.runFrame(1f / 60);
        expectEquals(before, NativeHooks.storedCoins(), "a null product identifier credits nothing");
    }

    private static void rewardOpensThePopupOnTheNextFrame() throws InterruptedException {
        int before = NativeHooks.storedCoins();
        fromJavaThread(() -> OpMain.coinsReward(25));
        expectEquals(-1, NativeHooks.popupZOrder(), "no popup before the frame");
        NativeHooks.runFrame(1f / 60);
        expectEquals(10000, NativeHooks.popupZOrder(), "popup at z 10000");
        expectEquals(25, NativeHooks.coinsRewardValue(), "reward kept for the popup");
        expectEquals(before + 25, NativeHooks.storedCoins(), "25 coins credited");
    }

    private static void rewardRevivesAPendingGameScreen() throws InterruptedException {
        NativeHooks.addGameScreen();
        NativeHooks.setFreeFuhuo(true);
        fromJavaThread(() -> OpMain.coinsReward(25));
        expectEquals(0, NativeHooks.revives(), "no revive on the Java thread");
        NativeHooks.runFrame(1f / 60);
        expectEquals(1, NativeHooks.revives(), "late revive on the next frame");
        check(!NativeHooks.freeFuhuo(), "revive flag cleared");
    }

    private static void purchaseSurvivesADeathBeforeTheFrame() throws InterruptedException {
        int before = NativeHooks.storedCoins();
        fromJavaThread(() -> OpMain.paySucc("quillfern.coins1"));
        expectEquals("PENDING_PACK_1=1;", NativeHooks.pendingCredits(), "the purchase is stored when paySucc returns");
        NativeHooks.restartGame();
        expectEquals(before + 100, NativeHooks.storedCoins(), "credited at the next start");
        expectEquals("", NativeHooks.pendingCredits(), "and no longer pending");
        NativeHooks.runFrame(1f / 60);
        expectEquals(before + 100, NativeHooks.storedCoins(), "credited once");
    }

    // 16 platform threads call back 4,000 times each while frames run: packs, rewards and ids
    // the store does not sell. Every coin arrives once; nothing invalid is counted or kept.
    private static void manyThreadsCreditEveryCoinOnce() throws InterruptedException {
        final int threads = 16;
        final int calls = 4000;
        final String huge = "q".repeat(1 << 20);
        final String[] refused = {"%s%s%n%x", "../../..", "quillfern.coins6", "", "quillfern.coins1\u0000"};
        int before = NativeHooks.storedCoins();
        int postsBefore = NativeHooks.shopPostsOnMainThread();
        Thread[] workers = new Thread[threads];
        for (int t = 0; t < threads; ++t) {
            workers[t] = new Thread(() -> {
                for (int i = 0; i < calls; ++i) {
                    switch (i % 4) {
                        case 0: OpMain.paySucc("quillfern.coins1"); break;
                        case 1: OpMain.coinsReward(5); break;
                        case 2: OpMain.paySucc(i % 1000 == 2 ? huge : refused[(i / 4) % refused.length]); break;
                        default: OpMain.paySucc("quillfern.coins2"); break;
                    }
                }
            }, "platform-callback-" + t);
            workers[t].start();
        }
        boolean running = true;
        while (running) {
            NativeHooks.runFrame(1f / 60);
            running = false;
            for (Thread worker : workers) running |= worker.isAlive();
        }
        for (Thread worker : workers) worker.join();
        NativeHooks.runFrame(1f / 60);
        final int each = threads * calls / 4;
        expectEquals(before + each * (100 + 5 + 600), NativeHooks.storedCoins(), "every pack and reward credited once");
        expectEquals("", NativeHooks.pendingCredits(), "nothing left pending, nothing invalid counted");
        expectEquals(postsBefore + each, NativeHooks.shopPostsOnMainThread(), "one shop_499_msg per pack 2");
        expectEquals(0, NativeHooks.shopPostsElsewhere(), "all on the main thread");
        NativeHooks.restartGame();
        expectEquals(before + each * (100 + 5 + 600), NativeHooks.storedCoins(), "the same after a restart");
    }

    private static void attachedThreadIsDetachedWhenItEnds() {
        UmengEvent.calls.clear();
        UmengEvent.threads.clear();
        NativeHooks.eventFromNativeThread();
        expectEquals(List.of("from_native thread 1"), UmengEvent.calls, "an event from a native thread reaches Java");
        expectEquals(List.of("bubblejars-native"), UmengEvent.threads, "on the thread the bridge attached");
        boolean stillAttached = Thread.getAllStackTraces().keySet().stream()
                .anyMatch(t -> t.getName().equals("bubblejars-native"));
        check(!stillAttached, "the attached thread is detached when it ends");
    }

    private static void wrappersCallTheJavaMethods() {
        OpMain.calls.clear();
        UmengEvent.calls.clear();
        String results = NativeHooks.callWrappers();
        check(!results.contains("!pending"), "no exception left pending: " + results);
        expectEquals("back=true;market=;share=;video=true;play=;native=true;up=;posin=;hide=;inter=7;after=8;"
                + "wall=;offer=false;icon=true;show=;hideicon=;click=;waken=;start=;gift=;event=;",
                results, "wrapper results");
        List<String> expected = List.of("callOnBackPressed", "callViewInMarket", "callShare", "callIsVideoReady",
                "callVideoPlay", "usableNativeAds", "showNativeAdByUp 720 1280", "showNativeAdByPostion 0.25",
                "concealNativeAd", "callShowInterstitial PAGE_MIAN", "callShowInterstitialByAfter PAGE_PAUSE",
                "callOferrwallPlay", "hasOffer", "hasIcon", "showIcon 0.125 0.5 0.75 1.0", "hiddenIcon",
                "clickIcon", "callOnRewardAwaken", "callStartRewardAwaken");
        expectEquals(expected, OpMain.calls, "Java methods called in order, getGiftAd skipped");
        expectEquals(List.of("into_level level_id 7"), UmengEvent.calls, "event reported through UmengEvent");
    }
}
