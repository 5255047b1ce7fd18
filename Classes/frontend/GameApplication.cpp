#include "frontend/GameApplication.h"

#include <cmath>

#include "board/BoardUnits.h"
#include "board/GB2ShapeCache.h"
#include "data/DownPapawData.h"
#include "data/GuankaData.h"
#include "data/HCSVFile.h"
#include "data/MapGuankaData.h"
#include "data/PapawData.h"
#include "data/UiConfig.h"
#include "data/UpPapawData.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/platform/UserDefault.h"
#include "frontend/MajorScene.h"
#include "frontend/RewardScreens.h"
#include "frontend/StoreNotice.h"
#include "platform/MobClickCpp.h"
#include "platform/OpJni.h"
#include "state/GlobalData.h"
#include "state/PendingCredits.h"
#include "state/SoundControl.h"
#include "state/UserData.h"

namespace {

const char* const kFirstTimeKey = "FIRST_TIME_VALUE";
// Visible sizes closer than this share (of a side) are the same shape.
constexpr float kSameShape = 0.005f;

}  // namespace

GameApplication::~GameApplication() {
    if (m_launched) {
        engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
        engine::Director::getInstance()->setShapeListener(nullptr);
        StoreNotice::uninstall();
    }
    PendingCredits::reportAtExit();
    GuankaData::destroyInstance();
    GB2ShapeCache::sharedGB2ShapeCache()->reset();
    UpPapawData::destroyInstance();
    SoundControl::destroyInstance();
    UserData::destroyInstance();
    GlobalData::destroyInstance();
    DownPapawData::destroyInstance();
    PapawData::destroyInstance();
    HCSVFile::destroyInstance();
    MapGuankaData::destroyInstance();
    UiConfig::destroyInstance();
}

void GameApplication::applyDesignResolution() {
    engine::Director* director = engine::Director::getInstance();
    GlobalData* global = GlobalData::sharedGlobalData();
    const engine::Size frame = director->getFrameSize();
    // The values for the FixedWidth case are set first, and the wide case overwrites both at the
    // end. FixedWidth keeps 720 points across and lets the height follow the frame: 1080 x 2160
    // gives 720 x 1440. FixedHeight keeps 1280 points upright and lets the width follow.
    global->contentWidth = frame.width;
    global->wideScreen = false;
    if (engine::ScreenShape::policyFor(frame) == engine::ResolutionPolicy::FixedWidth) {
        director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
        return;
    }
    director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedHeight);
    global->contentWidth = units::kDesignWidth;
    global->wideScreen = true;
}

namespace {

// The frame waiting to be applied. A side of zero or less means that nothing is waiting.
engine::Size& pendingFrame() {
    static engine::Size frame;
    return frame;
}

}  // namespace

void GameApplication::followFrameSize(const engine::Size& frame) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    auto* main = running ? dynamic_cast<MajorScene*>(running->getChildByTag(MajorScene::kTag)) : nullptr;
    // A window whose shape barely changed (rounding when it opened) keeps its layout.
    const engine::Size now = director->getVisibleSize();
    const engine::Size next = engine::ScreenShape::forFrame(frame, director->getDesignResolutionSize()).visible();
    if (std::fabs(next.width - now.width) < now.width * kSameShape &&
        std::fabs(next.height - now.height) < now.height * kSameShape) {
        director->keepLayoutFor(frame);
        return;
    }
    // A level (or the transition screen) keeps the layout it was built with, so no game in
    // progress is lost: it is shown in an area of the window's shape around its column, the
    // backdrop stretched over the rest; the next screen takes the new shape.
    pendingFrame() = frame;
    if (!main) {
        director->keepLayoutFor(frame);
        return;
    }
    const engine::Size before = director->getVisibleSize();
    applyPendingFrame();
    if (director->getVisibleSize() == before) return;
    const int page = main->levelMapLayer ? MajorScene::kPageLevelMap : MajorScene::kPageWelcome;
    director->replaceScene(MajorScene::scene(page));
}

