// Test-only entry points for the JVM test of the bridge (tests/java), built only into the
// test copy of the library (bubblejars_jni_test), never the shipped one. They belong to the
// class com.zentrova.test.NativeHooks and let the test drive frames on its own main thread,
// read state and restart the game over the same store.
#include <jni.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "StateDump.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Helper.h"
#include "frontend/RolllLevelLayer.h"
#include "frontend/alohaLayer.h"
#include "frontend/PlatformRewards.h"
#include "platform/MobClickCpp.h"
#include "platform/OpJni.h"
#include "platform/PlatformCallbacks.h"
#include "platform/RewardReceiver.h"
#include "platform/jni/JniPlatformBridge.h"
#include "play/Navigator.h"
#include "state/GlobalData.h"
#include "state/PendingCredits.h"
#include "state/UserData.h"

namespace {

// Set by setUp to its calling thread; the notification observer compares against it.
std::thread::id g_mainThread;
// Atomic because the observer counts on whatever thread posts, while the getters read from the
// test's thread. No hook sets the counters back to zero, so a test that runs setUp or restartGame
// again should compare differences.
std::atomic<int> g_postsOnMain{0};
std::atomic<int> g_postsElsewhere{0};
std::atomic<int> g_revives{0};
// Null before setUp and after tearDown. The pointer is borrowed: restartGame ends the Director and
// puts a new scene here, so nodes hung under the earlier one are not found any more.
engine::Scene* g_scene = nullptr;
// Only the address matters: it is the key under which the observer is added and later removed.
const int kObserver = 0;
constexpr int kPopupTag = 5400;

// Has to be both a node, so it can be found in the scene by tag, and a RewardReceiver, so the call
// can reach it. It only counts the call.
class HookGameScreen : public engine::Node, public RewardReceiver {
public:
    void lateGameResurrection() override { ++g_revives; }
};

// Stands in for the free-coins popup, which shows coins already credited.
class HookCoinsPopup : public engine::Node {};

// Declared ahead because HookNavigator uses it before the definition further down.
template <typename T>
T* made();

// Opens only the hook popup; the bridge test has no other screens.
class HookNavigator : public NowhereNavigator {
public:
    engine::Node* freeCoinsPopup() override {
        engine::Node* popup = made<HookCoinsPopup>();
        // popupZOrder finds the popup by this tag.
        popup->setTag(kPopupTag);
        return popup;
    }
};

// Both objects are handed out by address in setUp, so they live at namespace scope and outlast
// each installation.
HookNavigator g_navigator;
PlatformRewards g_rewards;

template <typename T>
T* made() {
    T* node = new T();
    // Gives up the creating reference, so the node survives only if a parent or another owner
    // retains it before the pool is drained.
    node->autorelease();
    return node;
}

// Runs one wrapper and notes whether it left a Java exception pending.
template <typename F>
std::string probe(JNIEnv* env, const char* name, F call) {
    // The call runs first and its result becomes text, which is why wrappers without a result are
    // passed as lambdas returning an empty string. A true result gives "video=true;", or
    // "video=true!pending;" if an exception was left behind.
    std::string result = std::string(name) + "=" + call();
    if (env->ExceptionCheck()) {
        // Must be cleared before the next probe: few JNI functions may be called with an exception
        // pending, and callWrappers still has to build its Java string.
        env->ExceptionClear();
        result += "!pending";
    }
    return result + ";";
}

std::string yes(bool value) { return value ? "true" : "false"; }

// The game host's side (GameRenderer): where nodes are on the surface, what it shows.
engine::SdlRenderer* surfaceRenderer() {
    // Null when the Director has no renderer or one of another type; callers turn that into "" or
    // -1.
    return dynamic_cast<engine::SdlRenderer*>(engine::Director::getInstance()->getRenderer());
}

// Searches depth first for a node of type T or a type derived from it. A hidden node ends the
// search of its whole branch, so a visible child under a hidden parent does not count.
template <typename T>
bool shows(const engine::Node* node) {
    if (!node->isVisible()) return false;
    if (dynamic_cast<const T*>(node)) return true;
    for (const engine::Node* child : node->getChildren())
        if (shows<T>(child)) return true;
    return false;
}

// Skips hidden branches in the same way as shows. With duplicate tags the first visible match
// wins, a parent before its children.
engine::Node* visibleByTag(engine::Node* node, int tag) {
    if (!node->isVisible()) return nullptr;
    if (node->getTag() == tag) return node;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = visibleByTag(child, tag)) return found;
    return nullptr;
}

