package com.zentrova.test;

import com.zentrova.engine.GameRenderer;
import java.awt.image.BufferedImage;
import java.io.File;
import java.util.Arrays;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.imageio.ImageIO;

// A Java host runs the whole game through the library, as a phone's renderer would: the
// native-init hook at 720 x 1280, frames, a finger on Play, on level 1 and a shot, the
// picture read back, a lost drawing context, a pause and a resume.
// Arguments: the library path, the asset folder, a scratch folder (the pictures go there),
// and "exit-without-end" to leave the JVM without the host's end call.
public final class JniHostTest {
    private static final int WIDTH = 720;
    private static final int HEIGHT = 1280;
    private static final float STEP = 1f / 60;
    private static int failures = 0;
    private static File scratch;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    private static void frames(int n) {
        for (int i = 0; i < n; i++) GameRenderer.nativeRender(STEP);
    }

    private static boolean framesUntilPage(String page, int most) {
        for (int i = 0; i < most; i++) {
            if (page.equals(NativeHooks.page())) return true;
            GameRenderer.nativeRender(STEP);
        }
        return page.equals(NativeHooks.page());
    }

    private static float[] point(String text) {
        if (text.isEmpty()) return null;
        String[] parts = text.split(" ");
        return new float[] {Float.parseFloat(parts[0]), Float.parseFloat(parts[1])};
    }

    private static void tap(float[] at) {
        GameRenderer.nativeTouchesBegin(0, at[0], at[1]);
        frames(2);
        GameRenderer.nativeTouchesEnd(0, at[0], at[1]);
        frames(2);
    }

    private static String field(String json, String name) {
        Matcher m = Pattern.compile("\"" + name + "\":(null|true|false|-?\\d+|\\{|\"[^\"]*\")").matcher(json);
        return m.find() ? m.group(1) : "";
    }