void GameApplication::applyPendingFrame() {
    // A reference to the slot itself, so resetting `frame` further down marks it as empty. The
    // size must be passed to the director before that reset.
    engine::Size& frame = pendingFrame();
    if (frame.width <= 0 || frame.height <= 0) return;
    engine::Director::getInstance()->setFrameSize(frame);
    frame = engine::Size();
    // Comes after setFrameSize because it reads the frame size back from the director to choose
    // the policy.
    applyDesignResolution();
}

void GameApplication::writeFirstRunDefaults() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // The mark is absent on the first run and reads as false. Later starts return here, so volumes
    // the player has changed are not put back to 50.
    if (store->getBoolForKey(kFirstTimeKey, false)) return;
    // One transaction: one durable write at start-up instead of three, and the mark comes
    // with the values or not at all.
    engine::UserDefault::Batch batch("first-run defaults");
    store->setFloatForKey("SOUND_VOLUME_PERCENT", 50.0f);
    store->setFloatForKey("MUSIC_VOLUME_PERCENT", 50.0f);
    store->setBoolForKey(kFirstTimeKey, true);
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // The desktop program and the tests hand theirs down first; a phone starts here.
    RewardScreens::installMissing();
    // Registered with this object as the target, which is how the destructor finds it again to
    // unschedule it.
    director->getScheduler()->scheduleUpdate(this, 0, [](float dt) { umeng::MobClickCpp::mainloop(dt); }, false);
    StoreNotice::install();
    m_launched = true;
    umeng::MobClickCpp::doNotCallItFromYourCode(umeng::MobClickCpp::kAppKey, umeng::MobClickCpp::kChannel);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    // Has to precede the creation of the first scene, since layers read the visible size while
    // they are being set up.
    applyDesignResolution();
    director->setShapeListener([](const engine::Size& frame) { followFrameSize(frame); });
    writeFirstRunDefaults();
    OpJni::toaWakenCoin();
    umeng::MobClickCpp::startLevel("01");
    umeng::MobClickCpp::finishLevel("01");
    director->runWithScene(MajorScene::scene(MajorScene::kPageWelcome));
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    umeng::MobClickCpp::applicationDidEnterBackground();
    pauseGame();
}

void GameApplication::applicationWillEnterForeground() {
    umeng::MobClickCpp::applicationWillEnterForeground();
    resumeGame();
}

void GameApplication::pauseGame() {
    engine::Director::getInstance()->stopAnimation();
    SoundControl::sharedSoundControl()->pauseBackgroundMusic();
}

// The director holds the first step after this to one frame, so the time away is not
// played out at once.
void GameApplication::resumeGame() {
    engine::Director::getInstance()->startAnimation();
    SoundControl::sharedSoundControl()->resumeBackgroundMusic();
    engine::NotificationCenter::getInstance()->postNotification(kForegroundEvent);
}

namespace {

// A plain pointer, never destroyed at exit: a host that exits without finish() (a JVM's
// System.exit) would otherwise tear the game down after the caches it reaches were gone.
GameApplication* g_application = nullptr;

bool g_inBackground = false;

}  // namespace

GameApplication* GameApplication::launch() {
    finish();
    g_application = new GameApplication();
    g_application->applicationDidFinishLaunching();
    return g_application;
}

GameApplication* GameApplication::current() { return g_application; }

void GameApplication::finish() {
    delete g_application;
    g_application = nullptr;
    // A program ended while away leaves the director able to run the next one.
    if (g_inBackground) engine::Director::getInstance()->startAnimation();
    g_inBackground = false;
}

void GameApplication::enterBackground() {
    if (g_inBackground) return;
    g_inBackground = true;
    if (GameApplication* app = current()) {
        app->applicationDidEnterBackground();
    } else {
        pauseGame();
    }
}

void GameApplication::enterForeground() {
    if (!g_inBackground) return;
    g_inBackground = false;
    if (GameApplication* app = current()) {
        app->applicationWillEnterForeground();
    } else {
        resumeGame();
    }
}

bool GameApplication::inBackground() { return g_inBackground; }