// A node's anchor as a surface pixel "x y" (y down), or "".
jstring surfacePoint(JNIEnv* env, engine::Node* node) {
    engine::SdlRenderer* renderer = surfaceRenderer();
    // One answer for a missing node, a hidden one (callers pass null) and a missing SDL renderer,
    // so the Java side has a single case to test.
    if (!node || !renderer) return env->NewStringUTF("");
    // Three spaces in turn: the anchor in the node's own points, then world coordinates, then
    // pixels through the viewport.
    const engine::Vec2 pixel = renderer->getViewport().toPixels(node->convertToWorldSpace(node->getAnchorPointInPoints()));
    return env->NewStringUTF((std::to_string(pixel.x) + " " + std::to_string(pixel.y)).c_str());
}

}  // namespace

extern "C" {

// Must run before the other hooks, on the thread that will later call runFrame. The JVM finds
// these functions by name, built from package, class and method, so renaming either side alone
// breaks the link.
JNIEXPORT void JNICALL Java_com_zentrova_test_NativeHooks_setUp(JNIEnv* env, jclass, jstring assets, jstring store,
                                                                 jstring analytics) {
    g_mainThread = std::this_thread::get_id();
    engine::FileUtils::getInstance()->setAssetRoot(JniPlatformBridge::textOf(env, assets));
    engine::UserDefault::setStorePath(JniPlatformBridge::textOf(env, store));
    // Drops any store object opened earlier, so that the next use goes to the path just set.
    engine::UserDefault::destroyInstance();
    umeng::MobClickCpp::setLogPath(JniPlatformBridge::textOf(env, analytics));
    // Records audio calls instead of playing them, so the test needs no sound device.
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::RecordingAudioBackend>());
    engine::NotificationCenter::getInstance()->addObserver(&kObserver, "shop_499_msg", [](engine::Ref*) {
        // Sorts each post by the thread it arrives on, which lets the test tell whether a callback
        // from Java was carried over to the main thread.
        if (std::this_thread::get_id() == g_mainThread) {
            ++g_postsOnMain;
        } else {
            ++g_postsElsewhere;
        }
    });
    GlobalData::sharedGlobalData();
    g_scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(g_scene);
    // restartGame does not repeat these two installations; tearDown withdraws them.
    Navigator::install(&g_navigator);
    PlatformCallbacks::setReceiver(&g_rewards);
}

JNIEXPORT void JNICALL Java_com_zentrova_test_NativeHooks_runFrame(JNIEnv*, jclass, jfloat dt) {
    // Runs the frame on the calling thread, so work queued for the main thread is done there.
    engine::Director::getInstance()->mainLoop(dt);
}

JNIEXPORT jint JNICALL Java_com_zentrova_test_NativeHooks_storedCoins(JNIEnv*, jclass) {
    return UserData::sharedUserData()->GetUserGold();
}

JNIEXPORT jint JNICALL Java_com_zentrova_test_NativeHooks_shopPostsOnMainThread(JNIEnv*, jclass) {
    return g_postsOnMain;
}

JNIEXPORT jint JNICALL Java_com_zentrova_test_NativeHooks_shopPostsElsewhere(JNIEnv*, jclass) {
    return g_postsElsewhere;
}

// Needs the scene from setUp or restartGame. Builds two levels, a tagged layer with the tagged
// screen inside, matching the two tags of PlatformCallbacks. After a restart the scene is new, so
// a test that wants the screen must add it again.
JNIEXPORT void JNICALL Java_com_zentrova_test_NativeHooks_addGameScreen(JNIEnv*, jclass) {
    engine::Node* layer = engine::Node::create();
    g_scene->addChild(layer, 0, PlatformCallbacks::kGameSceneLayerTag);
    layer->addChild(made<HookGameScreen>(), 0, PlatformCallbacks::kGameScreenTag);
}

