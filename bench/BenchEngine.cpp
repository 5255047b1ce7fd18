/*
 * Sets up the engine's shared state once, behind a function-local flag, so every later call
 * returns at once.
 */
#include "BenchEngine.h"

#include <cstdlib>

#include "LevelPlay.h"
#include "engine/base/Director.h"
#include "engine/base/FrameProbe.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

void prepareBenchEngine() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    // The final 0 keeps a value already in the environment, so another audio driver can still be
    // chosen from outside.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::FrameProbe::setEnabled(true);
    engine::FileUtils::getInstance()->setAssetRoot(BJ_BENCH_ASSETS);
    engine::UserDefault::setStorePath(":memory:");
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(720, 1280));
    director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
    director->setAnimationInterval(levelcheck::LevelPlaythrough::kDt);
}
