/*
 * Turns each bridge call into a static Java method call over JNI. The constructor resolves the two
 * Java classes to global references; an outward call then gets the current thread's JNIEnv, looks
 * the method up by name and signature, calls it and clears a pending exception before going back
 * to the game. When a step fails, the call does nothing or yields false or 0. The class references
 * are set once at construction and only read by the calls after that, and a thread-local remembers
 * whether the current thread has to be detached.
 */
#include "platform/jni/JniPlatformBridge.h"

#include <cstdarg>

namespace {

// A thread the bridge attached to the VM for an outward call is detached when it ends, so
// the VM never keeps a dead thread.
struct AttachedThread {
    // Stays null on threads that were already attached when env() ran, so their end detaches
    // nothing.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

}  // namespace

JniPlatformBridge::JniPlatformBridge(JavaVM* vm, JNIEnv* env)
    : m_vm(vm), m_main(globalClass(env, kMainClass)), m_event(globalClass(env, kEventClass)) {}

JniPlatformBridge::~JniPlatformBridge() {
    JNIEnv* e = env();
    if (!e) return;
    if (m_main) e->DeleteGlobalRef(m_main);
    if (m_event) e->DeleteGlobalRef(m_event);
}

// A local reference from FindClass is valid only on its own thread and until the native call
// returns, so a global one is kept for later calls. Null means no env or no such class, and find()
// then yields no method.
jclass JniPlatformBridge::globalClass(JNIEnv* env, const char* name) {
    if (!env) return nullptr;
    jclass local = env->FindClass(name);
    if (!local) {
        clearException(env);
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

// Copies the characters out before releasing them, since the VM's buffer may not be used after the
// release.
std::string JniPlatformBridge::textOf(JNIEnv* env, jstring value) {
    if (!value) return "";
    const char* chars = env->GetStringUTFChars(value, nullptr);
    if (!chars) return "";
    std::string out = chars;
    env->ReleaseStringUTFChars(value, chars);
    return out;
}

// Most JNI functions must not be called while an exception is pending, so this runs before the
// next one.
void JniPlatformBridge::clearException(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}

// The game calls from its main thread, which the Java side drives; another thread is attached
// until it ends.
JNIEnv* JniPlatformBridge::env() const {
    JNIEnv* e = nullptr;
    if (!m_vm) return nullptr;
    jint status = m_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_4);
    if (status == JNI_OK) return e;
    // Only a detached thread can be helped by attaching; another status, such as an unsupported
    // version, gives up.
    if (status != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_4, const_cast<char*>(kAttachedThreadName), nullptr};
    if (m_vm->AttachCurrentThread(reinterpret_cast<void**>(&e), &args) != JNI_OK) return nullptr;
    // Set only after a successful attach, so the thread's exit detaches exactly what was attached
    // here. Later calls on this thread return early with JNI_OK.
    t_attached.vm = m_vm;
    return e;
}

// A null method in the result is the one failure sign callers test; it covers a missing env, class
// or method.
JniPlatformBridge::Call JniPlatformBridge::find(jclass cls, const char* name, const char* signature) const {
    Call call;
    call.env = env();
    if (!call.env || !cls) return call;
    call.method = call.env->GetStaticMethodID(cls, name, signature);
    if (!call.method) clearException(call.env);
    return call;
}

// The arguments must match the signature in number and type, as nothing checks varargs; the
// callers cast to jint or double for that reason.
void JniPlatformBridge::callVoid(const char* name, const char* signature, ...) {
    Call call = find(m_main, name, signature);
    if (!call.method) return;
    va_list args;
    va_start(args, signature);
    call.env->CallStaticVoidMethodV(m_main, call.method, args);
    va_end(args);
    clearException(call.env);
}

bool JniPlatformBridge::callBool(const char* name, const char* signature) {
    Call call = find(m_main, name, signature);
    if (!call.method) return false;
    jboolean result = call.env->CallStaticBooleanMethod(m_main, call.method);
    // After a throw the returned value means nothing, so the exception is tested before the result
    // is used.
    if (call.env->ExceptionCheck()) {
        call.env->ExceptionClear();
        return false;
    }
    return result == JNI_TRUE;
}

int JniPlatformBridge::callIntWithText(const char* name, const std::string& text) {
    Call call = find(m_main, name, "(Ljava/lang/String;)I");
    if (!call.method) return 0;
    jstring page = call.env->NewStringUTF(text.c_str());
    if (!page) {
        clearException(call.env);
        return 0;
    }
    jint result = call.env->CallStaticIntMethod(m_main, call.method, page);
    // DeleteLocalRef is among the few calls allowed with an exception pending. Freeing here
    // matters on an attached native thread, where no return to Java would release the string.
    call.env->DeleteLocalRef(page);
    if (call.env->ExceptionCheck()) {
        call.env->ExceptionClear();
        return 0;
    }
    return result;
}

bool JniPlatformBridge::callOnBackPressed() { return callBool("callOnBackPressed", "()Z"); }
// The Java name may differ from the C++ one, as here. A misspelt name or signature fails silently,
// because find() clears the error and the call is skipped.
void JniPlatformBridge::callToMarket() { callVoid("callViewInMarket", "()V"); }
void JniPlatformBridge::callShare() { callVoid("callShare", "()V"); }
bool JniPlatformBridge::callIsVideoReady() { return callBool("callIsVideoReady", "()Z"); }
void JniPlatformBridge::callVideoPlay() { callVoid("callVideoPlay", "()V"); }
bool JniPlatformBridge::isNativeAdsAvailable() { return callBool("usableNativeAds", "()Z"); }
void JniPlatformBridge::showNativeAdByUp(int width, int height) {
    callVoid("showNativeAdByUp", "(II)V", static_cast<jint>(width), static_cast<jint>(height));
}
// Floats travel through varargs as doubles, which is what the V call expects of a jfloat.
void JniPlatformBridge::showNativeAdByPosin(float position) {
    callVoid("showNativeAdByPostion", "(F)V", static_cast<double>(position));
}
void JniPlatformBridge::hiddenNativeAd() { callVoid("concealNativeAd", "()V"); }
int JniPlatformBridge::callShowInterstitial(const std::string& page) {
    return callIntWithText("callShowInterstitial", page);
}
int JniPlatformBridge::callShowInterstitialByAfter(const std::string& page) {
    return callIntWithText("callShowInterstitialByAfter", page);
}
void JniPlatformBridge::callOfferWall() { callVoid("callOferrwallPlay", "()V"); }
bool JniPlatformBridge::hasOffer() { return callBool("hasOffer", "()Z"); }
bool JniPlatformBridge::hasIcon() { return callBool("hasIcon", "()Z"); }
void JniPlatformBridge::showIcon(float a, float b, float c, float d) {
    callVoid("showIcon", "(FFFF)V", static_cast<double>(a), static_cast<double>(b), static_cast<double>(c),
             static_cast<double>(d));
}
void JniPlatformBridge::hiddenIcon() { callVoid("hiddenIcon", "()V"); }
void JniPlatformBridge::iconClick() { callVoid("clickIcon", "()V"); }
void JniPlatformBridge::toaWakenCoin() { callVoid("callOnRewardAwaken", "()V"); }
void JniPlatformBridge::callStartRewardAwaken() { callVoid("callStartRewardAwaken", "()V"); }
void JniPlatformBridge::showGiftAd() { callVoid("getGiftAd", "()V"); }

void JniPlatformBridge::onEvent(const std::string& id, const std::string& label, int value) {
    Call call = find(m_event, "onEvent", "(Ljava/lang/String;Ljava/lang/String;I)I");
    if (!call.method) return;
    jstring jid = call.env->NewStringUTF(id.c_str());
    // If the first string failed, its exception is still pending, so the second is not attempted.
    jstring jlabel = jid ? call.env->NewStringUTF(label.c_str()) : nullptr;
    if (jid && jlabel) call.env->CallStaticIntMethod(m_event, call.method, jid, jlabel, static_cast<jint>(value));
    clearException(call.env);
    if (jlabel) call.env->DeleteLocalRef(jlabel);
    if (jid) call.env->DeleteLocalRef(jid);
}