    private static int[] picture(String name) throws Exception {
        int[] argb = new int[WIDTH * HEIGHT];
        check(GameRenderer.nativeReadPixels(argb), "the picture is read back (" + name + ")");
        BufferedImage image = new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_INT_ARGB);
        image.setRGB(0, 0, WIDTH, HEIGHT, argb, 0, WIDTH);
        ImageIO.write(image, "png", new File(scratch, name + ".png"));
        return argb;
    }

    // Pixels far from black, and how many colours: a drawn screen has plenty of both.
    private static int litPixels(int[] argb) {
        int lit = 0;
        for (int p : argb) if (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff) > 96) lit++;
        return lit;
    }

    private static long colours(int[] argb) {
        return Arrays.stream(argb).distinct().count();
    }

    public static void main(String[] args) throws Exception {
        System.load(new File(args[0]).getAbsolutePath());
        scratch = new File(args[2]);
        File data = new File(scratch, "data");
        for (String name : new String[] {"store.db", "store.db-wal", "store.db-shm", "analytics.log"})
            new File(data, name).delete();
        data.mkdirs();

        check(!GameRenderer.nativeKeyDown(4), "a key before native-init is refused");
        GameRenderer.nativeSetFolders(args[1], data.getPath());
        GameRenderer.nativeInit(WIDTH, HEIGHT);
        check(GameRenderer.nativeSurfaceWidth() == WIDTH && GameRenderer.nativeSurfaceHeight() == HEIGHT,
                "native-init makes a 720 x 1280 surface");
        check(!GameRenderer.nativeReadPixels(new int[10]), "a picture into a buffer of the wrong size is refused");

        check(framesUntilPage("welcome", 600), "the welcome page opens after the loading screen");
        frames(30);
        int[] welcome = picture("host-welcome");
        check(litPixels(welcome) > WIDTH * HEIGHT / 4 && colours(welcome) > 200,
                "the welcome page is drawn (" + litPixels(welcome) + " lit pixels, " + colours(welcome) + " colours)");
        check(NativeHooks.musicState().equals("playing"), "the music plays (" + NativeHooks.musicState() + ")");

        float[] play = point(NativeHooks.pointOf(19991));
        check(play != null, "the Play button is on the surface");
        if (play != null) tap(play);
        check(framesUntilPage("map", 300), "a finger on Play opens the level map");
        frames(60);
        float[] level1 = point(NativeHooks.pointOf(6001));
        check(level1 != null, "level 1 is on the map");
        if (level1 != null) tap(level1);
        check(framesUntilPage("game", 600), "a finger on level 1 starts the level");

        // Level 1 opens with its tutorial: a finger taps it away, then waits for the launcher.
        boolean ready = false;
        for (int i = 0; i < 900 && !ready; i++) {
            float[] skip = point(NativeHooks.widgetPoint("guid_skip_pic"));
            if (skip != null) {
                tap(skip);
            } else {
                String state = NativeHooks.state();
                ready = field(state, "openingDone").equals("true") && field(state, "ready").startsWith("\"")
                        && field(state, "busy").equals("false");
            }
            frames(1);
        }
        check(ready, "the launcher is ready");
        // The first level's hint (a hand over the board) takes its time to show.
        frames(300);
        int before = Integer.parseInt("0" + field(NativeHooks.state(), "shotsFired").replace("-", ""));
        GameRenderer.nativeTouchesBegin(0, WIDTH / 2f, HEIGHT * 0.35f);
        frames(2);
        GameRenderer.nativeTouchesMove(0, WIDTH * 0.45f, HEIGHT * 0.33f);
        frames(2);
        GameRenderer.nativeTouchesEnd(0, WIDTH * 0.45f, HEIGHT * 0.33f);
        frames(90);
        int after = Integer.parseInt("0" + field(NativeHooks.state(), "shotsFired").replace("-", ""));
        check(after == before + 1, "a finger aims and shoots (shots fired " + before + " -> " + after + ")");

        // A still frame (no time passes) draws the same picture each time.
        GameRenderer.nativeRender(0f);
        int[] level = picture("host-level");
        check(litPixels(level) > WIDTH * HEIGHT / 4 && colours(level) > 200,
                "the level is drawn (" + litPixels(level) + " lit pixels, " + colours(level) + " colours)");
        check(!Arrays.equals(level, welcome), "the level's picture is not the welcome page's");

        // The drawing context is lost and made again: native-init a second time.
        GameRenderer.nativeInit(WIDTH, HEIGHT);
        check(NativeHooks.uploadedTextures() == 0, "the new context holds no texture of the old one");
        GameRenderer.nativeRender(0f);
        check(NativeHooks.uploadedTextures() > 0, "textures are made again (" + NativeHooks.uploadedTextures() + ")");
        int[] again = picture("host-level-again");
        check(Arrays.equals(level, again), "the next picture equals the one drawn before the loss");
        check(NativeHooks.page().equals("game"), "the level is still running");

        GameRenderer.nativeOnPause();
        check(NativeHooks.musicState().equals("paused"), "pause: the music is paused (" + NativeHooks.musicState() + ")");
        String paused = NativeHooks.state();
        frames(30);
        check(field(NativeHooks.state(), "frame").equals(field(paused, "frame")), "pause: no frame runs");
        GameRenderer.nativeOnResume();
        check(NativeHooks.musicState().equals("playing"), "resume: the music plays (" + NativeHooks.musicState() + ")");
        GameRenderer.nativeRender(10f);
        check(!field(NativeHooks.state(), "frame").equals(field(paused, "frame")), "resume: frames run again");

        // A new surface size: the level keeps its layout, shown in the new shape with the
        // backdrop beside its column (no bars); the map that follows takes the new shape.
        GameRenderer.nativeOnSurfaceChanged(1280, 720);
        GameRenderer.nativeRender(STEP);
        check(GameRenderer.nativeSurfaceWidth() == 1280 && GameRenderer.nativeSurfaceHeight() == 720,
                "the surface is 1280 x 720");
        int[] wide = new int[1280 * 720];
        check(GameRenderer.nativeReadPixels(wide), "the wide picture is read back");
        BufferedImage image = new BufferedImage(1280, 720, BufferedImage.TYPE_INT_ARGB);
        image.setRGB(0, 0, 1280, 720, wide, 0, 1280);
        ImageIO.write(image, "png", new File(scratch, "host-level-wide.png"));
        check((wide[360 * 1280 + 10] & 0xffffff) != 0 && (wide[360 * 1280 + 640] & 0xffffff) != 0,
                "the level shows in the middle, the backdrop beside it, no bars");

        // A host may also leave without nativeEnd (a process that exits): nothing may crash then.
        if (args.length < 4 || !args[3].equals("exit-without-end")) {
            GameRenderer.nativeEnd();
            check(NativeHooks.page().isEmpty(), "the end: no scene runs");
        }
        System.out.println(failures == 0 ? "all passed" : failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