JNIEXPORT void JNICALL Java_com_zentrova_test_NativeHooks_setFreeFuhuo(JNIEnv*, jclass, jboolean pending) {
    GlobalData::sharedGlobalData()->setfreeFuhuo(pending == JNI_TRUE);
}

JNIEXPORT jboolean JNICALL Java_com_zentrova_test_NativeHooks_freeFuhuo(JNIEnv*, jclass) {
    return GlobalData::sharedGlobalData()->getfreeFuhuo() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_com_zentrova_test_NativeHooks_revives(JNIEnv*, jclass) { return g_revives; }

JNIEXPORT jint JNICALL Java_com_zentrova_test_NativeHooks_popupZOrder(JNIEnv*, jclass) {
    // Looks only at direct children of the scene; -1 means that there is no popup or no scene.
    engine::Node* popup = g_scene ? g_scene->getChildByTag(kPopupTag) : nullptr;
    return popup ? popup->getLocalZOrder() : -1;
}

JNIEXPORT jint JNICALL Java_com_zentrova_test_NativeHooks_coinsRewardValue(JNIEnv*, jclass) {
    return OpJni::_coinsReward;
}

// Calls the outward wrappers one after another and joins their results in that order, as in
// "back=true;market=;". A wrapper without a result leaves nothing after the equals sign.
JNIEXPORT jstring JNICALL Java_com_zentrova_test_NativeHooks_callWrappers(JNIEnv* env, jclass) {
    std::string out;
    out += probe(env, "back", [] { return yes(OpJni::callOnBackPressed()); });
    out += probe(env, "market", [] { OpJni::callToMarket(); return std::string(); });
    out += probe(env, "share", [] { OpJni::callShare(); return std::string(); });
    out += probe(env, "video", [] { return yes(OpJni::callIsVideoReady()); });
    out += probe(env, "play", [] { OpJni::callVideoPlay(); return std::string(); });
    out += probe(env, "native", [] { return yes(OpJni::isNativeAdsAvailable()); });
    out += probe(env, "up", [] { OpJni::showNativeAdByUp(); return std::string(); });
    // Fractions such as 0.25 and 0.125 are exact in binary, so the Java side can compare them
    // without a tolerance.
    out += probe(env, "posin", [] { OpJni::showNativeAdByPosin(0.25f); return std::string(); });
    out += probe(env, "hide", [] { OpJni::hiddenNativeAd(); return std::string(); });
    out += probe(env, "inter", [] { return std::to_string(OpJni::callShowInterstitial("PAGE_MIAN")); });
    out += probe(env, "after", [] { return std::to_string(OpJni::callShowInterstitialByAfter("PAGE_PAUSE")); });
    out += probe(env, "wall", [] { OpJni::callOfferWall(); return std::string(); });
    out += probe(env, "offer", [] { return yes(OpJni::hasOffer()); });
    out += probe(env, "icon", [] { return yes(OpJni::hasIcon()); });
    // Four different values, so swapped arguments would be noticed.
    out += probe(env, "show", [] { OpJni::showIcon(0.125f, 0.5f, 0.75f, 1.0f); return std::string(); });
    out += probe(env, "hideicon", [] { OpJni::hiddenIcon(); return std::string(); });
    out += probe(env, "click", [] { OpJni::iconClick(); return std::string(); });
    out += probe(env, "waken", [] { OpJni::toaWakenCoin(); return std::string(); });
    out += probe(env, "start", [] { OpJni::callStartRewardAwaken(); return std::string(); });
    out += probe(env, "gift", [] { OpJni::showGiftAd(); return std::string(); });
    out += probe(env, "event", [] { OpJni::onEvent("into_level", "level_id", 7); return std::string(); });
    return env->NewStringUTF(out.c_str());
}

JNIEXPORT jstring JNICALL Java_com_zentrova_test_NativeHooks_pendingCredits(JNIEnv* env, jclass) {
    std::string pending;
    // Lists the stored texts as they are, without decoding. The rfind call with position 0 tests
    // for a prefix: a key holding PENDING_ further along is left out. With no such key the result
    // is empty.
    for (const auto& [key, value] : engine::UserDefault::getInstance()->entries())
        if (key.rfind("PENDING_", 0) == 0) pending += key + "=" + value + ";";
    return env->NewStringUTF(pending.c_str());
}

// As a process death and a new start over the same store: nothing queued survives.
JNIEXPORT void JNICALL Java_com_zentrova_test_NativeHooks_restartGame(JNIEnv*, jclass) {
    // The state objects go before the store they read and write. The store path stays as setUp
    // left it, so the new objects find the same saved values.
    engine::Director::getInstance()->end();
    PendingCredits::reset();
    GlobalData::destroyInstance();
    UserData::destroyInstance();
    engine::UserDefault::destroyInstance();
    GlobalData::sharedGlobalData();
    g_scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(g_scene);
}

// An outward call from a thread the VM does not know, which then ends.
JNIEXPORT void JNICALL Java_com_zentrova_test_NativeHooks_eventFromNativeThread(JNIEnv*, jclass) {
    // A JNIEnv belongs to one thread, so the wrapper cannot borrow the one passed in here and has
    // to get its own. The join means that both the call and the thread have ended when this
    // returns.
    std::thread([] { OpJni::onEvent("from_native", "thread", 1); }).join();
}

// Takes back what setUp installed, then drops the scene and the state objects, with the store
// last. Another setUp is needed before the hooks that use the scene.
JNIEXPORT void JNICALL Java_com_zentrova_test_NativeHooks_tearDown(JNIEnv*, jclass) {
    PlatformCallbacks::setReceiver(nullptr);
    Navigator::install(nullptr);
    engine::NotificationCenter::getInstance()->removeAllObservers(&kObserver);
    engine::Director::getInstance()->end();
    g_scene = nullptr;
    GlobalData::destroyInstance();
    UserData::destroyInstance();
    engine::UserDefault::destroyInstance();
}

JNIEXPORT jstring JNICALL Java_com_zentrova_test_NativeHooks_page(JNIEnv* env, jclass) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The order decides: the game screen is asked for first, then the map, then the welcome layer.
    // A scene that shows none of them reports "loading", and no scene at all gives an empty text.
    const char* page = !scene                                  ? ""
                       : StateDump::runningScreen()            ? "game"
                       : shows<RolllLevelLayer>(scene)         ? "map"
                       : shows<alohaLayer>(scene)              ? "welcome"
                                                               : "loading";
    return env->NewStringUTF(page);
}

