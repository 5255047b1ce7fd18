// The door of a Java host, com.zentrova.engine.GameRenderer (docs/platform.md): the
// renderer's native-init hook, one frame, touches, the back and menu keys, pause and resume,
// a new surface size, and the picture read back. The game starts here through the same
// start-up as the desktop program; it draws into the surface's pixel buffer.
#include <jni.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CommandLine.h"
#include "EngineSetup.h"
#include "FrontendLaunch.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostSurface.h"
#include "frontend/GameApplication.h"
#include "platform/jni/JniPlatformBridge.h"

namespace {

using engine::HostSurface;

std::unique_ptr<HostSurface> g_surface;
// The renderer's thread: the one that called native-init last. The game runs on it alone.
std::thread::id g_rendererThread;
bool g_refusalLogged = false;

// Calls before the first native-init, or from another thread, are refused: the game is not
// thread-safe and a host posts its input to the renderer's thread (docs/platform.md).
bool ready(const char* call) {
    if (g_surface && std::this_thread::get_id() == g_rendererThread) return true;
    if (!g_refusalLogged)
        engine::logLine("HOST", "%s refused: %s", call, g_surface ? "not on the renderer's thread" : "before native-init");
    g_refusalLogged = true;
    return false;
}

void start(int width, int height) {
    if (!HostSurface::validSize(width, height)) {
        engine::logLine("HOST", "native-init with a surface of %d x %d refused", width, height);
        return;
    }
    // First: the first run's switches already start the music.
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SdlAudioBackend>());
    CommandLine cl;
    cl.assets = engine::FileUtils::getInstance()->getAssetRoot();
    cl.screenWidth = width;
    cl.screenHeight = height;
    configureEngine(cl);
    g_surface = HostSurface::create(width, height);
    if (!g_surface) return;
    g_rendererThread = std::this_thread::get_id();
    startProgram(cl);
}

void touch(HostSurface::Phase phase, jint id, jfloat x, jfloat y) {
    if (ready("a touch")) g_surface->touch(phase, static_cast<int>(id), static_cast<float>(x), static_cast<float>(y));
}

}  // namespace

extern "C" {

// Before the first native-init: where the assets are and where the player's data is kept.
JNIEXPORT void JNICALL Java_com_zentrova_engine_GameRenderer_nativeSetFolders(JNIEnv* env, jclass, jstring assets,
                                                                               jstring data) {
    if (g_surface) return;
    const std::string assetFolder = JniPlatformBridge::textOf(env, assets);
    const std::string dataFolder = JniPlatformBridge::textOf(env, data);
    if (!assetFolder.empty()) engine::FileUtils::getInstance()->setAssetRoot(assetFolder);
    if (!dataFolder.empty()) engine::FileUtils::getInstance()->setWritablePath(dataFolder);
}

// The first call starts the game on a surface of this size; a later one means the drawing
// context was made again: nothing drawn for the old one is kept, every texture and rendered
// text is made again at its next use, and the game hears it is in the foreground.
JNIEXPORT void JNICALL Java_com_zentrova_engine_GameRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    if (!g_surface) {
        start(static_cast<int>(width), static_cast<int>(height));
        return;
    }
    g_rendererThread = std::this_thread::get_id();
    g_surface->remake();
    engine::NotificationCenter::getInstance()->postNotification(GameApplication::kForegroundEvent);
}

JNIEXPORT void JNICALL Java_com_zentrova_engine_GameRenderer_nativeRender(JNIEnv*, jclass, jfloat seconds) {
    if (ready("a frame")) g_surface->frame(static_cast<float>(seconds));
}

JNIEXPORT void JNICALL Java_com_zentrova_engine_GameRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x,
                                                                                jfloat y) {
    touch(HostSurface::Phase::Began, id, x, y);
}

JNIEXPORT void JNICALL Java_com_zentrova_engine_GameRenderer_nativeTouchesMove(JNIEnv*, jclass, jint id, jfloat x,
                                                                               jfloat y) {
    touch(HostSurface::Phase::Moved, id, x, y);
}

JNIEXPORT void JNICALL Java_com_zentrova_engine_GameRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x,
                                                                              jfloat y) {
    touch(HostSurface::Phase::Ended, id, x, y);
}

JNIEXPORT void JNICALL Java_com_zentrova_engine_GameRenderer_nativeTouchesCancel(JNIEnv*, jclass, jint id, jfloat x,
                                                                                 jfloat y) {
    touch(HostSurface::Phase::Cancelled, id, x, y);
}

JNIEXPORT jboolean JNICALL Java_com_zentrova_engine_GameRenderer_nativeKeyDown(JNIEnv*, jclass, jint keyCode) {
    return ready("a key") && g_surface->key(static_cast<int>(keyCode)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_zentrova_engine_GameRenderer_nativeOnPause(JNIEnv*, jclass) {
    if (ready("pause")) GameApplication::enterBackground();
}

JNIEXPORT void JNICALL Java_com_zentrova_engine_GameRenderer_nativeOnResume(JNIEnv*, jclass) {
    if (ready("resume")) GameApplication::enterForeground();
}

JNIEXPORT void JNICALL Java_com_zentrova_engine_GameRenderer_nativeOnSurfaceChanged(JNIEnv*, jclass, jint width,
                                                                                    jint height) {
    if (ready("a surface size")) g_surface->resize(static_cast<int>(width), static_cast<int>(height));
}

// The last frame into `argb` (0xAARRGGBB, rows from the top), which must hold exactly the
// surface's width times its height; false otherwise.
JNIEXPORT jboolean JNICALL Java_com_zentrova_engine_GameRenderer_nativeReadPixels(JNIEnv* env, jclass, jintArray argb) {
    if (!argb || !ready("a picture read")) return JNI_FALSE;
    const size_t count = static_cast<size_t>(g_surface->width()) * static_cast<size_t>(g_surface->height());
    if (static_cast<size_t>(env->GetArrayLength(argb)) != count) return JNI_FALSE;
    std::vector<std::uint32_t> pixels(count);
    if (!g_surface->readPixels(pixels.data(), count)) return JNI_FALSE;
    static_assert(sizeof(jint) == sizeof(std::uint32_t));
    env->SetIntArrayRegion(argb, 0, static_cast<jsize>(count), reinterpret_cast<const jint*>(pixels.data()));
    return env->ExceptionCheck() ? JNI_FALSE : JNI_TRUE;
}

// The host is done with the game (the activity is finishing): the running scene ends and the
// application is torn down, as the desktop program's end does. A later native-init starts
// the game afresh.
JNIEXPORT void JNICALL Java_com_zentrova_engine_GameRenderer_nativeEnd(JNIEnv*, jclass) {
    if (!ready("the end")) return;
    engine::Director::getInstance()->end();
    endProgram();
    g_surface.reset();
}

JNIEXPORT jint JNICALL Java_com_zentrova_engine_GameRenderer_nativeSurfaceWidth(JNIEnv*, jclass) {
    return g_surface ? g_surface->width() : 0;
}

JNIEXPORT jint JNICALL Java_com_zentrova_engine_GameRenderer_nativeSurfaceHeight(JNIEnv*, jclass) {
    return g_surface ? g_surface->height() : 0;
}

}  // extern "C"
