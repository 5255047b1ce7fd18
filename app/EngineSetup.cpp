#include "EngineSetup.h"

#include "CommandLine.h"
#include "GuestPlay.h"
#include "engine/base/Director.h"
#include "engine/base/Random48.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "frontend/GameApplication.h"
#include "platform/DesktopPlatformBridge.h"

using namespace engine;

void configureEngine(const CommandLine& cl) {
    FileUtils::getInstance()->setAssetRoot(cl.assets.empty() ? BJ_DEFAULT_ASSETS : cl.assets);
    if (!cl.save.empty()) UserDefault::setStorePath(cl.save);
    // A linked level is decoded before anything reads the store, and is played on scratch.
    if (cl.playLinkGiven) GuestPlay::prepare(cl.playLink);
    Random48::shared().seed(static_cast<long>(cl.seed));
    Director* director = Director::getInstance();
    // The game lays out inside a phone's notch and home bar (the page hands them in; none
    // natively).
    director->setFrameSize(director->getSafeInsets().inside(Size(static_cast<float>(cl.screenWidth), static_cast<float>(cl.screenHeight))));
    director->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    // The policy follows the frame's shape, for a level played directly as well; the renderer
    // is sized after it.
    GameApplication::applyDesignResolution();
    director->setAnimationInterval(cl.dt);
    if (cl.fakePlatform) DesktopPlatformBridge::configureFakeRewards(cl.fakeReward);
}
