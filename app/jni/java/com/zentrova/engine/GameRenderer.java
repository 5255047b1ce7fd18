package com.zentrova.engine;

// The game's native surface, as a Java host drives it (docs/platform.md). Every call but
// nativeSetFolders comes from the renderer's thread: the one that called nativeInit. On a
// phone that is the GL thread of the game's surface view, and the activity posts its
// touches, keys, pause and resume there (queueEvent); a call from any other thread is
// refused. The library draws each frame into a pixel buffer of the surface's size.
public final class GameRenderer {
    private GameRenderer() {}

    // Before the first nativeInit: the asset folder and the folder for the player's data.
    public static native void nativeSetFolders(String assetFolder, String dataFolder);

    // The renderer's native-init hook (onSurfaceCreated). The first call starts the game on a
    // surface of this size; a later one says the drawing context was made again.
    public static native void nativeInit(int width, int height);

    // One frame (onDrawFrame) of this many seconds since the last one (bounded to 0..0.25).
    public static native void nativeRender(float seconds);

    // One finger, by its pointer id (0..9), at a surface pixel (y down).
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesMove(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesCancel(int id, float x, float y);

    // KEYCODE_BACK (4) or KEYCODE_MENU (82); true when the game took the key.
    public static native boolean nativeKeyDown(int keyCode);

    // The activity paused (the game goes to the background) and resumed.
    public static native void nativeOnPause();
    public static native void nativeOnResume();

    // onSurfaceChanged: a new surface size.
    public static native void nativeOnSurfaceChanged(int width, int height);

    // The game is done (the activity finishes): the scene ends, the game's objects go.
    public static native void nativeEnd();

    // The last frame, 0xAARRGGBB, rows from the top; `argb` holds width x height values.
    public static native boolean nativeReadPixels(int[] argb);
    public static native int nativeSurfaceWidth();
    public static native int nativeSurfaceHeight();
}