JNIEXPORT jstring JNICALL Java_com_zentrova_test_NativeHooks_pointOf(JNIEnv* env, jclass, jint tag) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return surfacePoint(env, scene ? visibleByTag(scene, tag) : nullptr);
}

JNIEXPORT jstring JNICALL Java_com_zentrova_test_NativeHooks_widgetPoint(JNIEnv* env, jclass, jstring name) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* widget = scene ? engine::ui::Helper::seekWidgetByName(scene, JniPlatformBridge::textOf(env, name)) : nullptr;
    // Visibility is checked on the widget that was found, including its parents, so a hidden
    // widget gives the same empty text as an unknown name.
    return surfacePoint(env, widget && widget->isVisibleInTree() ? widget : nullptr);
}

JNIEXPORT jstring JNICALL Java_com_zentrova_test_NativeHooks_state(JNIEnv* env, jclass) {
    return env->NewStringUTF(StateDump::toJson().c_str());
}

// As the audio back end itself reports it.
JNIEXPORT jstring JNICALL Java_com_zentrova_test_NativeHooks_musicState(JNIEnv* env, jclass) {
    using State = engine::AudioBackend::MusicState;
    const State state = engine::AudioEngine::getInstance()->getMusicState();
    // A state other than Playing or Paused is reported as stopped.
    return env->NewStringUTF(state == State::Playing ? "playing" : state == State::Paused ? "paused" : "stopped");
}

JNIEXPORT jint JNICALL Java_com_zentrova_test_NativeHooks_uploadedTextures(JNIEnv*, jclass) {
    engine::SdlRenderer* renderer = surfaceRenderer();
    // -1 marks a missing SDL renderer, which keeps 0 free for a real count.
    return renderer ? static_cast<jint>(renderer->getUploadedTextureCount()) : -1;
}

}  // extern "C"
