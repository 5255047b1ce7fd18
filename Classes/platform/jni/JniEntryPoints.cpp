// The native side of the Java bridge: the load hook and the two callbacks of OpMain.
#include <jni.h>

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
// returns; the crediting is queued for the main thread.
JNIEXPORT void JNICALL Java_com_zentrova_OpMain_paySucc(JNIEnv* env, jobject, jstring productId) {
    if (!productId) return;
    const char* chars = env->GetStringUTFChars(productId, nullptr);
    if (!chars) return;
    std::string id = chars;
    env->ReleaseStringUTFChars(productId, chars);
    PlatformCallbacks::paySucc(id);
}

JNIEXPORT void JNICALL Java_com_zentrova_OpMain_coinsReward(JNIEnv*, jobject, jint amount) {
    PlatformCallbacks::coinsReward(static_cast<int>(amount));
}

}  // extern "C"
