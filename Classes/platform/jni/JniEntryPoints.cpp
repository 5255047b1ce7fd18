// The native side of the Java bridge: the load hook and the two callbacks of OpMain.
#include <jni.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/PlatformCallbacks.h"
#include "platform/jni/JniPlatformBridge.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) env = nullptr;
    PlatformBridge::install(std::make_unique<JniPlatformBridge>(vm, env));
    return JNI_VERSION_1_4;
}

// Arrives on a Java thread: the purchase is in the store as a pending credit when this
// returns; the crediting is queued for the main thread. Only the first characters are
// copied: an id longer than any product is refused whatever its length.
JNIEXPORT void JNICALL Java_com_zentrova_OpMain_paySucc(JNIEnv* env, jobject, jstring productId) {
    if (!productId) return;
    const jsize length = env->GetStringLength(productId);
    const jsize taken = std::min<jsize>(length, static_cast<jsize>(PlatformCallbacks::kMaxProductIdLength) + 1);
    // Modified UTF-8 takes at most three bytes a character.
    char chars[(PlatformCallbacks::kMaxProductIdLength + 1) * 3 + 1] = {};
    env->GetStringUTFRegion(productId, 0, taken, chars);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return;
    }
    PlatformCallbacks::paySucc(std::string(chars));
}

JNIEXPORT void JNICALL Java_com_zentrova_OpMain_coinsReward(JNIEnv*, jobject, jint amount) {
    PlatformCallbacks::coinsReward(static_cast<int>(amount));
}

}  // extern "C"
