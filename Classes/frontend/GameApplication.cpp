#include "frontend/GameApplication.h"

#include "board/GB2ShapeCache.h"
#include "data/DownPapawData.h"
#include "data/GuankaData.h"
#include "data/HCSVFile.h"
#include "data/MapGuankaData.h"
#include "data/PapawData.h"
#include "data/UiConfig.h"
#include "data/UpPapawData.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/UserDefault.h"
#include "frontend/MajorScene.h"
#include "frontend/StoreNotice.h"
#include "platform/MobClickCpp.h"
#include "platform/OpJni.h"
#include "state/GlobalData.h"
#include "state/SoundControl.h"
#include "state/UserData.h"

namespace {

const char* const kFirstTimeKey = "FIRST_TIME_VALUE";

}  // namespace

GameApplication::~GameApplication() {
    if (m_launched) {
        engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
        StoreNotice::uninstall();
    }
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
    global->contentWidth = frame.width;
    if (frame.height / frame.width > kTallScreenRatio) {
        director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
        return;
    }
    director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedHeight);
    global->contentWidth = 720.0f;
    global->wideScreen = true;
}

void GameApplication::writeFirstRunDefaults() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (store->getBoolForKey(kFirstTimeKey, false)) return;
    store->setFloatForKey("SOUND_VOLUME_PERCENT", 50.0f);
    store->setFloatForKey("MUSIC_VOLUME_PERCENT", 50.0f);
    store->setBoolForKey(kFirstTimeKey, true);
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    director->getScheduler()->scheduleUpdate(this, 0, [](float dt) { umeng::MobClickCpp::mainloop(dt); }, false);
    StoreNotice::install();
    m_launched = true;
    umeng::MobClickCpp::doNotCallItFromYourCode(umeng::MobClickCpp::kAppKey, umeng::MobClickCpp::kChannel);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    applyDesignResolution();
    writeFirstRunDefaults();
    OpJni::toaWakenCoin();
    umeng::MobClickCpp::startLevel("01");
    umeng::MobClickCpp::finishLevel("01");
    director->runWithScene(MajorScene::scene(MajorScene::kPageWelcome));
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    umeng::MobClickCpp::applicationDidEnterBackground();
    engine::Director::getInstance()->stopAnimation();
    SoundControl::sharedSoundControl()->pauseBackgroundMusic();
}

void GameApplication::applicationWillEnterForeground() {
    umeng::MobClickCpp::applicationWillEnterForeground();
    engine::Director::getInstance()->startAnimation();
    SoundControl::sharedSoundControl()->resumeBackgroundMusic();
}
